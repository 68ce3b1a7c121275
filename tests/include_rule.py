#!/usr/bin/env python3
"""Holds every #include of the program's code to the order of its rooms.

    tests/include_rule.py [ROOT]

The rooms, from the top down (a room may include its own files, the rooms on
its floor and the rooms below, never a room above):

    hosts      hosts/window, hosts/headless, hosts/web
    program    program
    sections   title, intro, problems, chapter1, chapter2
    kit        chapter (the chapters' shared loop), shell, drawkit
    device     device

Neither chapter includes the other. Only the hosts include a platform's
headers (SDL, Emscripten, X11, Windows). A test (a *_test.* file, or a test helper
header: test_*.h, *test_fixture.h) may also include the test support in
tests/support. The folders around the program (tests, bench, fuzz, tools,
packaging) drive it from outside and may include any room; no room includes
them otherwise.

Prints each include that breaks the order, as file:line, and exits 1 if there
is one; a C or C++ file in a folder of no room is an error too.
"""

import os
import re
import subprocess
import sys

FLOORS = {
    "hosts/window": 5, "hosts/headless": 5, "hosts/web": 5,
    "program": 4,
    "title": 3, "intro": 3, "problems": 3, "chapter1": 3, "chapter2": 3,
    "chapter": 2, "shell": 2, "drawkit": 2,
    "device": 1,
}
APART = [{"chapter1", "chapter2"}]
OUTSIDE = {"tests", "bench", "fuzz", "tools", "packaging"}
TEST_SUPPORT = "tests"  # the room of tests/support as seen from a test
# Windows' own headers count (windows.h and the headers of its API beside it);
# the C runtime's (io.h, wchar.h) do not: the device layer's file calls use
# them for the wide-character file functions.
PLATFORM = re.compile(r"#\s*include\s*<((SDL|emscripten|X11)[/.]|"
                      r"(windows|winuser|winbase|shellapi|shlobj|objbase)\.h>)", re.IGNORECASE)
QUOTED = re.compile(r'#\s*include\s*"([^"]+)"')
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")


def room_of(path):
    """The room a file (relative to the root) lives in, or its outside folder."""
    parts = path.split("/")
    if len(parts) >= 2 and "/".join(parts[:2]) in FLOORS:
        return "/".join(parts[:2])
    return parts[0]


def is_test(path):
    name = os.path.basename(path)
    return "_test." in name or "test_fixture" in name or name.startswith("test_")


def problems_in(path, text):
    """Every include of one file that runs the wrong way, as messages."""
    room = room_of(path)
    if room in OUTSIDE:
        return []
    if room not in FLOORS:
        return [f"{path}: not in any room (tests/include_rule.py lists the rooms)"]
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        where = f"{path}:{number}"
        if PLATFORM.search(line) and not room.startswith("hosts/"):
            found.append(f"{where}: {room} includes a platform header: {line.strip()}")
        match = QUOTED.search(line)
        if not match or "/" not in match.group(1):
            continue  # a header of the same folder or a generated one
        target = room_of(match.group(1))
        if target == room:
            continue
        if target == TEST_SUPPORT and match.group(1).startswith("tests/support/") and is_test(path):
            continue
        if target not in FLOORS:
            found.append(f"{where}: {room} includes {match.group(1)}, outside the program")
        elif FLOORS[target] > FLOORS[room]:
            found.append(f"{where}: {room} includes {match.group(1)}, a room above it")
        elif {room, target} in APART:
            found.append(f"{where}: {room} includes {match.group(1)}; the chapters stand apart")
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    listed = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others",
                             "--exclude-standard"], capture_output=True, text=True)
    if listed.returncode == 0:
        paths = listed.stdout.split()
    else:  # not a git checkout (an unpacked source archive): walk the tree
        paths = [os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root)
                 for f in files if not os.path.relpath(d, root).startswith("build")]
    paths = [p for p in paths if SOURCE.search(p) and not p.startswith("docs/")]
    found = []
    for path in sorted(paths):
        full = os.path.join(root, path)
        if os.path.isfile(full):
            with open(full, encoding="utf-8", errors="replace") as f:
                found += problems_in(path, f.read())
    for message in found:
        print(message)
    print(f"include rule: {len(paths)} files, {len(found)} includes out of order")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
