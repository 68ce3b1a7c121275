#!/usr/bin/env bash
# Tests the Windows build (scripts/windows-build.sh) under Debian's wine64,
# from a folder whose name has an accented letter and Cyrillic ones, as a
# Windows user whose name has an accented letter:
#   0. both programs and the installer carry their version resource and
#      manifest (packaging/windows/check_pe.py); the program built again from
#      nothing gives the same zip and installer, byte for byte;
#   1. the Windows runner plays the whole tour headlessly; its snapshots, its
#      animation frames and its log are the Linux runner's, file by file; it
#      takes --data naming that folder, a directory typed at the driver prompt,
#      and names a missing file with its whole path;
#   2. the Windows window program on Xvfb shows the title screen as the Linux
#      window does (the two windows' pictures compared), goes to the menu and
#      Quit on keys from xdotool and exits 0; with no data directory it shows
#      the data-directory prompt; a missing file's error screen names it; its
#      --help and a bad option's message reach the console it was started
#      from (cmd on a pseudo-terminal);
#   3. the installer installs silently (/S) into the user's profile in a
#      scratch Wine prefix, registers its size and place, the installed
#      program starts and quits, and the uninstaller removes every file it
#      installed and its temporary folders.
# Nothing is written outside the test's own folder: Wine's prefix and HOME are
# its own, and Wine's menu builder is off.
#
#   scripts/windows-test.sh [WINDOWS_BUILD_DIR]
#
# Linux programs come from build/ ($KINETRA_BUILD_DIR), built by
# scripts/build.sh when missing; the Windows build is made when missing.
# Skipped, with the reason, where wine64 cannot run.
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
for tool in Xvfb xdotool import compare script; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-windows.XXXXXX")
# The test's own home, and a user whose name is not ASCII: Wine names the
# profile (C:\users\José) after it.
export HOME=$work/home USER=José LOGNAME=José
mkdir -p "$HOME"
# Where the programs are unpacked and run: C:\Mis Programas é\Программы, so to speak.
place="$work/Mis Programas é/Программы"
mkdir -p "$place"
source "$root/tests/support/xvfb.sh"
pids=()
cleanup() {
  # Only this script's own shell cleans up (see xvfb_in_own_shell).
  xvfb_in_own_shell || return 0
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  xvfb_stop
  if [ -n "${WINEPREFIX:-}" ]; then
    # Killed, the server and its programs may still write into the prefix
    # for a moment: wait for it to end before the folder goes.
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    WINEPREFIX=$WINEPREFIX timeout 30 wineserver -w 2>/dev/null || true
  fi
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap cleanup EXIT
fail() { echo "windows-test: FAILED: $*" >&2; exit 1; }

# The build's own programs, at their places: build/ also holds the sanitizer
# and ThreadSanitizer builds of the test command's rows, which may be of
# another commit (or being rebuilt) and must not stand in for them.
find_linux() {
  linux_runner=$lbuild/hosts/headless/kinetra-headless
  linux_window=$lbuild/hosts/window/kinetra
  [ -x "$linux_runner" ] && [ -x "$linux_window" ]
}
if ! find_linux; then
  echo "windows-test: no Linux build in $lbuild: building it (scripts/build.sh)"
  KINETRA_BUILD_DIR=$lbuild bash "$root/scripts/build.sh" >"$work/linux-build.out" 2>&1 ||
    { tail -n 30 "$work/linux-build.out" >&2; fail "the Linux build failed"; }
  find_linux || fail "no Linux programs in $lbuild after scripts/build.sh"
fi
bash "$root/scripts/windows-build.sh" "$wbuild" >"$work/build.out" 2>&1 ||
  { cat "$work/build.out" >&2; fail "the Windows build failed"; }
cat "$work/build.out"
zip=$(ls "$wbuild"/kinetra-*-windows-x64.zip | head -n 1)
setup=${zip%.zip}-setup.exe
(cd "$place" && unzip -q "$zip")
folder=$(ls -d "$place"/kinetra-*-windows-x64)
version=$(basename "$folder" | sed 's/^kinetra-\(.*\)-windows-x64$/\1/')

# ---- 0. what Windows reads from the program files ------------------------------
# The PE time stamps are the commit's, as windows-build.sh sets them.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
python3 "$root/packaging/windows/check_pe.py" --version "$version" ${epoch:+--timestamp "$epoch"} \
  "$folder/kinetra.exe" "$folder/kinetra-headless.exe" >"$work/pe.out" 2>&1 &&
  python3 "$root/packaging/windows/check_pe.py" --version "$version" --installer "$setup" \
    >>"$work/pe.out" 2>&1 || { cat "$work/pe.out" >&2; fail "a program file lacks what Windows reads"; }
echo "windows-test: version resources and manifests of kinetra.exe, kinetra-headless.exe and the installer"
# Two builds of one commit give the same bytes: the program built again from
# nothing (in the same folder: the linker orders the imported DLLs by the
# paths of their libraries) makes the same zip and installer.
cp "$zip" "$work/first.zip"
cp "$setup" "$work/first-setup.exe"
rm -rf "$wbuild/program"
bash "$root/scripts/windows-build.sh" "$wbuild" >"$work/build2.out" 2>&1 ||
  { cat "$work/build2.out" >&2; fail "the second Windows build failed"; }
cmp -s "$zip" "$work/first.zip" || fail "two builds of one commit gave different zips"
cmp -s "$setup" "$work/first-setup.exe" || fail "two builds of one commit gave different installers"
echo "windows-test: a second build from nothing gave the same zip and installer, byte for byte"

# A Wine prefix of the test's own, made once; Wine says nothing it need not,
# and its menu builder writes no desktop entries or icons.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
"$wine" wineboot --init >/dev/null 2>&1
"$wine" cmd /c exit >/dev/null 2>&1 || skip "wine64 cannot run a Windows program here"

# ---- 1. the runner's whole tour ---------------------------------------------
keys=$(bash "$root/scripts/sanitizer-tour.sh" --keys-only)
echo "$keys" >"$work/tour.keys"
run_tour() {  # runner out-dir data-dir [wine]
  mkdir -p "$2/snaps" "$2/frames"
  (cd "$3" && ${4:-} "$1" --keys "$work/tour.keys" --snap-dir "$2/snaps" --frames-dir "$2/frames" \
    --log "$2/log.jsonl" >"$2/stdout" 2>"$2/stderr")
  echo $? >"$2/code"
}
run_tour "$linux_runner" "$work/tour-linux" "$root/data"
# Started in the data folder of the unpacked zip, writing beside it.
run_tour "$folder/kinetra-headless.exe" "$place/tour-windows" "$folder/data" "$wine"
ln -s "$place/tour-windows" "$work/tour-windows"
[ "$(cat "$work/tour-windows/code")" = "$(cat "$work/tour-linux/code")" ] ||
  fail "the Windows runner's tour ended with $(cat "$work/tour-windows/code"), the Linux one's with $(cat "$work/tour-linux/code")"
(cd "$work/tour-linux" && find snaps frames -type f | LC_ALL=C sort) >"$work/linux.files"
(cd "$work/tour-windows" && find snaps frames -type f | LC_ALL=C sort) >"$work/windows.files"
cmp -s "$work/linux.files" "$work/windows.files" ||
  { diff "$work/linux.files" "$work/windows.files" | head >&2
    for side in linux windows; do
      echo "  $side: exit code $(cat "$work/tour-$side/code"), $(wc -l <"$work/$side.files") files," \
        "$(wc -l <"$work/tour-$side/log.jsonl") log lines; stderr:" >&2
      tail -n 3 "$work/tour-$side/stderr" | sed 's/^/    /' >&2
      tail -n 2 "$work/tour-$side/log.jsonl" | cut -c1-200 | sed 's/^/    /' >&2
    done
    fail "the two tours wrote different files"; }
[ -s "$work/linux.files" ] || fail "the tour wrote no snapshot"
while read -r file; do
  cmp -s "$work/tour-linux/$file" "$work/tour-windows/$file" || fail "$file differs between Linux and Windows"
done <"$work/linux.files"
cmp -s "$work/tour-linux/log.jsonl" "$work/tour-windows/log.jsonl" ||
  { diff "$work/tour-linux/log.jsonl" "$work/tour-windows/log.jsonl" | head >&2; fail "the logs differ"; }
echo "windows-test: the runner's tour: $(wc -l <"$work/linux.files") snapshots and frames and a log of $(wc -l <"$work/tour-linux/log.jsonl") lines, identical to Linux's"

# The Windows form of a Linux path, as Wine's drive Z: has it.
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
# --data naming that folder, from outside it: the same first screens.
(cd "$work" && "$wine" "$folder/kinetra-headless.exe" --data "$(winpath "$folder/data")" \
  --key-script "Space" --snap-dir "$place/data-run" >"$work/data-run.out" 2>&1)
code=$?
[ "$code" = 3 ] || { cat "$work/data-run.out" >&2; fail "the runner with --data ended with $code (expected 3)"; }
for n in 0001 0002; do
  cmp -s "$place/data-run/$n.png" "$work/tour-linux/snaps/$n.png" ||
    fail "with --data naming the folder, screen $n is not Linux's"
done
# No data beside the runner nor in its start folder: the driver prompt, where
# the folder's path is typed (the accented letter on the CP437 screen).
typed="$work/Mis Programas é/données"
ln -s "$folder/data" "$typed"
mkdir -p "$work/bare-runner/empty"
cp "$folder/kinetra-headless.exe" "$work/bare-runner/"
typing=$(winpath "$typed" | sed 's/ / Space type:/g')
(cd "$work/bare-runner/empty" && "$wine" ../kinetra-headless.exe --key-script "type:$typing Enter Space" \
  --log "$work/typed.jsonl" >"$work/typed.out" 2>&1)
code=$?
[ "$code" = 3 ] && grep -q '"ev":"initgraph","result":0' "$work/typed.jsonl" ||
  { cat "$work/typed.out" >&2; fail "the directory typed at the driver prompt was not taken (exit $code)"; }
# A missing file is named with its whole path, in one kind of separator.
broken="$place/без intr1"
cp -r "$folder/data" "$broken"
rm "$broken/intr1.tex"
(cd "$broken" && "$wine" "$folder/kinetra-headless.exe" --key-script "Space Enter" \
  >"$work/broken.out" 2>"$work/broken.err")
code=$?
expected="Runtime error 2
File: $(winpath "$broken")\\intr1.tex"
[ "$code" = 2 ] && [ "$(tr -d '\r' <"$work/broken.err")" = "$expected" ] ||
  { cat "$work/broken.err" >&2; fail "a missing file was not named whole (exit $code)"; }
echo "windows-test: the runner from that folder: --data naming it, its path typed at the driver prompt, a missing file named whole"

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

# A missing file: the Windows error screen names it below "Runtime error 2"
# (on Linux standard error does, and the screen does not): the two windows'
# error screens differ. The folder's name has only letters the CP437 screen
# shows, so no message box is needed beside it.
error_screen() {  # program data-dir out.png [wine]
  dir=$2
  if [ -n "${4:-}" ]; then start_window "$4" "$1"; else start_window "$1"; fi
  shoot_settled "$work/error-title.png"
  press_and_see space
  press_and_see Return
  shoot_prompt "$3"
  xdotool key --window "$window" space 2>/dev/null  # (the window may be gone before the key's release)
  wait_end 30
  [ "$code" -eq 2 ] || fail "after the error screen the program ended with $code (expected 2)"
}
broken_window="$work/Mis Programas é/sans intr1"
cp -r "$folder/data" "$broken_window"
rm "$broken_window/intr1.tex"
error_screen "$folder/kinetra.exe" "$broken_window" "$work/error-windows.png" "$wine"
grep -qF "File: $(winpath "$broken_window")\intr1.tex" "$work/window.err" ||
  { cat "$work/window.err" >&2; fail "the window program's standard error did not name the missing file"; }
mkdir -p "$work/broken-linux"
cp -r "$root/data/." "$work/broken-linux/"
rm "$work/broken-linux/intr1.tex"
error_screen "$linux_window" "$work/broken-linux" "$work/error-linux.png"
differ=$(compare -metric AE "$work/error-linux.png" "$work/error-windows.png" null: 2>&1)
[ "$differ" -gt "$kCursorPixels" ] || fail "the Windows error screen does not name the file"
echo "windows-test: a missing file: the error screen names it, exit code 2"

# --help, --version and a bad option, typed in cmd on a pseudo-terminal (a
# console, as a user has one): the window program's text reaches it. The
# text the terminal shows, without the console's control sequences.
# (160 columns, so that no line of the help wraps, as in today's consoles)
printf '%s\n' 'stty cols 160 rows 60 2>/dev/null; cd "$1" && "$2" cmd /c "kinetra.exe $3"' >"$work/console.sh"
console_text() {  # arguments
  script -qec "bash '$work/console.sh' '$folder' '$wine' '$1'" /dev/null </dev/null | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-8", "replace")
text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text)
sys.stdout.write(text.replace("\r", ""))'
}
for arguments in --help --version --bogus; do
  console_text "$arguments" >"$work/console$arguments.txt"
  "$linux_window" $arguments >"$work/linux$arguments.txt" 2>&1
  diff "$work/linux$arguments.txt" "$work/console$arguments.txt" >"$work/console.diff" ||
    { cat "$work/console.diff" >&2; fail "kinetra.exe $arguments in a console shows other text than Linux's"; }
done
echo "windows-test: kinetra.exe --help, --version and a bad option: in the console, the Linux text"

# ---- 3. the installer ---------------------------------------------------------
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
profile=$WINEPREFIX/drive_c/users/$USER
installed=$profile/AppData/Local/Programs/Kinetra
[ -f "$installed/kinetra.exe" ] || fail "the installer put no kinetra.exe in $installed"
python3 "$root/packaging/windows/check_pe.py" --version "$version" --installer "$installed/uninstall.exe" \
  >"$work/pe.out" 2>&1 || { cat "$work/pe.out" >&2; fail "the uninstaller lacks what Windows reads"; }
# The uninstall entry: its place, and its size in KiB (about the folder's).
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kinetra' \
  >"$work/uninstall-entry.txt" 2>&1 || fail "no uninstall entry"
size_kb=$(sed -n 's/^ *EstimatedSize *REG_DWORD *\(0x[0-9a-f]*\).*/\1/p' "$work/uninstall-entry.txt")
folder_kb=$(du -s -k --apparent-size "$folder" | cut -f1)
[ -n "$size_kb" ] && [ $((size_kb)) -ge "$folder_kb" ] && [ $((size_kb)) -le $((folder_kb + 1024)) ] ||
  fail "the uninstall entry's EstimatedSize is '${size_kb:-none}', the folder has $folder_kb KiB"
LC_ALL=C grep -q '^ *InstallLocation *REG_SZ *C:\\users\\.*\\AppData\\Local\\Programs\\Kinetra' "$work/uninstall-entry.txt" ||
  { cat "$work/uninstall-entry.txt" >&2; fail "the uninstall entry gives no install location"; }
shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Kinetra.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry"
(cd "$folder" && find . -type f | LC_ALL=C sort) >"$work/portable.files"
(cd "$installed" && find . -type f ! -name uninstall.exe | LC_ALL=C sort) >"$work/installed.files"
cmp -s "$work/portable.files" "$work/installed.files" || fail "the installed files are not the portable folder's"
dir=$installed/data
start_window "$wine" "$installed/kinetra.exe"
shoot_settled "$work/title-installed.png"
differ=$(compare -metric AE "$work/title-linux.png" "$work/title-installed.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the installed program's title screen differs from Linux's in $differ pixels"
menu_and_quit
[ "$code" -eq 0 ] || fail "the installed program ended with $code after Quit"
"$wine" "$installed/uninstall.exe" /S >/dev/null 2>&1
# The uninstaller copies itself away and runs from there: wait for it.
for _ in $(seq 1 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
# Nor does its copy in the temporary folder stay, once it has ended.
for _ in $(seq 1 150); do
  [ -z "$(find "$profile" -path '*Temp*' -name '~nsu*.tmp' 2>/dev/null)" ] && break
  sleep 0.2
done
left=$(find "$profile" -path '*Temp*' -name '~nsu*.tmp' 2>/dev/null)
[ -z "$left" ] || fail "the uninstaller left its temporary folder $left"
echo "windows-test: the installer installed $(wc -l <"$work/installed.files") files silently into $USER's profile, the program ran as on Linux and quit, the uninstaller removed them all"
# Wine's menu builder made no desktop entries, icons or menus in the home.
made=$(find "$HOME" -path "$HOME/.wine*" -prune -o \( -iname '*kinetra*' -o -name '*.desktop' -o -name '*.menu' \) -print 2>/dev/null | head -n 5)
[ -z "$made" ] || fail "Wine wrote into the home: $made"
echo "windows-test: nothing written in the home"
