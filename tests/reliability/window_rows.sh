#!/usr/bin/env bash
# The window host under a missing display, a closed window and no sound.
#
#   window_rows.sh no-display|closed-mid-animation|no-audio KINETRA DATA [CLOSE_WINDOW]
#
# The last two run the program under Xvfb (no window manager); exit code 77
# (skipped) when Xvfb is not installed.
set -uo pipefail
row=$1 program=$(realpath "$2") data=$3 close_window=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-window.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2; exit 1; }
now_ms() { date +%s%3N; }

start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
  Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# Starts the program in the data directory; waits for its window.
start_program() {
  (cd "$data" && exec "$program") >/dev/null 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 1 200); do
    xdotool search --name '^Kinetra$' >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.05
  done
  fail "no window after 10 s"
}

# Waits for the program to end (bash's wait returns as soon as it does);
# sets its exit code and how long it took from start_ms. A watchdog kills it
# two seconds after the limit.
wait_end() {  # start_ms limit_ms
  ( sleep $(( ($2 + 2000) / 1000 + 1 )); kill -9 "$pid" 2>/dev/null ) &
  local watchdog=$!
  wait "$pid"
  code=$?
  took=$(( $(now_ms) - $1 ))
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  [ "$code" -ne 137 ] || fail "still running long after it was told to end"
}

case $row in
  no-display)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" >/dev/null 2>"$work/stderr"
    code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display (expected 1)"
    lines=$(wc -l <"$work/stderr")
    [ "$lines" -eq 1 ] || fail "$lines lines on stderr without a display (expected 1)"
    echo "no display: exit code 1, one line: $(cat "$work/stderr")"
    ;;
  closed-mid-animation)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    start_xvfb
    # The title animation runs for about ten seconds: close the window during it,
    # once by the window manager's close message, once by SIGTERM.
    for how in close-message sigterm; do
      [ "$how" = close-message ] && [ -z "$close_window" ] && continue
      start_program
      sleep 1.5
      kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
      if [ "$how" = close-message ]; then
        "$close_window" Kinetra || fail "could not send the close message"
        t0=$(now_ms)  # the message is on its way once the helper is done
      else
        t0=$(now_ms)
        kill -TERM "$pid"
      fi
      wait_end "$t0" 200
      [ "$code" -eq 0 ] || fail "closed by $how: exit code $code (expected 0)"
      [ "$took" -le 200 ] || fail "closed by $how: ended after $took ms (at most 200)"
      echo "closed mid-animation by $how: exit code 0 after $took ms"
    done
    ;;
  no-audio)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    start_xvfb
    # The title animation sounds its tones in the first seconds.
    for driver in dummy no-such-driver; do
      export SDL_AUDIODRIVER=$driver
      start_program
      sleep 2
      kill -0 "$pid" 2>/dev/null || fail "SDL_AUDIODRIVER=$driver: the program ended"
      t0=$(now_ms)
      kill -TERM "$pid"
      wait_end "$t0" 200
      [ "$code" -eq 0 ] || fail "SDL_AUDIODRIVER=$driver: exit code $code"
      # At most the program's own note that it runs silent.
      if grep -v 'running silent$' "$work/stderr" | grep -q .; then
        fail "SDL_AUDIODRIVER=$driver: wrote to stderr"
      fi
      echo "SDL_AUDIODRIVER=$driver: ran silent, ended cleanly"
    done
    ;;
  *) echo "unknown row $row" >&2; exit 2 ;;
esac
