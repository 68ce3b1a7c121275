#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${KINETRA_BUILD_DIR:-$root/build}
# Everything the steps below use, so that a newcomer's first run is CI's run
# and no row is skipped for want of a package: python3 reads ctest's report;
# Xvfb, xauth, xdotool and xprop (x11-utils) drive the window rows; clang's
# sanitizer runtime builds the ThreadSanitizer row; Chromium plays the browser
# build. The later scripts install their own tools as well.
bash "$root/scripts/ensure-packages.sh" python3 chromium xvfb xauth xdotool x11-utils \
  libx11-dev clang libclang-rt-14-dev
bash "$root/scripts/build.sh"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --output-junit ctest-junit.xml || status=$?
# ctest says only "Skipped"; say why.
python3 "$root/scripts/skipped-reasons.py" "$build/ctest-junit.xml"
[ "$status" -eq 0 ] || exit "$status"
# The browser build in headless Chromium (skipped, and says so, without chromium).
bash "$root/scripts/web-test.sh"
# The SCORM 1.2 package on a learning platform's run-time, in headless Chromium.
bash "$root/scripts/scorm-test.sh"
# The Debian package: lintian, AppStream, the desktop entry, and the installed
# program run from a scratch root.
bash "$root/scripts/deb-test.sh"
# The Windows build (MinGW-w64) under wine64: the runner's tour against Linux's,
# the window program on Xvfb, the installer (skipped, and says so, without wine64).
bash "$root/scripts/windows-test.sh"
