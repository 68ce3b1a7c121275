#!/usr/bin/env bash
# The shared Xvfb helper: the server keeps its state when its last client
# leaves (it does not reset under a connecting program), and an EXIT trap
# guarded by xvfb_in_own_shell runs in the script's own shell only, however
# early a subshell of the script is killed.
# Exit code 77 (skipped) without Xvfb or xprop.
set -uo pipefail
for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-xvfb-test.XXXXXX")
source "$(dirname "$0")/xvfb.sh"
cleanup() {
  xvfb_in_own_shell || { echo "$BASHPID" >>"$work/foreign-cleanups"; return 0; }
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# 1. No reset between clients: a root window property set by one client is
# still there for the next (a server that resets when its last client leaves
# deletes every root property).
xvfb_start "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
xprop -root -f KINETRA_PROBE 8s -set KINETRA_PROBE kept || fail "xprop could not set a property"
for _ in 1 2 3; do
  got=$(xprop -root KINETRA_PROBE 2>&1)
  [[ $got == *'"kept"'* ]] || fail "the server reset when its last client left: $got"
done
echo "ok: the server keeps its state between clients"

# 2. Subshells killed as soon as they are forked, as a watchdog is when the
# program it watches ends at once: none may run the cleanup (each one that
# tried is recorded), and the server must still answer.
{
  for _ in $(seq 1 200); do
    (sleep 30) &
    kill -9 $!
    (sleep 30) &
    kill $!
  done
  sleep 1
} 2>/dev/null
xprop -root KINETRA_PROBE >/dev/null 2>&1 || fail "the server went away while the subshells ended"
if [ -s "$work/foreign-cleanups" ]; then
  echo "ok: $(wc -l <"$work/foreign-cleanups") killed subshells ran the trap and were turned away"
else
  echo "ok: no killed subshell ran the trap"
fi
[ -d "$work" ] || fail "the work folder was removed by a subshell"
echo "ok: the cleanup runs only in the script's own shell"

# 3. Every script that starts a server through this helper and cleans up from
# an EXIT trap guards its cleanup.
root=$(cd "$(dirname "$0")/../.." && pwd)
for script in $(grep -rl 'support/xvfb.sh' "$root/scripts" "$root/tests" --include='*.sh'); do
  [ "$script" = "$root/tests/support/xvfb_test.sh" ] && continue
  grep -q 'trap .*EXIT' "$script" || continue
  grep -q 'xvfb_in_own_shell' "$script" || fail "$script cleans up from an EXIT trap without xvfb_in_own_shell"
done
echo "ok: every script's cleanup is guarded"
