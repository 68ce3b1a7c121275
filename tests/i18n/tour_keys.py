#!/usr/bin/env python3
"""Prints the key script of a whole tour: every screen a student can meet.

    tests/i18n/tour_keys.py [--predict | --predict=right | --predict=wrong]
                            [--every-answer]

The title, the menu with each item highlighted, the introduction, every page of
both chapters (with --predict: each prediction answered, a right one and a
wrong one by turns, or all right or all wrong, and its result line on the
finished picture), every problem answered wrongly with each button of the bar
highlighted and its explanation, a right answer with its explanation, the
number prompt, Quit. With --every-answer each problem is answered with each of
its wrong answers in turn (Try Again between them), then rightly, and its
explanation shown: every feedback a student can meet.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def right_answer(path):
    with open(path, encoding="utf-8") as f:
        return int(f.readline().split()[2])


def main():
    args = sys.argv[1:]
    predict = any(a.startswith("--predict") for a in args)
    verdict = next((a.split("=", 1)[1] for a in args if a.startswith("--predict=")), "mixed")
    every = "--every-answer" in args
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
                right = verdict == "right" or (verdict == "mixed" and lesson % 2 == 0)
                choice = k if right else k % 4 + 1
                keys += ["Right"] * (choice - 1) + ["Enter"]
            keys.append("PgDn")  # the picture
    keys += ["Down", "Enter", "Space"]
    k1 = right_answer(os.path.join(ROOT, "problems", "content", "text2A.txt"))
    keys += ["Right"] * (k1 - 1) + ["Enter", "Enter", "Home", "Enter", "Space"]
    keys += ["Right"] * (k1 % 4) + ["Enter", "Left", "Enter", "1", "Enter"]
    for n in range(16):
        k = right_answer(os.path.join(ROOT, "problems", "content", f"text2{chr(65 + n)}.txt"))
        if every:
            for wrong in (a for a in range(1, 5) if a != k):
                keys += ["Right"] * (wrong - 1) + ["Enter", "Enter"]  # Try Again
            keys += ["Right"] * (k - 1) + ["Enter", "Enter", "Space"]
            continue
        keys += ["Right"] * (k % 4) + ["Enter"]
        keys += ["Right"] * 8 + ["Enter", "Space"]
    keys += ["Down", "Enter"]
    print(" ".join(keys))


if __name__ == "__main__":
    main()
