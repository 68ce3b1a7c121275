#!/usr/bin/env python3
"""Finds text that escaped the catalogue on the text screens of a tour.

    tests/i18n/escapes.py SNAPSHOT_DIR

With the pseudo-locale every message stands between brackets; a word of two
or more letters outside them is English the catalogue never saw. Prints each
screen's escapes and exits 1 when there are any.
"""

import glob
import os
import re
import sys


def escapes(text):
    found = []
    depth = 0
    word = ""
    for ch in text + "\n":
        if ch == "[":
            depth += 1
        elif ch == "]":
            depth = max(0, depth - 1)
        if depth == 0 and ch.isalpha():
            word += ch
            continue
        if len(word) >= 2:
            found.append(word)
        word = ""
    return found


def main():
    bad = 0
    for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.txt"))):
        with open(path, encoding="utf-8") as f:
            words = escapes(f.read())
        if words:
            bad += 1
            print(f"{os.path.basename(path)}: {' '.join(sorted(set(words)))}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
