#!/usr/bin/env python3
"""Fails when the device layer's files call each other in a circle.

    tests/device_calls.py OBJECT...

Reads the symbols each object file defines and the ones it needs (nm), draws
an arrow from a file to every other file that defines a symbol it needs, and
prints each circle of arrows it finds; exits 1 if there is one. Within the
device layer a file calls only the pieces below it, so each piece can be read,
and tested, without the ones above it.
"""

import os
import subprocess
import sys


def symbols(obj, *flags):
    out = subprocess.run(["nm", "--no-sort", *flags, obj], capture_output=True, text=True,
                         check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def main():
    objects = sys.argv[1:]
    if not objects:
        print("device_calls: no object files given")
        return 2
    name = {obj: os.path.basename(obj).split(".")[0] for obj in objects}
    defined_by = {}
    for obj in objects:
        for symbol in symbols(obj, "--defined-only", "--extern-only"):
            defined_by.setdefault(symbol, obj)
    calls = {obj: {defined_by[s] for s in symbols(obj, "--undefined-only")
                   if s in defined_by and defined_by[s] != obj} for obj in objects}

    # Depth-first search; an arrow back to a file still on the path closes a circle.
    circles, state, path = [], {}, []

    def visit(obj):
        state[obj] = "open"
        path.append(obj)
        for callee in sorted(calls[obj]):
            if state.get(callee) == "open":
                circles.append(path[path.index(callee):] + [callee])
            elif callee not in state:
                visit(callee)
        path.pop()
        state[obj] = "done"

    for obj in sorted(objects):
        if obj not in state:
            visit(obj)
    for circle in circles:
        print("device_calls: a circle of calls: " + " -> ".join(name[o] for o in circle))
    print(f"device_calls: {len(objects)} files, {len(circles)} circles")
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main())
