#!/usr/bin/env bash
# The window program in Spanish under Xvfb: started in a Spanish locale, its
# main menu is the headless runner's Spanish menu, pixel for pixel; with
# --lang en over that locale, the English one.
#
#   tests/i18n/window_language_test.sh KINETRA RUNNER
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is not installed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "$1") runner=$(realpath "$2")
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-language.XXXXXX")
source "$root/tests/support/xvfb.sh"
pid=""
cleanup() {
  xvfb_in_own_shell || return 0
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  xvfb_stop
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
xvfb_start "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# Whether the window's 640 x 480 picture is the runner's 640 x 400 text screen
# as the window scales it: window row y shows text row y * 400 / 480.
same_as_runner() {  # WINDOW.png RUNNER.png
  python3 - <(convert "$1" -depth 8 rgb:-) <(convert "$2" -depth 8 rgb:-) <<'PY'
import sys
window = open(sys.argv[1], "rb").read()
runner = open(sys.argv[2], "rb").read()
row = 640 * 3
if len(window) != 480 * row or len(runner) != 400 * row:
    sys.exit(1)
for y in range(480):
    source = y * 400 // 480
    if window[y * row:(y + 1) * row] != runner[source * row:(source + 1) * row]:
        sys.exit(1)
PY
}

menu_in() {  # NAME ENV-ASSIGNMENT OPTIONS...
  local name=$1 env=$2
  shift 2
  # The runner's picture of the menu in the same language.
  (cd "$root/data" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $env "$runner" "$@" \
    --key-script "Space" --snap-dir "$work/$name-snaps" >/dev/null 2>&1)
  [ -s "$work/$name-snaps/0002.png" ] || fail "$name: the runner drew no menu"
  (cd "$root/data" && exec env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $env "$program" "$@") \
    >/dev/null 2>"$work/$name.err" &
  pid=$!
  local window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Kinetra$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "$name: no window"
  # Past the title (any key; the title's last picture waits for it).
  local shown=""
  for _ in $(seq 1 80); do
    xdotool windowfocus --sync "$window" key space 2>/dev/null
    sleep 0.5
    import -window "$window" "$work/$name.png" 2>/dev/null || continue
    if same_as_runner "$work/$name.png" "$work/$name-snaps/0002.png"; then
      shown=yes
      break
    fi
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  [ -n "$shown" ] || fail "$name: the window's menu is not the runner's, pixel for pixel (see $work)"
  echo "$name: the window shows the runner's menu"
}
menu_in spanish-locale LANG=es_ES.UTF-8
menu_in lang-en-over-spanish LANG=es_ES.UTF-8 --lang en
# The two differ: the first is Spanish.
[ "$(compare -metric AE "$work/spanish-locale.png" "$work/lang-en-over-spanish.png" null: 2>&1)" != 0 ] ||
  fail "the Spanish and the English menus are the same picture"
