#!/usr/bin/env bash
# The command line of both programs, as a user or a script meets it: --help,
# --version, and every bad option refused with one clear line and exit code 2.
#
#   cli_check.sh VERSION KINETRA-HEADLESS [KINETRA]
#
# The window program runs without a display: nothing here may need one.
set -uo pipefail
version=$1 headless=$(realpath "$2") window=${3:+$(realpath "$3")}
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch plain-file
long=$(printf 'n%.0s' $(seq 300))  # one path component longer than any file system allows
failures=0 rows=0

# row PROGRAM CODE STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
# An empty pattern means that stream stays empty; a stderr pattern must match
# its one and only line.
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
  elif [ -n "$err_pattern" ] && [ "$(wc -l <err)" -ne 1 ]; then
    problem="$(wc -l <err) lines on stderr, expected one"
  elif [ -n "$err_pattern" ] && ! grep -Eq -- "$err_pattern" err; then
    problem="stderr does not match /$err_pattern/"
  fi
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
    --log /dev/full --key-script Space
fi
[ ! -e plain-file/snaps ] && [ -z "$(find . -name '.kinetra-headless-probe')" ] ||
  { echo "FAILED: a refused run left files behind"; failures=$((failures + 1)); }

echo "$((rows - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
