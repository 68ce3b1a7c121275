#!/usr/bin/env bash
# Builds the tutorial for the browser: compiles the program and its web host
# with Emscripten into build-web-wasm/ (or $KINETRA_WEB_BUILD_DIR) and puts the
# page together in its site/ folder: index.html, the page's script and style,
# kinetra.js, kinetra.wasm and kinetra.data (the data files of
# hosts/web/packed_files.txt, which kinetra.js fetches and puts at /data before
# the program starts), the web application's manifest, icon and service worker
# (the offline copy), and the message catalogues beside them (locale-CODE.mo,
# languages.json). Fails when the wasm or the site grows past its budget.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
bash "$root/scripts/ensure-packages.sh" cmake make emscripten node-acorn imagemagick
# Debian's emscripten finds its JavaScript optimiser's parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Without C++ exceptions (KINETRA_EXCEPTIONS is off in a browser build): Halt
# ends the program by a longjmp to its entry point instead.
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DKINETRA_WERROR=ON -DKINETRA_WINDOW=OFF \
  -DKINETRA_TESTS=OFF -DCMAKE_CXX_FLAGS= >/dev/null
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
# Asyncify instruments only the functions of hosts/web/asyncify_only.txt: every
# function that can reach a sleep (emscripten_sleep, the key wait) by the wasm's
# call graph, an indirect call reaching every function of its type in the table.
# A function left out would fail at its first Delay in the browser; one listed
# that cannot sleep only costs bytes. The list is the call graph's, not
# anyone's to keep: when the code has changed it, the build makes it again
# from the wasm just built and links once more (commit the new list to spare
# that second link), and fails only if that does not settle it.
asyncify_check() {
  python3 "$root/tools/asyncify_list.py" "$build"/hosts/web/kinetra.wasm \
    "$build"/hosts/web/kinetra.js.symbols "$@"
}
for round in 1 2 3 4; do
  if asyncify_check --check --write "$build"/asyncify_only.txt >/dev/null 2>&1 &&
    cmp -s "$build"/asyncify_only.txt "$root"/hosts/web/asyncify_only.txt; then
    break
  fi
  if [ "$round" -eq 4 ]; then
    asyncify_check --check || true
    echo "web: the Asyncify list does not settle: see tools/asyncify_list.py" >&2
    exit 1
  fi
  echo "web: the code changed which functions can reach a sleep: hosts/web/asyncify_only.txt made again, linking again"
  asyncify_check --write "$root"/hosts/web/asyncify_only.txt
  cmake --build "$build" -j"${KINETRA_JOBS:-8}" --target kinetra_web
done
site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp "$root"/web/* "$site"/
cp "$build"/hosts/web/kinetra.js "$build"/hosts/web/kinetra.wasm "$build"/hosts/web/kinetra.data "$site"/
cp "$root"/packaging/kinetra.png "$site"/
# The catalogues, fetched by the page for the language chosen, and the list of
# the languages with their own names (the pseudo-locale of the tests left out).
python3 "$root/tools/web_languages.py" "$root/po" "$root/data/locale" "$site"
# The fonts' licence goes with the fonts packed in kinetra.data.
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
# goal is kinetra.wasm within 400 KB and the site within 200 KB; the wasm
# stands at about 344 KB and the site, with the Spanish catalogue, at 318 KB
# (docs/performance.md), so the budget holds both a little above that and
# fails on any growth.
wasm_budget=${KINETRA_WASM_BUDGET:-350000} site_budget=${KINETRA_SITE_BUDGET:-322000}
wasm_bytes=$(stat -c %s "$site"/kinetra.wasm)
site_gz=0
for f in "$site"/*; do site_gz=$((site_gz + $(gzip -9c "$f" | wc -c))); done
echo "web: kinetra.wasm $wasm_bytes bytes (budget $wasm_budget), site $site_gz bytes gzipped (budget $site_budget)"
if [ "$wasm_bytes" -gt "$wasm_budget" ] || [ "$site_gz" -gt "$site_budget" ]; then
  echo "web: over budget: find what grew (kinetra.js.symbols names the functions) before raising it" >&2
  exit 1
fi
# The README quotes these sizes: they must stay what a build gives (within
# 3 %), so that a reader is not told of a bundle that no longer is.
bundle_bytes=$(du -cb "$site"/* | tail -1 | cut -f1)
python3 - "$root/README.md" "$bundle_bytes" "$site_gz" "$wasm_bytes" <<'PY'
import re, sys
readme = open(sys.argv[1], encoding="utf-8").read()
row = next((l for l in readme.splitlines() if l.startswith("| bundle, before compression |")), None)
if row is None:
    sys.exit("web: README.md has no bundle row")
quoted = [int(n.replace(" ", "")) for n in re.findall(r"\((\d{1,3}(?: \d{3})+) bytes", row)]
wasm = re.search(r"`kinetra.wasm` (\d{1,3}(?: \d{3})+) bytes", row)
if len(quoted) < 2 or not wasm:
    sys.exit("web: README.md's bundle row quotes no bundle, gzipped or wasm bytes")
for what, said, built in (("bundle", quoted[0], int(sys.argv[2])), ("gzipped site", quoted[1], int(sys.argv[3])),
                          ("kinetra.wasm", int(wasm.group(1).replace(" ", "")), int(sys.argv[4]))):
    if abs(said - built) > 0.03 * built:
        sys.exit(f"web: README.md says the {what} is {said} bytes, the build gives {built}: update the README")
print("web: the README's sizes are the build's (within 3 %)")
PY
