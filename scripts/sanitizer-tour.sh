#!/usr/bin/env bash
# Builds the headless runner with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build directory of its own and takes it on a full tour: the title, every
# introduction page, every lesson of both chapters forward and back, every
# problem answered right and wrong with every button, the explanations, the
# problem-number prompt with garbage, Quit. Fails on any sanitizer report, an
# exit code other than 0, a key the program did not take, a screen-image
# buffer still taken at CloseGraph, or a screen the tour should have shown
# and did not.
#
#   scripts/sanitizer-tour.sh [--build-dir DIR] [--runner PATH] [--keys-only]
#     --build-dir DIR  the sanitizer build (default build-sanitizer)
#     --runner PATH    tour this runner instead of building one
#     --keys-only      print the tour's key script and stop
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KINETRA_SANITIZER_BUILD_DIR:-$root/build-sanitizer}
data=$root/data
runner=""
keys_only=false
while [ $# -gt 0 ]; do
  case $1 in
    --build-dir) build=$2; shift 2 ;;
    --runner) runner=$2; shift 2 ;;
    --keys-only) keys_only=true; shift ;;
    *) echo "usage: $0 [--build-dir DIR] [--runner PATH] [--keys-only]" >&2; exit 2 ;;
  esac
done

# ---- the tour's keys --------------------------------------------------------

keys=()
k() { keys+=("$@"); }
rights() { local i; for ((i = 1; i < $1; i++)); do k Right; done; }
answer() { rights "$1"; k Enter; }  # the selector starts on A
button() { rights "$1"; k Enter; }  # the bar starts on "Try Again"
# The answer key of problem n, from the first line of its file.
key_of() {
  local letter
  letter=$(printf "\\$(printf '%03o' $((64 + $1)))")
  head -n 1 "$data/text2$letter.tex" | tr -d '\r' | awk '{print $3}'
}
wrong_of() { echo $(( $1 % 4 + 1 )); }
# Back into the problem set from the main menu (item 4 still selected).
reenter_problems() { k Enter Esc; g; }  # Esc: any key leaves the overview page

graphics=0  # the graphics pages the tour shows: each ends in one CloseGraph
g() { graphics=$((graphics + 1)); }

# A lesson's text page goes on to its graphics page with PgDn; keys pressed
# during the animation are thrown away. Page 1 of chapter 1 has no graphics
# page: its PgUp and PgDn turn the page.
lesson_forward() {  # page, first page has graphics (yes/no)
  if [ "$1" -eq 1 ] && [ "$2" = no ]; then k PgDn; return; fi
  k PgDn early:PgDn early:Up; k PgDn; g
}
chapter_forward_and_back() {  # first page has graphics (yes/no)
  local page
  k Enter Space; g                     # the title page: any key
  for page in 1 2 3 4 5 6; do lesson_forward "$page" "$1"; done  # past page 6: the menu
  k Enter Space; g
  for page in 1 2 3 4 5; do lesson_forward "$page" "$1"; done
  k PgDn PgUp; g                       # page 6, back from its graphics page
  for page in 5 4 3 2; do k PgDn PgUp; g; done
  if [ "$1" = no ]; then k PgUp; else k PgDn PgUp; g; fi  # page 1, out at the front
}

tour_keys() {
  k Space; g                               # the title screen
  k Enter x PgDn Home PgDn PgUp PgUp PgUp  # introduction 1 2 3 2 1, out at the front
  k Enter PgDn PgDn PgDn                   # and out past page 3
  k Down; chapter_forward_and_back no
  k Down; chapter_forward_and_back yes
  k Down; reenter_problems
  local n right wrong
  for n in $(seq 1 16); do
    right=$(key_of "$n")
    wrong=$(wrong_of "$right")
    answer "$wrong"; k Up Esc a; button 1         # Try Again (other keys change nothing)
    answer "$wrong"; button 6                     # Go To Problem #, garbage first
    k type:7x Enter type:99999 Enter Enter Space Space Enter type:- Enter "type:$n" Enter
    answer "$wrong"; button 3                     # Correct Answer: the explanation
    if [ "$n" -gt 1 ]; then
      k PgUp                                      # back to n - 1: right, its explanation
      answer "$(key_of $((n - 1)))"; k Enter Space
    else
      k PgUp; reenter_problems                    # before problem 1: the menu
    fi
    answer "$wrong"; button 5                     # Last Problem
    if [ "$n" -gt 1 ]; then
      answer "$(wrong_of "$(key_of $((n - 1)))")"; button 2  # and Next Problem back
    else
      reenter_problems
    fi
    answer "$wrong"; button 4                     # To Menu
    reenter_problems                              # problem 1 again
    if [ "$n" -gt 1 ]; then answer "$(wrong_of "$(key_of 1)")"; button 6; k "type:$n" Enter; fi
    answer "$wrong"; button 2                     # Next Problem
    if [ "$n" -lt 16 ]; then
      answer "$(wrong_of "$(key_of $((n + 1)))")"; button 5  # and Last Problem back
    else
      reenter_problems; answer "$(wrong_of "$(key_of 1)")"; button 6; k type:16 Enter
    fi
    answer "$right"; k Space                      # right, then the next problem
  done                                            # past 16: the menu
  local first
  first=$(key_of 1)
  reenter_problems; answer "$first"; k Home                  # Home after a right answer
  reenter_problems; answer "$first"; k Enter Home            # Home at the explanation
  reenter_problems; answer "$(wrong_of "$first")"; button 6; k type:-5 Enter
  reenter_problems; answer "$(wrong_of "$first")"; button 6; k type:17 Enter
  k Down Enter                                                # Quit
}
tour_keys
if $keys_only; then printf '%s\n' "${keys[@]}"; exit 0; fi

# ---- the sanitizer build ----------------------------------------------------

if [ -z "$runner" ]; then
  flags="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKINETRA_WERROR=ON -DKINETRA_TESTS=OFF -DKINETRA_WINDOW=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build "$build" -j2 --target kinetra-headless >"$build/tour-build.log" 2>&1 ||
    { tail -n 30 "$build/tour-build.log" >&2; echo "sanitizer tour: build failed" >&2; exit 1; }
  runner=$build/hosts/headless/kinetra-headless
fi

# ---- the tour ---------------------------------------------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-tour.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${keys[@]}" >"$work/keys"
start=$(date +%s.%N)
set +e
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$runner" --data "$data" --keys "$work/keys" --log "$work/log" --snap-dir "$work/snaps" \
  2>"$work/stderr"
code=$?
set -e
end=$(date +%s.%N)

failures=()
fail() { failures+=("$1"); }
[ "$code" -eq 0 ] || fail "exit code $code (expected 0 after Quit)"
if [ -s "$work/stderr" ]; then
  fail "the runner wrote to stderr:"
  failures+=("$(head -n 40 "$work/stderr")")
fi
script_keys=$(grep -c -v '^early:' "$work/keys" | tr -d ' ')
# type:TEXT is one token but one key per character.
typed_extra=$(grep '^type:' "$work/keys" | awk '{ n += length($0) - 6 } END { print n + 0 }')
expected_keys=$((script_keys + typed_extra))
taken=$(grep -c '"ev":"key"' "$work/log" || true)
[ "$taken" -eq "$expected_keys" ] || fail "the program took $taken keys of the $expected_keys in the tour"
held=$(grep '"ev":"closegraph"' "$work/log" | grep -vc '"images":0' || true)
[ "$held" -eq 0 ] || fail "$held CloseGraph calls with screen-image buffers still taken"
graphics_pages=$(grep -c '"ev":"closegraph"' "$work/log" || true)
[ "$graphics_pages" -eq "$graphics" ] ||
  fail "$graphics_pages graphics pages shown of the $graphics in the tour"
shown() { grep -l -F -- "$1" "$work"/snaps/*.txt 2>/dev/null | wc -l; }
shown_re() { grep -l -E -- "$1" "$work"/snaps/*.txt 2>/dev/null | wc -l; }
for marker in "INTRODUCTION" "MAIN  MENU" "CONGRATULATIONS, your answer is correct" \
              "Sorry, your answer is incorrect." "The Explanation Is:" \
              "Please input the problem number:"; do
  [ "$(shown "$marker")" -gt 0 ] || fail "no screen showed \"$marker\""
done
for n in $(seq 1 16); do
  [ "$(shown_re "Problem  $n([^0-9]|$)")" -gt 0 ] || fail "problem $n was never shown"
done
waits=$(grep -c '"ev":"wait"' "$work/log" || true)
virtual_ms=$(tail -n 1 "$work/log" | sed -n 's/^{"t":\([0-9]*\).*/\1/p')

if [ ${#failures[@]} -gt 0 ]; then
  echo "sanitizer tour FAILED:" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
printf 'sanitizer tour clean: %d keys (%d tokens), %d waits, %d graphics pages, %s s virtual, %.1f s wall\n' \
  "$expected_keys" "${#keys[@]}" "$waits" "$graphics_pages" "$((virtual_ms / 1000))" \
  "$(echo "$end - $start" | bc)"
