#!/usr/bin/env bash
# Builds Kinetra for 64-bit Windows on Debian, with Debian's MinGW-w64 toolchain:
# kinetra.exe (the window program) and kinetra-headless.exe (the runner), then
# a portable zip and a per-user installer.
#
#   scripts/windows-build.sh [BUILD_DIR]
#
# BUILD_DIR (default build-windows/ beside the sources, or
# $KINETRA_WINDOWS_BUILD_DIR) holds:
#   deps/       SDL2 and libpng built from Debian's own source packages into
#               deps/prefix, once: a second build finds them there
#   program/    the CMake build of the program
#   kinetra-<version>-windows-x64/       the programs, SDL2.dll, data, licences
#   kinetra-<version>-windows-x64.zip    that folder, zipped
#   kinetra-<version>-windows-x64-setup.exe   the installer (NSIS)
#
# The sources of SDL2 and libpng come from the machine's own Debian mirrors
# (deb-src entries made from its apt sources, in a private list under deps/
# that only this script's apt-get calls read); nothing else is downloaded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KINETRA_WINDOWS_BUILD_DIR:-$root/build-windows}}
bash "$root/scripts/ensure-packages.sh" cmake make dpkg-dev g++-mingw-w64-x86-64-posix \
  libz-mingw-w64-dev nsis zip imagemagick
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${KINETRA_JOBS:-$(nproc)}  # parallel compile jobs
triple=x86_64-w64-mingw32
# Two builds of one commit give the same zip and installer: the time stamps of
# the programs' PE headers (which the linker and strip write) and of every
# file packed are the commit's, or $SOURCE_DATE_EPOCH's when it is set (out of
# a git checkout, the release date's).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
[ -n "$epoch" ] || epoch=$(date -u -d "$(sed -n 's/^set(KINETRA_RELEASE_DATE "\(.*\)").*/\1/p' \
  "$root/packaging/CMakeLists.txt")" +%s)
export SOURCE_DATE_EPOCH=$epoch
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# The versions built, pinned: Debian bookworm's SDL2 source package, and
# libpng 1.6.39 at whichever Debian revision the mirror serves.
sdl_package=libsdl2
sdl_version=2.26.5+dfsg-1
png_package=libpng1.6
png_upstream=1.6.39

deps=$build/deps
prefix=$deps/prefix
stamp=$prefix/.built-sdl2-$sdl_version-png-$png_upstream

# ---- the private apt configuration, for apt-get source only ----------------
apt_dir=$deps/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
[ "$(id -u)" -eq 0 ] || apt_opts=("${apt_opts[@]:0:10}")  # as a user, no sandbox user to set

make_src_lists() {
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # One-line sources: each deb line again as deb-src, same address and suites.
  : >"$apt_dir/sources.list"
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$list" >>"$apt_dir/sources.list"
  done
  # deb822 sources: each stanza of type deb again with Types: deb-src.
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/parts/$(basename "$list")"
  done
  apt-get "${apt_opts[@]}" update -qq >"$deps/apt-update.log" 2>&1 ||
    { cat "$deps/apt-update.log" >&2; echo "windows-build: cannot read the deb-src lists" >&2; exit 1; }
}

# Downloads and unpacks source package $1 at the first of the versions $2...
# that the mirror serves, into deps/src/$1; prints the version taken.
fetch_source() {
  local package=$1 version
  shift
  mkdir -p "$deps/src"
  for version in "$@"; do
    rm -rf "$deps/src/$package.dl"
    mkdir -p "$deps/src/$package.dl"
    if (cd "$deps/src/$package.dl" &&
      apt-get "${apt_opts[@]}" source --download-only "$package=$version" >"$deps/fetch-$package.log" 2>&1); then
      rm -rf "$deps/src/$package"
      (cd "$deps/src/$package.dl" && dpkg-source -x ./*.dsc "$deps/src/$package" >"$deps/unpack-$package.log" 2>&1)
      echo "$version"
      return 0
    fi
  done
  cat "$deps/fetch-$package.log" >&2
  echo "windows-build: no source of $package at $* on this machine's mirrors" >&2
  exit 1
}

build_deps() {
  echo "windows-build: building SDL2 $sdl_version and libpng $png_upstream for Windows (once)" >&2
  make_src_lists
  fetch_source "$sdl_package" "$sdl_version" >/dev/null
  # Every Debian revision of the pinned libpng the mirror lists, newest first.
  mapfile -t png_versions < <(apt-cache "${apt_opts[@]}" showsrc "$png_package" 2>/dev/null |
    sed -n "s/^Version: \($png_upstream-.*\)/\1/p" | sort -rV | uniq)
  [ ${#png_versions[@]} -gt 0 ] || { echo "windows-build: no $png_package $png_upstream source listed" >&2; exit 1; }
  png_version=$(fetch_source "$png_package" "${png_versions[@]}")
  rm -rf "$prefix"
  mkdir -p "$prefix"
  local common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix")
  cmake -S "$deps/src/$sdl_package" -B "$deps/build-sdl2" "${common[@]}" -DSDL_TEST=OFF \
    -DSDL_STATIC=OFF >"$deps/sdl2.log" 2>&1 &&
    cmake --build "$deps/build-sdl2" -j"$jobs" >>"$deps/sdl2.log" 2>&1 &&
    cmake --install "$deps/build-sdl2" >>"$deps/sdl2.log" 2>&1 ||
    { tail -n 30 "$deps/sdl2.log" >&2; exit 1; }
  cmake -S "$deps/src/$png_package" -B "$deps/build-png" "${common[@]}" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include" \
    >"$deps/png.log" 2>&1 &&
    cmake --build "$deps/build-png" -j"$jobs" >>"$deps/png.log" 2>&1 &&
    cmake --install "$deps/build-png" >>"$deps/png.log" 2>&1 ||
    { tail -n 30 "$deps/png.log" >&2; exit 1; }
  cp "$deps/src/$sdl_package/LICENSE.txt" "$prefix/LICENSE-SDL2.txt"
  cp "$deps/src/$png_package/LICENSE" "$prefix/LICENSE-libpng.txt"
  echo "$png_version" >"$prefix/png-version"
  touch "$stamp"
}
[ -f "$stamp" ] || build_deps

# ---- the program ------------------------------------------------------------
program=$build/program
convert "$root/packaging/kinetra.png" -define icon:auto-resize=256,64,48,32,16 "$build/kinetra.ico"
cmake -S "$root" -B "$program" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DKINETRA_TESTS=OFF -DKINETRA_WERROR=ON -DKINETRA_WINDOWS_DEPS="$prefix" \
  -DKINETRA_WINDOWS_ICON="$build/kinetra.ico" \
  -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include" \
  >"$build/configure.log" 2>&1 || { tail -n 30 "$build/configure.log" >&2; exit 1; }
cmake --build "$program" -j"$jobs" --target kinetra kinetra-headless >"$build/build.log" 2>&1 ||
  { grep -E 'error|warning' "$build/build.log" | head -n 30 >&2; tail -n 10 "$build/build.log" >&2; exit 1; }
version=$(sed -n 's/.*KINETRA_VERSION "\(.*\)".*/\1/p' "$program/packaging/generated/kinetra_version.h")
window_exe=$(find "$program" -name kinetra.exe -path '*window*' | head -n 1)
runner_exe=$(find "$program" -name kinetra-headless.exe | head -n 1)

# ---- the portable folder and its zip ---------------------------------------
name=kinetra-$version-windows-x64
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage"
cp "$window_exe" "$runner_exe" "$prefix/bin/SDL2.dll" "$stage/"
"$triple-strip" "$stage/kinetra.exe" "$stage/kinetra-headless.exe"
"$triple-strip" --strip-unneeded "$stage/SDL2.dll"
cp -r "$root/data" "$stage/data"
# The licences as Windows' Notepad reads them, with CR LF line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf "$root/LICENSE" "$stage/LICENSE.txt"
crlf "$prefix/LICENSE-SDL2.txt" "$stage/LICENSE-SDL2.txt"
crlf "$prefix/LICENSE-libpng.txt" "$stage/LICENSE-libpng.txt"
crlf "/usr/share/doc/libz-mingw-w64-dev/copyright" "$stage/LICENSE-zlib.txt"
crlf "$root/data/FONTS-LICENSE.txt" "$stage/data/FONTS-LICENSE.txt"
sed "s/@VERSION@/$version/g; s/@SDL_VERSION@/$sdl_version/g; s/@PNG_VERSION@/$(cat "$prefix/png-version")/g" \
  "$root/packaging/windows/README-windows.txt.in" | sed 's/$/\r/' >"$stage/README.txt"
# Every DLL the programs import must be Windows' own or shipped beside them.
for exe in "$stage"/*.exe; do
  for dll in $("$triple-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p'); do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | user32.dll | gdi32.dll | shell32.dll | advapi32.dll | ole32.dll | \
        winmm.dll | imm32.dll | version.dll | setupapi.dll | oleaut32.dll) ;;
      *) [ -f "$stage/$dll" ] || { echo "windows-build: $(basename "$exe") needs $dll, not shipped" >&2; exit 1; } ;;
    esac
  done
done
find "$stage" -exec touch -h -d "@$epoch" {} +
rm -f "$build/$name.zip"
(cd "$build" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$name.zip")

# ---- the installer -----------------------------------------------------------
# The installer's file lists, beside the folder: what to install, and what the
# uninstaller removes (the same files, then their folders, deepest first).
winpath() { tr '/' '\\' <<<"$1"; }
{
  (cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
    rel=${dir#.}
    echo "  SetOutPath \"\$INSTDIR$(winpath "$rel")\""
    (cd "$stage/$dir" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
      echo "  File \"$stage$rel/${file#./}\""
    done
  done
} >"$stage.files.nsh"
{
  (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r file; do
    echo "  Delete \"\$INSTDIR\\$(winpath "${file#./}")\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
    echo "  RMDir \"\$INSTDIR\\$(winpath "${dir#./}")\""
  done
} >"$stage.uninstall.nsh"
size_kb=$(du -s -k --apparent-size "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/kinetra.ico" -DSIZE_KB="$size_kb" \
  -DOUTFILE="$build/$name-setup.exe" "$root/packaging/windows/installer.nsi" >"$build/nsis.log" ||
  { cat "$build/nsis.log" >&2; exit 1; }

echo "windows-build: $build/$name.zip ($(stat -c %s "$build/$name.zip") bytes)"
echo "windows-build: $build/$name-setup.exe ($(stat -c %s "$build/$name-setup.exe") bytes)"
