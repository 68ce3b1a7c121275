#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# with clang and runs each for SECONDS (default 120), from the committed seed
# corpus in fuzz/corpus/<target>. New inputs go to a working corpus in the
# build directory; crashes are written there too and fail the script.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   KINETRA_FUZZ_BUILD_DIR=dir   the build directory (default build-fuzz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-120}
shift || true
all=(fuzz_text_file fuzz_whole_number fuzz_problem_file fuzz_introduction fuzz_line_input
     fuzz_key_script fuzz_font_file fuzz_feedback_file fuzz_prediction_file fuzz_driver_file)
targets=("${@:-${all[@]}}")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# libFuzzer and the sanitizer runtimes come with Debian's clang.
bash "$root/scripts/ensure-packages.sh" clang libclang-rt-14-dev
cc=clang cxx=clang++
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

status=0
summary=()
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  log="$build/$target.log"
  max_len=8192
  [ "$target" = fuzz_font_file ] && max_len=16384  # the gothic font is 11 kB
  echo "== $target: ${seconds}s"
  if "$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "$root/fuzz/corpus/$target" \
       >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log and $artifacts)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  summary+=("$target: ${runs:-?} executions in ${seconds}s, ${cov:-cov: ?}, $result")
done
echo
printf '%s\n' "${summary[@]}"
exit $status
