#!/usr/bin/env bash
# The SCORM 1.2 package's end-to-end test: builds the package
# (scripts/scorm-package.sh, into build-web-wasm/ or $KINETRA_WEB_BUILD_DIR)
# and runs tests/web/scorm/scorm.mjs in headless Chromium on a small platform
# with three SCORM 1.2 run-times (scorm-again and simplify-scorm from npm, and
# the test's own strict one), and xmllint on the manifest. Skipped, and says so, when chromium is
# not installed. KINETRA_SCORM_SHOT=FILE.png keeps a picture of the platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
if ! command -v chromium >/dev/null 2>&1; then
  echo "scorm: end-to-end test SKIPPED: chromium is not installed (apt-get install chromium)"
  exit 0
fi
bash "$root/scripts/scorm-package.sh"
bash "$root/scripts/ensure-packages.sh" unzip zip libxml2-utils
command -v npm >/dev/null 2>&1 || bash "$root/scripts/ensure-packages.sh" npm
# playwright-core from the browser test's modules, scorm-again from the package test's own.
for dir in "$root/tests/web" "$root/tests/web/scorm"; do
  name=$([ "$dir" = "$root/tests/web" ] && echo playwright-core || echo scorm-again)
  if [ ! -d "$dir/node_modules/$name" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --silent)
  fi
done
cd "$root/tests/web/scorm"
KINETRA_SCORM_PACKAGE="$build/kinetra-scorm12.zip" node scorm.mjs
