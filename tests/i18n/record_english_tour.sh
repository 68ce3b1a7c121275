#!/usr/bin/env bash
# Records the English tour's fingerprints: the sha256 of every snapshot and of
# the log of a whole headless tour, without and with the predictions.
#
#   tests/i18n/record_english_tour.sh BUILD_DIR [DATA_DIR]
#
# Run it with a build of the program before a change that must leave English
# as it is (the translation machinery), never to make a failing comparison pass
# after one: a change that mends an English text or picture records anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runner=$(cd "$1" && pwd)/hosts/headless/kinetra-headless
# The build's own data (its fonts and files), the source tree's by default.
data=$(cd "${2:-$root/data}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record() {  # NAME [OPTION]
  python3 "$root/tests/i18n/tour_keys.py" ${2:-} >"$work/keys"
  (cd "$data" && "$runner" ${2:-} --keys "$work/keys" --snap-dir "$work/$1" --log "$work/$1.log")
  (cd "$work/$1" && sha256sum -- *) >"$root/tests/i18n/$1.sha256"
  sha256sum <"$work/$1.log" | sed 's/-$/log/' >>"$root/tests/i18n/$1.sha256"
}
record english_tour
record english_tour_predict --predict
