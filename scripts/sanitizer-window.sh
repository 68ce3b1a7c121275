#!/usr/bin/env bash
# Builds the window program with a sanitizer (Debian's clang) in a build
# directory of its own and runs the window rows whose end involves more than
# one thread under Xvfb: signals to end, a stopped X server, a killed X
# server. Fails on any report. Exit code 77 (skipped) when clang cannot build
# and run a program with that sanitizer here, or Xvfb or xdotool is missing.
#
#   scripts/sanitizer-window.sh [--sanitizer thread|address] [--build-dir DIR]
#     --sanitizer thread   ThreadSanitizer (the default)
#     --sanitizer address  AddressSanitizer and UndefinedBehaviorSanitizer
#     --build-dir DIR      the sanitizer build (default build-tsan or build-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitizer=thread
build=""
while [ $# -gt 0 ]; do
  case $1 in
    --sanitizer) sanitizer=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    *) echo "usage: $0 [--sanitizer thread|address] [--build-dir DIR]" >&2; exit 2 ;;
  esac
done
case $sanitizer in
  thread) fsanitize=thread name=ThreadSanitizer short=tsan ;;
  address) fsanitize=address,undefined name=AddressSanitizer short=asan ;;
  *) echo "$0: --sanitizer takes thread or address, not '$sanitizer'" >&2; exit 2 ;;
esac
[ -n "$build" ] || build=$root/build-$short

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
mkdir -p "$build"
probe=$build/$short-probe
if ! command -v clang++ >/dev/null ||
   ! echo 'int main() { return 0; }' | clang++ -x c++ -fsanitize=$fsanitize - -o "$probe" 2>/dev/null ||
   ! "$probe" 2>/dev/null; then
  echo "clang's $name runtime is not available here: skipped"
  exit 77
fi

flags="-O1 -g -fsanitize=$fsanitize -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKINETRA_WERROR=ON -DKINETRA_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$fsanitize" >/dev/null
cmake --build "$build" -j2 --target kinetra >"$build/$short-build.log" 2>&1 ||
  { tail -n 30 "$build/$short-build.log" >&2; echo "$name build failed" >&2; exit 1; }

export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1"
# The program's own memory only: SDL and the X libraries keep theirs to the end.
export ASAN_OPTIONS="detect_leaks=0"
status=0
for row in signals frozen-display display-lost; do
  bash "$root/tests/reliability/window_rows.sh" "$row" "$build/hosts/window/kinetra" "$root/data" ||
    status=1
done
[ "$status" -eq 0 ] && echo "$name window rows clean"
exit "$status"
