#!/usr/bin/env bash
# Builds the window program with ThreadSanitizer (Debian's clang) in a build
# directory of its own and runs the window rows whose end involves more than
# one thread under Xvfb: signals to end, a stopped X server, a killed X
# server. Fails on any report. Exit code 77 (skipped) when clang cannot build
# and run a program with ThreadSanitizer here, or Xvfb or xdotool is missing.
#
#   scripts/tsan-window.sh [--build-dir DIR]
#     --build-dir DIR  the ThreadSanitizer build (default build-tsan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-tsan
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build=$2; shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR]" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
mkdir -p "$build"
probe=$build/tsan-probe
if ! command -v clang++ >/dev/null ||
   ! echo 'int main() { return 0; }' | clang++ -x c++ -fsanitize=thread - -o "$probe" 2>/dev/null ||
   ! "$probe" 2>/dev/null; then
  echo "clang's ThreadSanitizer runtime is not available here: skipped"
  exit 77
fi

flags="-O1 -g -fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKINETRA_WERROR=ON -DKINETRA_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" -j2 --target kinetra >"$build/tsan-build.log" 2>&1 ||
  { tail -n 30 "$build/tsan-build.log" >&2; echo "ThreadSanitizer build failed" >&2; exit 1; }

export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1"
status=0
for row in signals frozen-display display-lost; do
  bash "$root/tests/reliability/window_rows.sh" "$row" "$build/device/window/kinetra" "$root/data" ||
    status=1
done
[ "$status" -eq 0 ] && echo "ThreadSanitizer window rows clean"
exit "$status"
