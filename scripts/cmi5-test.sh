#!/usr/bin/env bash
# The cmi5 package's end-to-end test: builds the package
# (scripts/cmi5-package.sh, into build-web-wasm/ or $KINETRA_WEB_BUILD_DIR)
# and runs tests/web/cmi5/cmi5.mjs in headless Chromium against a stand-in
# for a cmi5 platform and its learning record store, every statement checked
# by @learninglocker/xapi-validation. Skipped, and says so, when chromium is
# not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
if ! command -v chromium >/dev/null 2>&1; then
  echo "cmi5: end-to-end test SKIPPED: chromium is not installed (apt-get install chromium)"
  exit 0
fi
bash "$root/scripts/cmi5-package.sh"
bash "$root/scripts/ensure-packages.sh" unzip libxml2-utils
command -v npm >/dev/null 2>&1 || bash "$root/scripts/ensure-packages.sh" npm
# playwright-core from the browser test's modules, the validator from the package test's own.
for dir in "$root/tests/web" "$root/tests/web/cmi5"; do
  name=$([ "$dir" = "$root/tests/web" ] && echo playwright-core || echo @learninglocker/xapi-validation)
  if [ ! -d "$dir/node_modules/$name" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --silent)
  fi
done
cd "$root/tests/web/cmi5"
KINETRA_CMI5_PACKAGE="$build/kinetra-cmi5.zip" node cmi5.mjs
