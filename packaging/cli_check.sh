#!/usr/bin/env bash
# The command line of both programs, as a user or a script meets it: --help,
# --version, and every bad option refused with one clear line and exit code 2.
#
#   cli_check.sh VERSION KINETRA-HEADLESS [KINETRA]
#
# The data directory is $KINETRA_CLI_DATA (default: data/ beside this script's
# folder). The window program runs without a display: nothing here may need one.
set -uo pipefail
version=$1 headless=$(realpath "$2") window=${3:+$(realpath "$3")}
data=$(realpath "${KINETRA_CLI_DATA:-$(dirname "$0")/../data}")
manual=$(realpath "$(dirname "$0")/../docs/man/kinetra-headless.1.scd.in")
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
here=$(pwd -P)
touch plain-file
long=$(printf 'n%.0s' $(seq 300))  # one path component longer than any file system allows
failures=0 rows=0 lines=1

# row PROGRAM CODE STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
# An empty pattern means that stream stays empty; a stderr pattern must match
# its one and only line (or, with lines=N set for the row, the first of N).
row() {
  local program=$1 code=$2 out_pattern=$3 err_pattern=$4
  shift 4
  local name
  name="$(basename "$program") $*"
  [ -n "$program" ] || return 0
  rows=$((rows + 1))
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" "$@" >out 2>err </dev/null
  local got=$? problem=""
  if [ "$got" -ne "$code" ]; then
    problem="exit code $got, expected $code"
  elif [ -z "$out_pattern" ] && [ -s out ]; then
    problem="wrote to stdout"
  elif [ -n "$out_pattern" ] && ! grep -Eq -- "$out_pattern" out; then
    problem="stdout does not match /$out_pattern/"
  elif [ -z "$err_pattern" ] && [ -s err ]; then
    problem="wrote to stderr"
  elif [ -n "$err_pattern" ] && [ "$(wc -l <err)" -ne "$lines" ]; then
    problem="$(wc -l <err) lines on stderr, expected $lines"
  elif [ -n "$err_pattern" ] && ! head -n 1 err | grep -Eq -- "$err_pattern"; then
    problem="stderr does not match /$err_pattern/"
  fi
  lines=1
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "FAILED: $name: $problem" | cut -c1-300
    sed 's/^/  stdout: /' out | head -5
    sed 's/^/  stderr: /' err | head -5
  else
    echo "ok: $name" | cut -c1-120
  fi
}

for program in "$headless" "$window"; do
  [ -n "$program" ] || continue
  p=$(basename "$program")
  row "$program" 0 "^Usage: $p " "" --help
  row "$program" 0 "^Exit codes:" "" --help
  row "$program" 0 "^Data directory: " "" -h
  row "$program" 0 "^$p $version\$" "" --version
  row "$program" 2 "" "^$p: unknown option '--frobnicate' \\($p --help lists them\\)\$" --frobnicate
  row "$program" 2 "" "^$p: unknown option '-x'" -x
  row "$program" 2 "" "^$p: option --data needs a value\$" --data
  row "$program" 2 "" "^$p: cannot enter data directory 'no-such-dir': No such file or directory\$" \
    --data no-such-dir
done
# Options, values and paths from outside are shown with nothing a terminal
# acts on: control bytes as \xNN, a right-to-left override as \u202E.
esc=$'\033[2J\a' rlo=$'\u202e'
for program in "$headless" "$window"; do
  [ -n "$program" ] || continue
  p=$(basename "$program")
  row "$program" 2 "" "^$p: unknown option '--x\\\\x1B\\[2J\\\\x07' \\($p --help lists them\\)\$" "--x$esc"
  row "$program" 2 "" "^$p: unexpected argument 'txt\\\\u202Egnp.exe' " "txt${rlo}gnp.exe"
  row "$program" 2 "" "^$p: cannot enter data directory 'dir\\\\x1B\\[2J\\\\x07': " --data "dir$esc"
  if grep -q $'\033\|\a' err || grep -q "$rlo" err; then
    echo "FAILED: $p: a control character reached stderr"
    failures=$((failures + 1))
  fi
done
[ -n "$window" ] && row "$window" 2 "" "^kinetra: --renderer takes software, accelerated or auto, not 'x\\\\x1B\\[2J\\\\x07'\$" \
  --renderer "x$esc"
# --help and --version as GNU programs write them: lines of at most 79
# columns, the copyright and licence after the version, where to report bugs
# at the end of the help; "--" ends the options.
for program in "$headless" "$window"; do
  [ -n "$program" ] || continue
  p=$(basename "$program")
  row "$program" 0 "^Copyright \(c\) [0-9]{4} The Kinetra developers\$" "" --version
  row "$program" 0 "^License MIT" "" --version
  row "$program" 0 "^Report bugs to <https?://[^ ]+>\.\$" "" --help
  for what in --help --version; do
    env -u DISPLAY "$program" "$what" >out 2>/dev/null
    if LC_ALL=C.UTF-8 awk 'length > 79 { bad = 1 } END { exit !bad }' out; then
      echo "FAILED: $p $what: a line longer than 79 columns"
      failures=$((failures + 1))
    fi
  done
  row "$program" 0 "^Usage: $p " "" --help --
  row "$program" 2 "" "^$p: unexpected argument '--version' \($p --help lists them\)\$" -- --version
done
# The runner's --help lists every key token its manual lists.
env -u DISPLAY "$headless" --help >out
tokens=$(sed -n '/^# KEY SCRIPTS/,/^One printable character/p' "$manual" | grep -o '\*[^* ]*\*' | tr -d '*' | sort -u)
[ "$(echo "$tokens" | wc -w)" -ge 20 ] || { echo "FAILED: no key tokens read from $manual"; failures=$((failures + 1)); }
for token in $tokens; do
  grep -qiF -- "$token" out || {
    echo "FAILED: kinetra-headless --help does not list the key token $token"
    failures=$((failures + 1))
  }
done
# One syntax in both programs: a value after a blank or after '=', no value
# for the other options, no stray arguments.
for program in "$headless" "$window"; do
  [ -n "$program" ] || continue
  p=$(basename "$program")
  row "$program" 2 "" "^$p: cannot enter data directory 'no-such-dir': No such file or directory\$" \
    --data=no-such-dir
  row "$program" 2 "" "^$p: option --version takes no value\$" --version=1
  row "$program" 2 "" "^$p: unexpected argument 'stray' \($p --help lists them\)\$" stray
  row "$program" 2 "" "^$p: unexpected argument 'stray' \($p --help lists them\)\$" --data "$data" stray
  row "$program" 2 "" "^$p: unknown option '--frobnicate' \($p --help lists them\)\$" --frobnicate=1
  row "$program" 0 "^Options \(a value may also follow '=', as in --data=DIR\):" "" --help
done
w=$window
row "$w" 0 "^  --renderer software\|accelerated\|auto\$" "" --help
for form in "--renderer=bogus" "--renderer bogus"; do
  # shellcheck disable=SC2086
  row "$w" 2 "" "^kinetra: --renderer takes software, accelerated or auto, not 'bogus'\$" $form
done
# Accepted in both forms: the program goes on to open its window, and finds none.
for form in "--renderer=software" "--renderer software" "--renderer auto" "--fullscreen --renderer=accelerated"; do
  # shellcheck disable=SC2086
  row "$w" 1 "" "^kinetra: cannot open a window: no display" --data "$data" $form
done
row "$w" 2 "" "^kinetra: option --fullscreen takes no value\$" --fullscreen=yes
row "$headless" 2 "" "^kinetra-headless: option --realtime takes no value\$" --realtime=yes
# Both forms of every option with a value, in one run through to Quit.
row "$headless" 0 "" "" --data="$data" --key-script="Space Down Down Down Down Enter" \
  --snap-dir=snaps-eq --log=eq.log --frames-dir=frames-eq
row "$headless" 0 "" "" --data "$data" --key-script "Space Down Down Down Down Enter" \
  --snap-dir snaps-blank --log blank.log --frames-dir frames-blank
if ! cmp -s eq.log blank.log || [ ! -s snaps-eq/0006.png ] || [ ! -s frames-eq/0000-00001.png ]; then
  echo "FAILED: --opt=VALUE and --opt VALUE gave different runs"
  failures=$((failures + 1))
fi

# Where the data is without --data: the start directory, else share/kinetra
# under the prefix the program is installed in; else one line says where it
# looked, and the program goes on to its own prompt.
mkdir -p prefix/bin prefix/libexec/kinetra prefix/share no-data
cp "$headless" prefix/bin/
[ -n "$window" ] && cp "$window" prefix/libexec/kinetra/
cp -r "$data" prefix/share/kinetra
row prefix/bin/kinetra-headless 0 "" "" --key-script "Space Down Down Down Down Enter"
row prefix/bin/kinetra-headless 0 "" "" --keys=<(echo "Space Down Down Down Down Enter")
# (without a display: the one line is the display's, none about the data)
[ -n "$window" ] && row prefix/libexec/kinetra/kinetra 1 "" "^kinetra: cannot open a window: no display"
lines=2 row "$headless" 3 "" "^kinetra-headless: the start directory '$here' holds no VGA16.DRV: --data DIR names the tutorial's data directory\$" \
  --key-script ""
lines=2 row "$headless" 3 "" "^kinetra-headless: the data directory 'no-data' holds no VGA16.DRV: --data DIR names the tutorial's data directory\$" \
  --data no-data --key-script ""
lines=2 row "$window" 1 "" "^kinetra: the start directory '$here' holds no VGA16.DRV: --data DIR names the tutorial's data directory\$"
lines=2 row "$window" 1 "" "^kinetra: the data directory 'no-data' holds no VGA16.DRV: --data DIR names the tutorial's data directory\$" \
  --data=no-data

# Key scripts: names in any case and their usual other names; an unknown token
# named with the valid ones, escaped and cut; a byte-order mark skipped; bytes
# that are no UTF-8 refused; a FIFO with no writer refused after a time limit.
h=$headless
row "$h" 0 "" "" --data "$data" --key-script "SPACE Down Down Down Down return"
row "$h" 2 "" "^kinetra-headless: unknown key token 'Entr' \(key tokens, in any case: Enter Esc .* PgUp .* F1\.\.F10 .* Return Escape PageUp PageDown .*; one character; type:TEXT; early:TOKEN; pause:MS\)\$" \
  --data "$data" --key-script "Enter Entr"
printf 'Space \033]0;owned\007\033[2J' >escapes.keys
row "$h" 2 "" "^kinetra-headless: unknown key token '\\\\x1B\]0;owned\\\\x07\\\\x1B\[2J' \(" \
  --data "$data" --keys escapes.keys
grep -q $'\033' err && { echo "FAILED: an escape sequence reached stderr"; failures=$((failures + 1)); }
head -c 900000 /dev/zero | tr '\0' x >long.keys
row "$h" 2 "" "^kinetra-headless: unknown key token 'x{40}\.\.\. \(900000 bytes\)' \(" --data "$data" --keys long.keys
[ "$(wc -c <err)" -lt 400 ] || { echo "FAILED: the long token's line is $(wc -c <err) bytes"; failures=$((failures + 1)); }
printf '\357\273\277Space Down Down Down Down Enter\n' >bom.keys
row "$h" 0 "" "" --data "$data" --keys bom.keys
printf 'Space \300\257' >overlong.keys
row "$h" 2 "" "^kinetra-headless: the key script is not valid UTF-8 \(byte 7, 0xC0\)\$" --data "$data" --keys overlong.keys
mkfifo no-writer.fifo
row "$h" 2 "" "^kinetra-headless: key file 'no-writer.fifo' is a FIFO or pipe that nothing was written to for 5 s \(has it a writer\?\)\$" \
  --data "$data" --keys no-writer.fifo

# --help and --version answer before any other option is acted on.
row "$headless" 0 "^kinetra-headless $version\$" "" --snap-dir plain-file/snaps --version
row "$window" 0 "^Usage: kinetra \\[--fullscreen\\] \\[--data DIR\\]" "" --fullscreen --help

# The runner's output paths, checked before the program starts.
h=$headless
row "$h" 2 "" "^kinetra-headless: cannot create snapshot directory 'plain-file/snaps': Not a directory\$" \
  --snap-dir plain-file/snaps
row "$h" 2 "" "^kinetra-headless: cannot create frames directory 'plain-file': Not a directory\$" \
  --frames-dir plain-file
row "$h" 2 "" "^kinetra-headless: cannot create snapshot directory '$long': File name too long\$" \
  --snap-dir "$long"
row "$h" 2 "" "^kinetra-headless: key file '.' is a directory\$" --keys .
row "$h" 2 "" "^kinetra-headless: key file '/dev/zero' goes on past 1 MiB: not a key script\$" \
  --keys /dev/zero
row "$h" 2 "" "^kinetra-headless: cannot read key file 'no-such-file': No such file or directory\$" \
  --keys no-such-file
row "$h" 2 "" "^kinetra-headless: give either --keys or --key-script, not both\$" \
  --keys plain-file --key-script Enter
row "$h" 2 "" "^kinetra-headless: log file '.' is a directory\$" --log .
row "$h" 2 "" "^kinetra-headless: cannot write log file 'no-such-dir/run.log': No such file or directory\$" \
  --log no-such-dir/run.log
if [ -w /dev/full ]; then
  # Opens, then takes no line: the run ends at the first one.
  row "$h" 2 "" "^kinetra-headless: cannot write log file '/dev/full': No space left on device\$" \
    --data "$data" --log /dev/full --key-script Space
fi
[ ! -e plain-file/snaps ] && [ -z "$(find . -name '.kinetra-headless-probe')" ] ||
  { echo "FAILED: a refused run left files behind"; failures=$((failures + 1)); }

echo "$((rows - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
