#!/usr/bin/env bash
# Tests the Windows build (scripts/windows-build.sh) under Debian's wine64:
#   1. the Windows runner plays the whole tour headlessly; its snapshots, its
#      animation frames and its log are the Linux runner's, file by file;
#   2. the Windows window program on Xvfb shows the title screen as the Linux
#      window does (the two windows' pictures compared), goes to the menu and
#      Quit on keys from xdotool and exits 0; with no data directory it shows
#      the data-directory prompt;
#   3. the installer installs silently (/S) into a scratch Wine prefix, the
#      installed program starts and quits, and the uninstaller removes every
#      file it installed.
#
#   scripts/windows-test.sh [WINDOWS_BUILD_DIR]
#
# Linux programs come from build/ ($KINETRA_BUILD_DIR); the Windows build is
# made when missing. Skipped, with the reason, where wine64 cannot run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wbuild=${1:-${KINETRA_WINDOWS_BUILD_DIR:-$root/build-windows}}
lbuild=${KINETRA_BUILD_DIR:-$root/build}

skip() { echo "windows-test: skipped: $*"; exit 0; }
bash "$root/scripts/ensure-packages.sh" wine64 xvfb xauth xdotool imagemagick unzip ||
  skip "wine64, Xvfb, xdotool or ImageMagick could not be installed"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || skip "wine64 is not installed (Debian's package wine64)"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-windows.XXXXXX")
source "$root/tests/support/xvfb.sh"
pids=()
cleanup() {
  # Only this script's own shell cleans up (see xvfb_in_own_shell).
  xvfb_in_own_shell || return 0
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  xvfb_stop
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "windows-test: FAILED: $*" >&2; exit 1; }

bash "$root/scripts/windows-build.sh" "$wbuild" >"$work/build.out" 2>&1 ||
  { cat "$work/build.out" >&2; fail "the Windows build failed"; }
cat "$work/build.out"
zip=$(ls "$wbuild"/kinetra-*-windows-x64.zip | head -n 1)
setup=${zip%.zip}-setup.exe
portable=$work/portable
mkdir -p "$portable"
(cd "$portable" && unzip -q "$zip")
folder=$(ls -d "$portable"/kinetra-*-windows-x64)
linux_runner=$(find "$lbuild" -name kinetra-headless -type f -perm -u+x | head -n 1)
linux_window=$(find "$lbuild" -name kinetra -type f -perm -u+x -path '*window*' | head -n 1)
[ -n "$linux_runner" ] && [ -n "$linux_window" ] || fail "no Linux build in $lbuild (run scripts/build.sh)"

# A Wine prefix of the test's own, made once; Wine says nothing it need not.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot --init >/dev/null 2>&1
"$wine" cmd /c exit >/dev/null 2>&1 || skip "wine64 cannot run a Windows program here"

# ---- 1. the runner's whole tour ---------------------------------------------
keys=$(bash "$root/scripts/sanitizer-tour.sh" --keys-only)
echo "$keys" >"$work/tour.keys"
run_tour() {  # runner out-dir [wine]
  mkdir -p "$2/snaps" "$2/frames"
  (cd "$root/data" && ${3:-} "$1" --keys "$work/tour.keys" --snap-dir "$2/snaps" --frames-dir "$2/frames" \
    --log "$2/log.jsonl" >"$2/stdout" 2>"$2/stderr")
  echo $? >"$2/code"
}
run_tour "$linux_runner" "$work/tour-linux"
run_tour "$folder/kinetra-headless.exe" "$work/tour-windows" "$wine"
[ "$(cat "$work/tour-windows/code")" = "$(cat "$work/tour-linux/code")" ] ||
  fail "the Windows runner's tour ended with $(cat "$work/tour-windows/code"), the Linux one's with $(cat "$work/tour-linux/code")"
(cd "$work/tour-linux" && find snaps frames -type f | LC_ALL=C sort) >"$work/linux.files"
(cd "$work/tour-windows" && find snaps frames -type f | LC_ALL=C sort) >"$work/windows.files"
cmp -s "$work/linux.files" "$work/windows.files" ||
  { diff "$work/linux.files" "$work/windows.files" | head >&2; fail "the two tours wrote different files"; }
[ -s "$work/linux.files" ] || fail "the tour wrote no snapshot"
while read -r file; do
  cmp -s "$work/tour-linux/$file" "$work/tour-windows/$file" || fail "$file differs between Linux and Windows"
done <"$work/linux.files"
cmp -s "$work/tour-linux/log.jsonl" "$work/tour-windows/log.jsonl" ||
  { diff "$work/tour-linux/log.jsonl" "$work/tour-windows/log.jsonl" | head >&2; fail "the logs differ"; }
echo "windows-test: the runner's tour: $(wc -l <"$work/linux.files") snapshots and frames and a log of $(wc -l <"$work/tour-linux/log.jsonl") lines, identical to Linux's"

# ---- 2. the window program --------------------------------------------------
# Starts "$@" in directory $dir and waits up to 60 s for a window named Kinetra.
start_window() {
  (cd "$dir" && exec "$@") >"$work/window.out" 2>"$work/window.err" &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^Kinetra$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$work/window.err" >&2; fail "the program ended before its window showed"; }
    sleep 0.1
  done
  fail "no window after 60 s"
}
# Waits up to $1 seconds for the program to end; sets code.
wait_end() {
  for _ in $(seq 1 $(($1 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; fail "the program did not end"; }
  wait "$pid"
  code=$?
}
# Presses key $1 in the window and waits (up to 30 s) until its picture
# changes: a key that the program takes shows, however busy the machine.
press_and_see() {
  import -window "$window" "$work/before.png" 2>/dev/null || fail "no picture of the window"
  xdotool key --window "$window" "$1"
  for _ in $(seq 1 300); do
    sleep 0.1
    import -window "$window" "$work/after.png" 2>/dev/null || continue
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != 0 ] && return 0
  done
  fail "key $1 changed nothing on the screen in 30 s"
}
# From the title screen to the menu, up to 5. QUIT (the menu wraps round) and
# Enter; the program must then end with 0.
menu_and_quit() {
  press_and_see space
  press_and_see Up
  xdotool key --window "$window" Return
  wait_end 30
}
# The driver-directory prompt once it is drawn: a picture of more than one
# colour that two shots half a second apart agree on, but for the blinking
# cursor (one text cell, 8 x 16 pixels).
kCursorPixels=128
shoot_prompt() {  # out.png
  local last="" shot
  for i in $(seq 1 60); do
    sleep 0.5
    shot=$work/prompt-shot-$i.png
    import -window "$window" "$shot" 2>/dev/null || continue
    [ "$(convert "$shot" -format %k info:)" -gt 1 ] || continue
    if [ -n "$last" ] && [ "$(compare -metric AE "$last" "$shot" null: 2>&1)" -le "$kCursorPixels" ]; then
      cp "$shot" "$1"
      return 0
    fi
    last=$shot
  done
  fail "the prompt never settled"
}
# The title screen once its animation has ended (about 11 s): the window's
# picture, taken when two shots a second apart agree.
shoot_settled() {  # out.png
  local last="" shot
  for i in $(seq 1 40); do
    sleep 1
    shot=$work/shot-$i.png
    import -window "$window" "$shot" 2>/dev/null || continue
    if [ -n "$last" ] && [ "$(compare -metric AE "$last" "$shot" null: 2>&1)" = 0 ] && [ "$i" -ge 13 ]; then
      cp "$shot" "$1"
      return 0
    fi
    last=$shot
  done
  fail "the window's picture never settled"
}
xvfb_start "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
dir=$root/data
start_window "$linux_window"
shoot_settled "$work/title-linux.png"
kill "$pid"; wait "$pid" 2>/dev/null
# Started outside any data directory: it finds the data folder beside it.
dir=$work
start_window "$wine" "$folder/kinetra.exe"
shoot_settled "$work/title-windows.png"
differ=$(compare -metric AE "$work/title-linux.png" "$work/title-windows.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the Windows title screen differs from Linux's in $differ pixels"
menu_and_quit
[ "$code" -eq 0 ] || fail "the Windows program ended with $code after Quit (expected 0)"
echo "windows-test: the window program, started outside its folder: the title screen as on Linux, the menu, Quit, exit code 0"

# No data directory: started outside one, from a copy with no data beside it.
bare=$work/bare
mkdir -p "$bare/empty"
cp "$folder/kinetra.exe" "$folder/SDL2.dll" "$bare/"
dir=$bare/empty
start_window "$wine" "$bare/kinetra.exe"
shoot_prompt "$work/prompt-windows.png"
kill "$pid"; wait "$pid" 2>/dev/null
dir=$work/empty-linux
mkdir -p "$dir"
start_window "$linux_window"
shoot_prompt "$work/prompt-linux.png"
kill "$pid"; wait "$pid" 2>/dev/null
differ=$(compare -metric AE "$work/prompt-linux.png" "$work/prompt-windows.png" null: 2>&1)
[ "$differ" -le "$kCursorPixels" ] ||
  fail "with no data directory the Windows window differs from Linux's in $differ pixels"
[ "$(compare -metric AE "$work/prompt-windows.png" "$work/title-windows.png" null: 2>&1)" != 0 ] ||
  fail "with no data directory the window showed the title screen"
echo "windows-test: with no data directory, the same prompt as on Linux"

# ---- 3. the installer ---------------------------------------------------------
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
appdata=$(cd "$WINEPREFIX/drive_c/users" && ls -d */AppData/Local | grep -v '^Public' | head -n 1)
installed=$WINEPREFIX/drive_c/users/$appdata/Programs/Kinetra
[ -f "$installed/kinetra.exe" ] || fail "the installer put no kinetra.exe in $installed"
shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Kinetra.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry"
(cd "$folder" && find . -type f | LC_ALL=C sort) >"$work/portable.files"
(cd "$installed" && find . -type f ! -name uninstall.exe | LC_ALL=C sort) >"$work/installed.files"
cmp -s "$work/portable.files" "$work/installed.files" || fail "the installed files are not the portable folder's"
dir=$installed/data
start_window "$wine" "$installed/kinetra.exe"
shoot_settled "$work/title-installed.png"
menu_and_quit
[ "$code" -eq 0 ] || fail "the installed program ended with $code after Quit"
"$wine" "$installed/uninstall.exe" /S >/dev/null 2>&1
# The uninstaller copies itself away and runs from there: wait for it.
for _ in $(seq 1 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
echo "windows-test: the installer installed $(wc -l <"$work/installed.files") files silently, the program ran and quit, the uninstaller removed them all"
