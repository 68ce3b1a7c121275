#!/usr/bin/env bash
# The window host under a missing display, a closed window, no sound, signals
# to end, a display that stops answering or goes away, and many quits in a row.
#
#   window_rows.sh no-display|closed-mid-animation|no-audio|error-screen|signals|
#                  frozen-display|display-lost|quits KINETRA DATA [CLOSE_WINDOW]
#
# All but the first run the program under Xvfb (no window manager); exit code
# 77 (skipped) when Xvfb or xdotool is not installed. display-lost fails on
# any sanitizer report as well (scripts/sanitizer-window.sh runs it on
# ThreadSanitizer and AddressSanitizer builds).
set -uo pipefail
row=$1 program=$(realpath "$2") data=$3 close_window=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-window.XXXXXX")
source "$(dirname "$0")/../support/xvfb.sh"
cleanup() {
  # Only this script's own shell cleans up (see xvfb_in_own_shell).
  xvfb_in_own_shell || return 0
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  # A server stopped by a row goes on first, so that it can end.
  [ -n "$xvfb_pid" ] && kill -CONT "$xvfb_pid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr" >&2; exit 1; }
now_ms() { date +%s%3N; }
# Presses a key in the program's window. xdotool sends the press and then the
# release; a program that ends on the press may have destroyed its window
# before the release is sent, which leaves the key held down in the server
# (and the next program's window, on gaining focus, is told it is down): the
# key is released once more, to the server itself.
press_key() {
  xdotool key --window "$window" "$1" 2>/dev/null
  xdotool keyup "$1" 2>/dev/null
}

start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
  xvfb_start "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# Starts the program in the data directory; waits for its window and sets
# window to its id.
start_program() {
  (cd "$data" && exec "$program") >/dev/null 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Kinetra$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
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
    # In the data directory, as a user starts it: the one line is the display's.
    (cd "$data" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program") \
      >/dev/null 2>"$work/stderr"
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
      # Ends promptly: well within two seconds even on a loaded machine (an idle
      # one takes some tens of milliseconds; the figure is printed).
      wait_end "$t0" 2000
      want=0; [ "$how" = sigterm ] && want=143  # 128 + SIGTERM
      [ "$code" -eq "$want" ] || fail "closed by $how: exit code $code (expected $want)"
      [ "$took" -le 2000 ] || fail "closed by $how: ended after $took ms (at most 2000)"
      echo "closed mid-animation by $how: exit code $code after $took ms"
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
      [ "$code" -eq 143 ] || fail "SDL_AUDIODRIVER=$driver: exit code $code (expected 143)"
      # The renderer's line, and without a device exactly one line of its own.
      if grep -v -e '^renderer: ' -e '^no audio device: running silent$' "$work/stderr" | grep -q .; then
        fail "SDL_AUDIODRIVER=$driver: wrote to stderr"
      fi
      silent=$(grep -c '^no audio device: running silent$' "$work/stderr")
      want=1; [ "$driver" = dummy ] && want=0
      [ "$silent" -eq "$want" ] || fail "SDL_AUDIODRIVER=$driver: $silent 'running silent' lines (expected $want)"
      echo "SDL_AUDIODRIVER=$driver: ran silent, ended cleanly"
    done
    ;;
  error-screen)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    start_xvfb
    export SDL_AUDIODRIVER=dummy
    # A copy of the data directory to break: a driver file cut short after its
    # magic (the title screen's graphics page fails at once), then a missing
    # introduction file (menu item 1, once the title animation is over).
    cp -r "$data" "$work/data"
    data="$work/data"
    mv "$data/VGA16.DRV" "$work/VGA16.DRV"
    printf 'KNTRDRV1' >"$data/VGA16.DRV"
    # The screen with the message stays until a key or a close; the message is
    # on stderr as well; the exit code is the error's.
    expect_held() {  # message code how
      sleep 1.5
      kill -0 "$pid" 2>/dev/null || fail "$1: the window closed at once"
      grep -qxF "$1" "$work/stderr" || fail "$1: not on stderr"
      t0=$(now_ms)
      if [ "$3" = key ]; then
        press_key space
      else
        "$close_window" Kinetra || fail "could not send the close message"
      fi
      wait_end "$t0" 1000
      [ "$code" -eq "$2" ] || fail "$1: exit code $code after a $3 (expected $2)"
      echo "$1: held until a $3, then exit code $code"
    }
    for how in key close; do
      [ "$how" = close ] && [ -z "$close_window" ] && continue
      start_program
      expect_held "Graphics error: VGA16.DRV is damaged" 1 "$how"
    done
    mv "$work/VGA16.DRV" "$data/VGA16.DRV"
    rm "$data/intr1.tex"
    start_program
    sleep 13  # the title screen's animation; keys pressed during it do not act
    press_key space
    sleep 1
    press_key Return
    expect_held "Runtime error 2" 2 key
    ;;
  signals)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    start_xvfb
    export SDL_AUDIODRIVER=dummy
    # During the title animation, and on an error's screen, which waits for a
    # key: each signal ends the program with 128 + its number, and says nothing.
    for signal in HUP INT TERM; do
      number=$(kill -l "$signal")
      for screen in animation error-screen; do
        if [ "$screen" = error-screen ]; then
          [ -d "$work/broken" ] || { cp -r "$data" "$work/broken"; printf 'KNTRDRV1' >"$work/broken/VGA16.DRV"; }
          (cd "$work/broken" && exec "$program") >/dev/null 2>"$work/stderr" &
          pid=$!
          sleep 1.5
        else
          start_program
          sleep 1.5
        fi
        kill -0 "$pid" 2>/dev/null || fail "SIG$signal, $screen: the program ended by itself"
        t0=$(now_ms)
        kill -"$signal" "$pid"
        wait_end "$t0" 1000
        [ "$code" -eq $((128 + number)) ] ||
          fail "SIG$signal, $screen: exit code $code (expected $((128 + number)))"
        if grep -v -e '^renderer: ' -e '^Graphics error: ' "$work/stderr" | grep -q .; then
          fail "SIG$signal, $screen: wrote to stderr"
        fi
        echo "SIG$signal, $screen: exit code $code after $took ms"
      done
    done
    ;;
  frozen-display)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    export SDL_AUDIODRIVER=dummy
    # The X server stopped (SIGSTOP) during the title animation: the program
    # cannot finish with its window, and must still end on a signal.
    for signal in TERM INT; do
      start_xvfb
      start_program
      sleep 1.5
      kill -STOP "$xvfb_pid"
      kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the program ended by itself"
      t0=$(now_ms)
      kill -"$signal" "$pid"
      wait_end "$t0" 10000
      kill -CONT "$xvfb_pid"
      kill "$xvfb_pid"
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      number=$(kill -l "$signal")
      [ "$code" -eq $((128 + number)) ] ||
        fail "SIG$signal, display stopped: exit code $code (expected $((128 + number)))"
      [ "$took" -le 10000 ] || fail "SIG$signal, display stopped: ended after $took ms"
      ! grep -q 'Sanitizer' "$work/stderr" || fail "SIG$signal, display stopped: a sanitizer report"
      echo "SIG$signal, display stopped: exit code $code after $took ms"
    done
    ;;
  display-lost)
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    export SDL_AUDIODRIVER=dummy
    # The X server killed during the title animation, at three moments of it:
    # one line of the program's own, exit code 1, no report of a sanitizer.
    for after in 0.5 1.5 3; do
      start_xvfb
      display=$DISPLAY
      start_program
      sleep "$after"
      kill -0 "$pid" 2>/dev/null || fail "killed after $after s: the program ended by itself"
      t0=$(now_ms)
      kill -KILL "$xvfb_pid"
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      wait_end "$t0" 10000
      [ "$code" -eq 1 ] || fail "X server killed after $after s: exit code $code (expected 1)"
      lost="kinetra: the display $display was lost (its X server closed the connection)"
      others=$(grep -v -e '^renderer: ' "$work/stderr" | grep -v -xF "$lost")
      [ -z "$others" ] || fail "X server killed after $after s: other lines on stderr"
      grep -qxF "$lost" "$work/stderr" || fail "X server killed after $after s: no line saying so"
      echo "X server killed after $after s: exit code 1, \"$lost\""
    done
    # And in the program's first tenth of a second, while it connects and opens
    # its window: still one line of its own (that the window could not open, or
    # that the display was lost), never Xlib's.
    for after in 0.02 0.05 0.1; do
      start_xvfb
      display=$DISPLAY
      (cd "$data" && exec "$program") >/dev/null 2>"$work/stderr" &
      pid=$!
      sleep "$after"
      t0=$(now_ms)
      kill -KILL "$xvfb_pid"
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      wait_end "$t0" 10000
      [ "$code" -eq 1 ] || fail "X server killed $after s into start-up: exit code $code (expected 1)"
      lost="kinetra: the display $display was lost (its X server closed the connection)"
      lines=$(grep -v -e '^renderer: ' "$work/stderr")
      [ "$(printf '%s\n' "$lines" | grep -c .)" -eq 1 ] ||
        fail "X server killed $after s into start-up: not one line on stderr"
      [ "$lines" = "$lost" ] || [[ $lines == "kinetra: cannot open a window"* ]] ||
        fail "X server killed $after s into start-up: a line not the program's own: $lines"
      echo "X server killed $after s into start-up: exit code 1, \"$lines\""
    done
    ;;
  quits)
    # The end of the program races nothing: 200 times in a row, started and
    # ended at once (a key, which the title's animation ignores, and the
    # window's close message, each while the program draws and the video
    # thread is awake), then twice through the menu's Quit once the animation
    # is over. Every end is exit code 0 with no X error (a wake-up sent to a
    # window already destroyed is BadWindow, and Xlib ends the program with 1).
    command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
    [ -n "$close_window" ] || { echo "no close-message helper (no X11 headers): skipped"; exit 77; }
    start_xvfb
    export SDL_AUDIODRIVER=dummy
    errors=0 failed=0
    count_end() {  # how
      local x
      x=$(grep -c 'X Error' "$work/stderr")
      errors=$((errors + x))
      if [ "$code" -ne 0 ] || [ "$x" -ne 0 ]; then
        failed=$((failed + 1))
        echo "quit $1: exit code $code, $x X errors:" >&2
        sed 's/^/  stderr: /' "$work/stderr" >&2
      fi
    }
    for i in $(seq 1 200); do
      start_program
      # Keys go on arriving while the program ends, as the Quit key's release
      # does: each wakes the video thread as it closes the window.
      xdotool key --window "$window" --delay 1 space space space space space space space \
        space space space space space space space space space space space space space \
        2>/dev/null &
      keys=$!
      "$close_window" Kinetra || fail "could not send the close message"
      wait_end "$(now_ms)" 5000
      wait "$keys" 2>/dev/null
      xdotool keyup space 2>/dev/null  # see press_key
      count_end "$i (closed)"
      # The server may outlive the window by a moment: the next run's window
      # is found by its name.
      for _ in $(seq 1 100); do
        [ -z "$(xdotool search --name '^Kinetra$' 2>/dev/null)" ] && break
        sleep 0.02
      done
    done
    for i in 1 2; do
      start_program
      sleep 14  # the title screen's animation; keys pressed during it do not act
      press_key space
      sleep 2  # the menu drawn (a key pressed before it is discarded)
      press_key Up
      sleep 1
      press_key Return
      wait_end "$(now_ms)" 5000
      count_end "$i (the menu's Quit)"
    done
    echo "202 quits: $failed ended otherwise than with exit code 0, $errors X errors"
    [ "$failed" -eq 0 ] && [ "$errors" -eq 0 ] || exit 1
    ;;
  *) echo "unknown row $row" >&2; exit 2 ;;
esac
