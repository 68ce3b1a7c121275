#!/usr/bin/env bash
# Configures and builds the project into build/ (or $KINETRA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_BUILD_DIR:-$root/build}
bash "$root/scripts/ensure-packages.sh" cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev scdoc libx11-dev
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINETRA_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
