#!/usr/bin/env bash
# Builds the tutorial for the browser: compiles the program and its web host
# with Emscripten into build-web-wasm/ (or $KINETRA_WEB_BUILD_DIR) and puts the
# page together in its site/ folder: index.html, the page's script and style,
# kinetra.js and kinetra.wasm (the data files of hosts/web/packed_files.txt
# embedded at /data), the web application's manifest, icon and service worker
# (the offline copy), and the message catalogues beside them (locale-CODE.mo,
# languages.json). Fails when the wasm or the site grows past its budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
bash "$root/scripts/ensure-packages.sh" cmake make emscripten node-acorn imagemagick
# Debian's emscripten finds its JavaScript optimiser's parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Exceptions stay on: Halt unwinds the program to its entry point.
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DKINETRA_WERROR=ON -DKINETRA_WINDOW=OFF \
  -DKINETRA_TESTS=OFF -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
cmake --build "$build" -j"${KINETRA_JOBS:-8}" --target kinetra_web
# iostream and its locale machinery were once 40 % of the wasm, for two lines of
# an error message: the browser build writes with stdio, and stays that way.
# kinetra.js.symbols names every function in kinetra.wasm.
[ -s "$build"/hosts/web/kinetra.js.symbols ] ||
  { echo "web: no symbol map beside kinetra.wasm to check it for iostream" >&2; exit 1; }
if iostream=$(grep -E 'basic_ostream|basic_istream|basic_streambuf|ios_base' \
  "$build"/hosts/web/kinetra.js.symbols); then
  echo "web: iostream is linked into kinetra.wasm ($(echo "$iostream" | wc -l) functions, e.g." \
    "$(echo "$iostream" | head -1 | cut -d: -f2-)); write with stdio instead" >&2
  exit 1
fi
site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$root"/web/* "$site"/
cp "$build"/hosts/web/kinetra.js "$build"/hosts/web/kinetra.wasm "$site"/
cp "$root"/packaging/kinetra.png "$site"/
# The catalogues, fetched by the page for the language chosen, and the list of
# the languages with their own names (the pseudo-locale of the tests left out).
python3 "$root/tools/web_languages.py" "$root/po" "$root/data/locale" "$site"
# The fonts' licence goes with the fonts packed in kinetra.wasm.
cp "$root"/data/FONTS-LICENSE.txt "$site"/
# The application's icons at the sizes an installed web application asks for,
# and one with room around it for a platform's mask (the inner 80 % is kept).
# In 256 colours, undithered: only the anti-aliased edges lose a shade (about
# 50 dB against the full-colour picture), at 40 % of the bytes.
icon() {  # output convert-arguments...
  local out=$1
  shift
  convert "$root"/packaging/kinetra.png "$@" +dither -colors 256 -strip \
    -define png:compression-level=9 PNG8:"$site/$out"
}
icon kinetra.png
icon kinetra-192.png -filter point -resize 192x192
icon kinetra-512.png -filter point -resize 512x512
icon kinetra-maskable.png -filter point -resize 384x384 -background black -gravity center \
  -extent 512x512
# The offline copy is kept by version: the build's version is its files' digest.
# The page asks for its files as NAME?v=VERSION, and the service worker caches
# exactly those.
version=$(cd "$site" && cat $(ls | LC_ALL=C sort) | sha256sum | cut -c1-16)
sed -i -E "s/(src|href)=\"([A-Za-z0-9_.-]+\.(js|css|webmanifest|png))\"/\1=\"\2?v=$version\"/g; s/@KINETRA_VERSION@/$version/g" \
  "$site"/index.html
files=$(cd "$site" && ls | LC_ALL=C sort | grep -v -x -e index.html -e sw.js |
  sed "s/.*/'&?v=$version'/" | paste -sd, -)
sed -i "s|@KINETRA_VERSION@|$version|g; s|/\* @KINETRA_FILES@ \*/|'kinetra.png',$files|" "$site"/sw.js
echo "web: bundle in $site ($(du -cb "$site"/* | tail -1 | cut -f1) bytes)"
# The budget: the whole site as a server sends it (each file gzip -9 on its
# own), every file of the site counted, a language's catalogue as well. The
# goal is kinetra.wasm within 400 KB and the site within 200 KB; with the
# picture settings, the catalogue and the readers' texts the build stands at
# about 700 KB and 320 KB (docs/performance.md), so the budget holds it there
# until it is brought down, and fails on any further growth.
wasm_budget=${KINETRA_WASM_BUDGET:-720000} site_budget=${KINETRA_SITE_BUDGET:-370000}
wasm_bytes=$(stat -c %s "$site"/kinetra.wasm)
site_gz=0
for f in "$site"/*; do site_gz=$((site_gz + $(gzip -9c "$f" | wc -c))); done
echo "web: kinetra.wasm $wasm_bytes bytes (budget $wasm_budget), site $site_gz bytes gzipped (budget $site_budget)"
if [ "$wasm_bytes" -gt "$wasm_budget" ] || [ "$site_gz" -gt "$site_budget" ]; then
  echo "web: over budget: find what grew (kinetra.js.symbols names the functions) before raising it" >&2
  exit 1
fi
