#!/usr/bin/env bash
# Builds the tutorial for the browser and serves it on localhost:
#   ./scripts/web-serve.sh [PORT]     (default 8080), then open http://127.0.0.1:PORT/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_WEB_BUILD_DIR:-$root/build-web-wasm}
bash "$root/scripts/web-build.sh"
exec node "$root/tests/web/serve.mjs" "$build/site" "${1:-8080}"
