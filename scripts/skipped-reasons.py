#!/usr/bin/env python3
"""Prints each test that a ctest run skipped, with the reason it printed.

ctest itself shows only the word "Skipped"; this reads the JUnit file that
`ctest --output-junit FILE` wrote.

    skipped-reasons.py JUNIT_FILE
"""
import sys
import xml.etree.ElementTree as ET

try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError) as error:
    print(f"skipped tests: cannot read {sys.argv[1]}: {error}", file=sys.stderr)
    sys.exit(0)
for case in root.iter("testcase"):
    if case.find("skipped") is None:
        continue
    out = (case.findtext("system-out") or "").strip().splitlines()
    # GoogleTest writes "file:line: Skipped" and the reason on the next line;
    # the project's scripts end with a line "...: skipped".
    reason = next((out[i + 1] for i, line in enumerate(out[:-1]) if line.endswith(": Skipped")),
                  None)
    if reason is None:
        said = [line for line in out if line.rstrip().endswith("skipped")]
        reason = said[-1] if said else (out[-1] if out else "(no reason given)")
    reason = reason.strip()
    # "Xvfb is not installed: skipped" reads once as "skipped: NAME: Xvfb is not installed".
    if reason.lower().endswith(": skipped"):
        reason = reason[: -len(": skipped")]
    print(f"skipped: {case.get('name')}: {reason}")
