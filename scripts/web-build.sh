#!/usr/bin/env bash
# Builds the tutorial for the browser: compiles the program and its web host
# with Emscripten into build-web-wasm/ (or $KINETRA_WEB_BUILD_DIR) and puts the
# page together in its site/ folder: index.html, the page's script and style,
# kinetra.js and kinetra.wasm (the data directory embedded at /data).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
bash "$root/scripts/ensure-packages.sh" cmake make emscripten node-acorn
# Debian's emscripten finds its JavaScript optimiser's parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Exceptions stay on: Halt unwinds the program to its entry point.
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DKINETRA_WERROR=ON -DKINETRA_WINDOW=OFF \
  -DKINETRA_TESTS=OFF -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
cmake --build "$build" -j"$(nproc)" --target kinetra_web
site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$root"/web/* "$site"/
cp "$build"/device/web/kinetra.js "$build"/device/web/kinetra.wasm "$site"/
echo "web: bundle in $site ($(du -cb "$site"/* | tail -1 | cut -f1) bytes)"
