#!/usr/bin/env bash
# The Debian package as a user's system meets it: built from a fresh build
# directory, checked by lintian, appstreamcli and desktop-file-validate, then
# unpacked into a scratch root, where its files must be where the desktop looks
# for them and its window program, started from / through the launcher the
# desktop entry names, must show the title screen under Xvfb and end with exit
# code 0 when Quit is chosen from the menu.
#
#   scripts/deb-test.sh [BUILD_DIR]     (default: build-deb/ beside the sources)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
bash "$root/scripts/ensure-packages.sh" lintian appstream desktop-file-utils xvfb xauth xdotool \
  imagemagick man-db || exit 1

version=$(sed -n 's/^project(Kinetra VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
app_id=$(sed -n 's/^set(KINETRA_APP_ID "\(.*\)")$/\1/p' "$root/packaging/CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/deb-test.XXXXXX")
program_pid=""
source "$root/tests/support/xvfb.sh"
cleanup() {
  # Only this script's own shell cleans up (see xvfb_in_own_shell).
  xvfb_in_own_shell || return 0
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
passed=0 failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
# check DESCRIPTION COMMAND...: one check, passed when the command succeeds.
check() {
  local what=$1
  shift
  if "$@" >"$work/check.out" 2>&1; then pass "$what"; else
    fail "$what"
    sed 's/^/  /' "$work/check.out" | head -n 20
    return 1
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# The package, from a fresh build directory.
if ! package=$(bash "$root/scripts/deb-build.sh" "$build" | tail -n 1) || [ ! -f "$package" ]; then
  fail "the package builds (scripts/deb-build.sh $build)"
  finish
fi
pass "the package builds: $(basename "$package"), $(stat -c %s "$package") bytes"
check "named kinetra_${version}_${arch}.deb" test "$(basename "$package")" = "kinetra_${version}_${arch}.deb"
field() { dpkg-deb -f "$package" "$1"; }
check "its version is the project's ($version)" test "$(field Version)" = "$version"
depends=$(field Depends)
echo "  Depends: $depends"
check "its dependencies come from the shared libraries it links" \
  grep -Eq '(^|, )libc6 \(>= [0-9.]+\).*libpng16-16 .*libsdl2-2\.0-0 \(>= ' <<<"$depends"

# lintian: no error and no warning (informational tags are listed).
lintian --fail-on error,warning --info "$package" >"$work/lintian" 2>&1
lintian_code=$?
grep -v '^N:\|running with root privileges' "$work/lintian" | sed 's/^/  lintian: /'
check "lintian reports no error and no warning" test "$lintian_code" -eq 0

# The unpacked package: the files where a desktop and man look for them.
tree=$work/root
dpkg-deb -x "$package" "$tree"
missing=""
for path in usr/bin/kinetra usr/bin/kinetra-headless usr/libexec/kinetra/kinetra \
  usr/share/kinetra/VGA16.DRV usr/share/kinetra/TRIP.CHR usr/share/kinetra/intr1.tex \
  usr/share/kinetra/text2P.tex "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" usr/share/icons/hicolor/48x48/apps/kinetra.png \
  usr/share/icons/hicolor/128x128/apps/kinetra.png usr/share/icons/hicolor/256x256/apps/kinetra.png \
  usr/share/man/man1/kinetra.1.gz usr/share/man/man1/kinetra-headless.1.gz \
  usr/share/doc/kinetra/copyright usr/share/doc/kinetra/changelog.gz; do
  [ -e "$tree/$path" ] || missing="$missing $path"
done
check "every file where the desktop expects it" test -z "$missing" ||
  echo "  missing:$missing"
for size in 48 128 256; do
  check "the ${size}x${size} icon is $size x $size pixels" \
    grep -q ": PNG image data, $size x $size," \
    <(file "$tree/usr/share/icons/hicolor/${size}x${size}/apps/kinetra.png")
done
for binary in usr/bin/kinetra-headless usr/libexec/kinetra/kinetra; do
  check "$binary is stripped" grep -q ', stripped$' <(file "$tree/$binary")
done
check "the copyright file carries the fonts' licences" \
  grep -q 'Hershey Fonts were originally created by Dr' "$tree/usr/share/doc/kinetra/copyright"
check "the copyright file names both fonts' sources" \
  grep -q 'Dmitry Bolkhovityanov' "$tree/usr/share/doc/kinetra/copyright"
check "the copyright file puts the program under the MIT (Expat) licence, in full" \
  bash -c "grep -Pzq 'Files: \\*\\nCopyright: 2026 The Kinetra developers\\nLicense: Expat\\n' '$tree/usr/share/doc/kinetra/copyright' &&
           grep -q '^ Permission is hereby granted, free of charge' '$tree/usr/share/doc/kinetra/copyright'"
check "the source's LICENSE is the same MIT licence" \
  grep -qx 'Copyright (c) 2026 The Kinetra developers' "$root/LICENSE"
man_page() { MANWIDTH=80 man -l "$tree/usr/share/man/man1/$1.1.gz" 2>&1; }
check "kinetra(1) reads as a manual page with its options" \
  bash -c 'page=$(cat); grep -q -- "--fullscreen" <<<"$page" && grep -q -- "--renderer" <<<"$page"' \
  < <(man_page kinetra)
check "kinetra-headless(1) reads as a manual page with its options" \
  grep -q -- '--snap-dir DIR' <(man_page kinetra-headless)

# The desktop entry and the software centre's metadata.
desktop=$tree/usr/share/applications/$app_id.desktop
metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
check "the entry starts /usr/bin/kinetra, which the package holds" \
  bash -c "grep -qx 'Exec=/usr/bin/kinetra' '$desktop' && test -x '$tree/usr/bin/kinetra'"
check "the entry's icon is the package's" grep -qx 'Icon=kinetra' "$desktop"
check "appstreamcli validate accepts the metadata" appstreamcli validate --no-net "$metainfo"
check "the metadata's release is version $version" grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo"
check "the metadata launches the package's desktop entry" \
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "the metadata's categories are Education and Physics" \
  bash -c "grep -q '<category>Education</category>' '$metainfo' && grep -q '<category>Physics</category>' '$metainfo'"
check "the metadata states the program's licence (MIT) and its own (CC0-1.0)" \
  bash -c "grep -q '<project_license>MIT</project_license>' '$metainfo' && grep -q '<metadata_license>CC0-1.0</metadata_license>' '$metainfo'"
check "the desktop entry has one main category and names its window class" \
  bash -c "grep -qx 'Categories=Education;Physics;' '$desktop' && grep -qx 'StartupWMClass=$app_id' '$desktop'"
check "desktop-file-validate has no hint either" test -z "$(desktop-file-validate "$desktop" 2>&1)"
# Every screenshot is a picture of docs/gallery, at the size the metadata gives.
shots=0
while read -r width height name; do
  shots=$((shots + 1))
  check "screenshot $name is docs/gallery/$name, $width x $height" \
    grep -q ": PNG image data, $width x $height," <(file "$root/docs/gallery/$name")
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\)</image>.*|\1 \2 \3|p' "$metainfo")
check "the metadata shows screenshots" test "$shots" -gt 0

# The installed programs, run from /. A private mount namespace lays the
# package's /usr over the system's, so the launcher finds the paths it names
# just as after apt install; where that cannot be had, the unpacked program
# runs with the unpacked data directory.
# installed PROGRAM ARGUMENT...: sets run to the command that runs an installed
# program from / (one process, whose id $! is the program's when started with &).
installed() {
  if [ -n "$overlay" ]; then
    run=(unshare -m sh -c 'mount -t overlay kinetra -o "lowerdir=$0/usr:/usr" /usr && cd / && exec "$@"'
      "$tree" "$@")
  else
    local program=$1 argument
    shift
    run=()
    for argument in "$@"; do run+=("${argument/#\/usr\//$tree/usr/}"); done
    if [ "$program" = /usr/bin/kinetra ]; then
      run=(--data "$tree/usr/share/kinetra" "${run[@]}")
      program=/usr/libexec/kinetra/kinetra
    fi
    run=(env -C / "$tree$program" "${run[@]}")
  fi
}
overlay=yes
if ! unshare -m sh -c 'mount -t overlay kinetra -o "lowerdir=$0/usr:/usr" /usr' "$tree" 2>/dev/null; then
  overlay=""
  echo "  (no mount namespace here: the unpacked program runs with --data $tree/usr/share/kinetra)"
fi
installed /usr/bin/kinetra --version
check "the installed kinetra --version answers $version" grep -qx "kinetra $version" <("${run[@]}")
# The title screen as the installed runner draws it, to compare the window with.
installed /usr/bin/kinetra-headless --data /usr/share/kinetra --key-script "" --snap-dir "$work/snaps"
"${run[@]}" >/dev/null 2>&1
check "the installed runner draws the title screen" \
  grep -q ": PNG image data, 640 x 480," <(file "$work/snaps/0001.png")

check "Xvfb starts on a display of its own" xvfb_start "$work"
unset WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy

# wait_window: sets wid to the program's window, or fails after 10 s.
wait_window() {
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^Kinetra$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# wait_end LIMIT_S: sets code to the program's exit code; kills it after the limit.
wait_end() {
  for _ in $(seq 1 $(($1 * 10))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$program_pid" 2>/dev/null
  wait "$program_pid"
  code=$?
  program_pid=""
}

installed /usr/bin/kinetra
"${run[@]}" >"$work/window.out" 2>"$work/window.err" &
program_pid=$!
if wait_window; then
  pass "the installed program opens its window"
  # The desktop ties the window to its entry by the window's class, and shows
  # the window's icon: the installed icon's picture.
  check "the window's WM_CLASS is the desktop entry's StartupWMClass ($app_id)" \
    grep -qx "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" <(xprop -id "$wid" WM_CLASS)
  xprop -id "$wid" -notype 32c _NET_WM_ICON >"$work/icon.xprop" 2>&1
  /usr/bin/convert "$tree/usr/share/icons/hicolor/64x64/apps/kinetra.png" -depth 8 rgba:"$work/icon.rgba"
  check "the window's icon (_NET_WM_ICON) is the installed 64x64 icon, pixel for pixel" \
    python3 - "$work/icon.xprop" "$work/icon.rgba" <<'PY'
import sys
words = [int(w) for w in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
rgba = open(sys.argv[2], "rb").read()
want = [64, 64] + [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
                   for i in range(0, len(rgba), 4)]
if words[:len(want)] != want:
    sys.exit(f"icon words differ: {words[:4]}... against {want[:4]}...")
PY
  # The title animation runs for some seconds; its last picture stays up.
  shown=""
  for _ in $(seq 1 60); do
    /usr/bin/import -window "$wid" "$work/window.png" 2>/dev/null &&
      [ "$(/usr/bin/compare -metric AE "$work/window.png" "$work/snaps/0001.png" null: 2>&1)" = 0 ] &&
      { shown=yes; break; }
    sleep 0.5
  done
  check "the window shows the title screen, pixel for pixel" test -n "$shown" ||
    { cp "$work/window.png" "$work/snaps/0001.png" /tmp/; sed 's/^/  stderr: /' "$work/window.err"; }
  # One key at a time: every wait first throws away the keys already pressed.
  xdotool windowfocus --sync "$wid" 2>/dev/null
  for key in space Down Down Down Down Return; do
    xdotool key "$key"
    sleep 0.7
  done
  wait_end 10
  check "Quit from the menu ends it with exit code 0" test "$code" -eq 0 ||
    sed 's/^/  stderr: /' "$work/window.err" | head -n 5
else
  fail "the installed program opens its window"
  sed 's/^/  stderr: /' "$work/window.err" | head -n 5
fi

# --fullscreen: the window covers the whole screen.
installed /usr/bin/kinetra --fullscreen
"${run[@]}" >/dev/null 2>"$work/window.err" &
program_pid=$!
if wait_window; then
  geometry=""
  for _ in $(seq 1 30); do
    geometry=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/ *Geometry: //p')
    [ "$geometry" = 800x600 ] && break
    sleep 0.1
  done
  check "--fullscreen covers the 800x600 screen (window $geometry)" test "$geometry" = 800x600
  kill -TERM "$program_pid"
  wait_end 5
  check "SIGTERM ends the full-screen program with exit code 143 (128 + 15)" test "$code" -eq 143
else
  fail "the installed program opens its window with --fullscreen"
fi
finish
