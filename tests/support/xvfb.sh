# Sourced by the scripts that run the window program under Xvfb.
#
#   xvfb_start DIR   starts Xvfb on a display no other server holds (Xvfb picks
#                    it and says which through -displayfd), waits until it
#                    answers, exports DISPLAY; returns 1 if it does not start.
#   xvfb_stop        ends it and waits until it has gone, so that its display
#                    number and socket are free before the next one starts.
#
# Extra Xvfb arguments may be set in xvfb_args (default: one 800x600 screen).
#
# The server runs with -noreset: without it, it resets each time its last
# client leaves (every xdotool or xdpyinfo probe is such a client), and a
# program connecting during that reset is refused ("x11 not available").
#
# A script that sources this and stops the server from an EXIT trap guards the
# trap with xvfb_in_own_shell: a subshell killed just after it was forked (a
# watchdog's, say) runs its parent's EXIT trap, which would stop the server
# and remove the work folder under the script's feet. The process id is read
# from /proc/self/stat by the shell itself, since in that first moment after
# a fork $BASHPID may still give the parent's.
xvfb_owner_shell=""
read -r xvfb_owner_shell _ </proc/self/stat 2>/dev/null || xvfb_owner_shell=$BASHPID
xvfb_in_own_shell() {
  local pid rest
  read -r pid rest </proc/self/stat 2>/dev/null || pid=$BASHPID
  [ "$pid" = "$xvfb_owner_shell" ]
}
xvfb_pid=""
xvfb_start() {
  local dir=$1 n
  rm -f "$dir/xvfb.display"
  Xvfb -displayfd 1 ${xvfb_args:--screen 0 800x600x24} -nolisten tcp -noreset \
    >"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  # The number is written, with its newline, once the server listens.
  for _ in $(seq 1 300); do
    n=$(sed -n '1{/^[0-9][0-9]*$/p}' "$dir/xvfb.display" 2>/dev/null)
    [ -n "$n" ] && [ "$(wc -l <"$dir/xvfb.display")" -ge 1 ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    n=""
    sleep 0.05
  done
  if [ -z "$n" ]; then
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$n"
  # Answering is the proof: a connection that works (xdpyinfo when installed).
  if command -v xdpyinfo >/dev/null; then
    for _ in $(seq 1 100); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.05
    done
    xvfb_stop
    return 1
  fi
  return 0
}
xvfb_stop() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null
  for _ in $(seq 1 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
