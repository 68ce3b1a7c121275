#!/usr/bin/env bash
# English stays exactly as it was before the texts went through a catalogue:
# a whole headless tour, and one with the predictions, leave the same
# snapshots and the same log as the recorded fingerprints
# (tests/i18n/record_english_tour.sh). The first runs with no locale at all,
# the second in a Spanish locale with --lang en, which overrides it.
#
#   tests/i18n/english_tour_test.sh RUNNER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() {  # NAME ENV-ASSIGNMENTS -- RUNNER-OPTIONS
  local name=$1 env=$2
  shift 2
  python3 "$root/tests/i18n/tour_keys.py" ${1:+$1} >"$work/keys"
  (cd "$root/data" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $env \
    "$runner" "$@" --keys "$work/keys" --snap-dir "$work/$name" --log "$work/$name.log")
  (cd "$work/$name" && sha256sum -- *) >"$work/$name.sha256"
  sha256sum <"$work/$name.log" | sed 's/-$/log/' >>"$work/$name.sha256"
  if ! diff "$root/tests/i18n/$name.sha256" "$work/$name.sha256" >"$work/$name.diff"; then
    echo "$name: these snapshots (or the log) differ from English as recorded:"
    grep '^>' "$work/$name.diff" | awk '{print "  " $3}' | head -20
    status=1
  else
    echo "$name: $(wc -l <"$work/$name.sha256") snapshots and the log as recorded"
  fi
}
check english_tour ""
check english_tour_predict "LANG=es_ES.UTF-8 LANGUAGE=es" --predict --lang en
exit $status
