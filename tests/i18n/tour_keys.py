#!/usr/bin/env python3
"""Prints the key script of a whole tour: every screen a student can meet.

    tests/i18n/tour_keys.py [--predict]

The title, the menu with each item highlighted, the introduction, every page of
both chapters (with --predict: each prediction answered, a right one and a
wrong one by turns, and its result line on the finished picture), every
problem answered wrongly with each button of the bar highlighted and its
explanation, a right answer with its explanation, the number prompt, Quit.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def right_answer(path):
    with open(path, encoding="utf-8") as f:
        return int(f.readline().split()[2])


def main():
    predict = "--predict" in sys.argv[1:]
    keys = ["Space", "Down", "Down", "Down", "Down", "Down"]  # each menu item highlighted
    keys += ["Enter", "PgDn", "PgDn", "PgDn"]  # the introduction
    # Each chapter: its title page, lesson 1 of chapter 1 (one page), every
    # other lesson's text page and picture.
    for chapter in (1, 2):
        keys += ["Down", "Enter", "Space"]
        for lesson in range(1, 7):
            has_picture = not (chapter == 1 and lesson == 1)
            if chapter == 1 and lesson == 1:
                keys.append("PgDn")
                continue
            keys.append("PgDn")  # the text page (any key or a page key)
            if predict and has_picture:
                k = right_answer(os.path.join(ROOT, "chapter", "content",
                                              f"predict{chapter}{lesson}.txt"))
                choice = k if lesson % 2 == 0 else k % 4 + 1
                keys += ["Right"] * (choice - 1) + ["Enter"]
            keys.append("PgDn")  # the picture
    keys += ["Down", "Enter", "Space"]
    k1 = right_answer(os.path.join(ROOT, "problems", "content", "text2A.txt"))
    keys += ["Right"] * (k1 - 1) + ["Enter", "Enter", "Home", "Enter", "Space"]
    keys += ["Right"] * (k1 % 4) + ["Enter", "Left", "Enter", "1", "Enter"]
    for n in range(16):
        k = right_answer(os.path.join(ROOT, "problems", "content", f"text2{chr(65 + n)}.txt"))
        keys += ["Right"] * (k % 4) + ["Enter"]
        keys += ["Right"] * 8 + ["Enter", "Space"]
    keys += ["Down", "Enter"]
    print(" ".join(keys))


if __name__ == "__main__":
    main()
