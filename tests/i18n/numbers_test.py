#!/usr/bin/env python3
"""Numbers follow the language: a catalogue of a language that writes a
decimal comma (Spanish: 9,8 m/s², 0,58) has no decimal point between digits
in its translations; units stay SI.

    tests/i18n/numbers_test.py PO_DIR
"""

import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pseudo_locale  # noqa: E402  (the PO reader)

# The languages that write a decimal comma.
COMMA = {"es", "fr", "de", "it", "pt", "pt_BR", "ca", "gl", "eu", "ru", "uk"}
# Not decimals: the program's version.
NOT_DECIMALS = {"title screen/version"}


def translations(po):
    with open(po, encoding="utf-8") as f:
        text = f.read()
    for block in text.split("\n\n"):
        found = pseudo_locale.entries(block + "\n")
        m = re.search(r'^msgstr "(.*)"', block, re.M)
        if not found or not m:
            continue
        strs = re.findall(r'^(?:msgstr )?"(.*)"$', block[m.start():], re.M)
        yield found[0], pseudo_locale.unquote("".join(strs))


def main():
    bad = 0
    for po in sorted(glob.glob(os.path.join(sys.argv[1], "*.po"))):
        code = os.path.splitext(os.path.basename(po))[0]
        if code not in COMMA:
            continue
        for (context, msgid), text in translations(po):
            if context in NOT_DECIMALS or "#, fuzzy" in text:
                continue
            for m in re.finditer(r"\d\.\d", text):
                print(f"{os.path.basename(po)}: {context}: a decimal point in "
                      f"'{text[max(0, m.start() - 20):m.end() + 20]}'")
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
