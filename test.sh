#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${KINETRA_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The browser build in headless Chromium (skipped, and says so, without chromium).
bash "$root/scripts/web-test.sh"
