#!/usr/bin/env bash
# Builds the tutorial and starts it in a window, in the data directory.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
bash "$root/scripts/build.sh"
cd "$root/data"
exec "${KINETRA_BUILD_DIR:-$root/build}/hosts/window/kinetra"
