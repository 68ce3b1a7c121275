#!/usr/bin/env bash
# The browser build's end-to-end test: builds the bundle and runs it in headless
# Chromium (tests/web/e2e.mjs). Skipped, and says so, when chromium is not
# installed; the screens are held against the headless runner in
# $KINETRA_BUILD_DIR (default build/) when it is built there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_BUILD_DIR:-$root/build}
if ! command -v chromium >/dev/null 2>&1; then
  echo "web: end-to-end test SKIPPED: chromium is not installed (apt-get install chromium)"
  exit 0
fi
bash "$root/scripts/web-build.sh"
command -v npm >/dev/null 2>&1 || bash "$root/scripts/ensure-packages.sh" npm
cd "$root/tests/web"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --silent
fi
KINETRA_HEADLESS=${KINETRA_HEADLESS:-$build/hosts/headless/kinetra-headless} node e2e.mjs
# The page in the student's language: ?lang=, the selector, the platform, the browser.
node language.mjs
