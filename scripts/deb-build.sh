#!/usr/bin/env bash
# Builds the Debian package kinetra_<version>_<arch>.deb from a fresh build
# directory, with Debian's build flags, through CPack's DEB generator.
#
#   scripts/deb-build.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build-deb/ beside the sources (it is emptied first);
# the package is written there and its path printed on the last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-deb}
bash "$root/scripts/ensure-packages.sh" cmake make g++ pkg-config libsdl2-dev libpng-dev scdoc \
  dpkg-dev file
rm -rf "$build"
mkdir -p "$build"
build=$(cd "$build" && pwd)

# Debian's hardening and optimisation flags, as a package build uses them.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DKINETRA_TESTS=OFF -DKINETRA_WERROR=ON \
  >"$build/configure.log"
cmake --build "$build" -j"$(nproc)" >"$build/build.log" ||
  { tail -n 30 "$build/build.log" >&2; exit 1; }
# CPack reports its steps on stderr ("Generating dependency list"): into the log
# with the rest, shown only when it fails.
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
package=$(find "$build" -maxdepth 1 -name 'kinetra_*.deb' | head -n 1)
[ -n "$package" ] || { echo "deb-build: no package in $build" >&2; exit 1; }
echo "$package"
