#!/usr/bin/env bash
# Builds the monkey driver and the headless runner and throws seeded random
# key scripts at the program (see tests/reliability/monkey.cpp).
#
#   scripts/monkey.sh [--runner PATH] [--runs N] [--keys K] [--seed S] [--timeout-ms T]
#                     [--predict on|off]
#     defaults: the runner of build/ (or $KINETRA_BUILD_DIR), 200 runs of 300 keys from seed 1
#   e.g. the sanitizer build's runner, after scripts/sanitizer-tour.sh:
#     scripts/monkey.sh --runner build-sanitizer/hosts/headless/kinetra-headless
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_BUILD_DIR:-$root/build}
runner=$build/hosts/headless/kinetra-headless
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --runner) runner=$2; shift 2 ;;
    --runs | --keys | --seed | --timeout-ms | --predict) args+=("$1" "$2"); shift 2 ;;
    *) echo "usage: $0 [--runner PATH] [--runs N] [--keys K] [--seed S] [--timeout-ms T] [--predict on|off]" >&2; exit 2 ;;
  esac
done
cmake -S "$root" -B "$build" -DKINETRA_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target kinetra_monkey kinetra-headless >/dev/null
"$build/tests/reliability/kinetra_monkey" --runner "$runner" --data "$root/data" \
  --runs 200 --keys 300 --seed 1 "${args[@]}"
