#!/usr/bin/env bash
# The headless runner in the student's language: --lang, and the locale
# variables as gettext reads them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), give
# the menu in Spanish; --lang en and an untranslated locale give it in
# English; --lang of a language without a catalogue says so and speaks
# English.
#
#   tests/i18n/runner_language_test.sh RUNNER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
menu() {  # NAME ENV... -- OPTIONS...: the menu's text screen
  local name=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  (cd "$root/data" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${env[@]}" \
    "$runner" "$@" --key-script "Space" --snap-dir "$work/$name" 2>"$work/$name.err" >/dev/null) || true
  cat "$work/$name/0002.txt"
}
expect() {  # NAME WANT ENV... -- OPTIONS...
  local name=$1 want=$2
  shift 2
  local text
  text=$(menu "$name" "$@")
  case $want in
    es) grep -q 'MENÚ  PRINCIPAL' <<<"$text" && grep -q 'Idioma: español (L)' <<<"$text" ;;
    en) grep -q 'MAIN  MENU' <<<"$text" && ! grep -q 'Idioma' <<<"$text" ;;
  esac || { echo "$name: the menu is not in '$want':"; echo "$text"; status=1; return; }
  echo "$name: $want"
}
expect lang-es es -- --lang es
expect lang-equals-es es -- --lang=es
expect lang-es_MX es -- --lang es_MX.UTF-8
expect LANG-es_ES es LANG=es_ES.UTF-8 --
expect LANG-es_MX es LANG=es_MX --
expect LC_MESSAGES es LANG=de_DE.UTF-8 LC_MESSAGES=es_AR.UTF-8 --
expect LC_ALL es LC_ALL=es_ES.UTF-8 LANG=en_US.UTF-8 --
expect LANGUAGE es LANG=en_GB.UTF-8 LANGUAGE=es:en --
expect LANGUAGE-in-C en LANG=C LANGUAGE=es --
expect lang-en-over-LANG en LANG=es_ES.UTF-8 -- --lang en
expect untranslated-locale en LANG=de_DE.UTF-8 --
expect no-locale en --
expect lang-xx en -- --lang xx
if ! grep -q "no catalogue for the language 'xx'" "$work/lang-xx.err"; then
  echo "lang-xx: no notice on standard error:"; cat "$work/lang-xx.err"; status=1
fi
# --help in the language of --lang or the locale, read from the data
# directory; in English exactly as without a catalogue.
help() { (cd "$root/data" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" --help); }
english=$(cd "$work" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$runner" --help)
for how in "--lang es" "LANG=es_ES.UTF-8"; do
  case $how in
    --*) text=$(help "$runner" $how) ;;
    *) text=$(help $how "$runner") ;;
  esac
  if ! grep -q '^Uso: kinetra-headless' <<<"$text" || ! grep -q 'Error de ejecución 106' <<<"$text"; then
    echo "help ($how): not in Spanish:"; echo "$text" | head -5; status=1
  else
    echo "help ($how): es"
  fi
done
if [ "$(help "$runner" --lang en)" != "$english" ] || ! grep -q '^Usage: kinetra-headless' <<<"$english"; then
  echo "help (--lang en): not the English help"; status=1
fi
# The bar after a wrong answer, translated: its buttons from column 2 of the
# last row (or the last two) one after another, two blanks apart, none over
# the keys' line and none off the screen.
(cd "$root/data" && "$runner" --lang es --key-script "Space Down Down Down Enter Space Enter" \
  --snap-dir "$work/bar" >/dev/null 2>&1) || true
bar=$(ls "$work/bar"/*.txt | tail -n 1)
python3 - "$bar" "$root/po/es.po" <<'PY' || status=1
import re, sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
po = open(sys.argv[2], encoding="utf-8").read()
labels = []
for english in ["Try Again", "Next Problem", "Correct Answer", "To Menu", "Last Problem", "Go To Problem #"]:
    m = re.search(r'msgctxt "problem page/button[^"]*"\nmsgid "' + re.escape(english) + r'"\nmsgstr "([^"]+)"', po)
    if not m:
        print(f"button bar: no Spanish for {english!r}"); sys.exit(1)
    labels.append(m.group(1))
last, keys = rows[24], rows[23]
two_rows = labels[0] not in last
line = (keys + last) if two_rows else last
column = 1
for label in labels:
    at = line.find(label, column if not two_rows else 0)
    if at < 0:
        print(f"button bar: {label!r} not on its row: {last!r}"); sys.exit(1)
if not two_rows:
    for label in labels:
        if label in keys:
            print(f"button bar: {label!r} stands on the keys' row: {keys!r}"); sys.exit(1)
    if not last.startswith(" " + labels[0]):
        print(f"button bar: the first button is not at column 2: {last!r}"); sys.exit(1)
    expected = " " + "  ".join(labels)
    if not last.startswith(expected):
        print(f"button bar: not one after another, two blanks apart: {last!r}"); sys.exit(1)
print("button bar: es, " + ("two rows" if two_rows else "one row") + ": " + last.strip())
PY
exit $status
