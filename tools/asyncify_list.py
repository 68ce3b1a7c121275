#!/usr/bin/env python3
"""Which functions of kinetra.wasm can reach a sleep, from its call graph.

The browser build instruments only the functions named in
hosts/web/asyncify_only.txt (-sASYNCIFY_ONLY): Asyncify left to itself
instruments nearly every function, because any indirect call might sleep. This
tool reads a built kinetra.wasm (with wasm-dis) and its symbol map, and follows
the calls back from the imports that sleep (emscripten_sleep and the key wait):
a direct call to a function that can sleep can sleep; an indirect call can
reach any function in the table of its type (but for operator new's call of
the new handler, when nothing sets one); an exception-catching `invoke_*`
import calls the function its first argument names when that is a constant
(in a function binaryen merged, a parameter every caller passes a constant
for), else any function in the table of its type (less the first argument).
A few pieces of library code call only functions of their own through a
pointer (LIBRARY_CALLS: the C++ runtime's type_info classes, stdio's FILE
operations, std::function's wrapper); their indirect calls reach only those.

    asyncify_list.py WASM SYMBOLS --write LIST   writes the list (sorted)
    asyncify_list.py WASM SYMBOLS --check        fails if a function that can
                                                 sleep is not instrumented

A function is instrumented when it reads Asyncify's state global, the one
asyncify_stop_unwind clears.
"""
import argparse
import re
import subprocess
import sys
import tempfile

SLEEPS = {"emscripten_sleep", "kinetra_wait_key", "__asyncjs__kinetra_wait_key"}


def unescape(name):
    # wasm-opt writes the name section's special characters as \xx (hex).
    return re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)


def balanced(name):
    for left, right in ("()", "<>", "[]", "{}"):
        depth = 0
        for c in name:
            depth += (c == left) - (c == right)
            if depth < 0:
                return False
        if depth:
            return False
    return True


def entry(name):
    """The list's entry for a function: its name, or a pattern (* matches
    anything) where emcc would rewrite the name (it reads . # ? as space, & and
    comma) or Asyncify would split it at a comma (brackets out of balance). A
    pattern that matches a function that cannot sleep as well only instruments
    that one too. Few patterns, few stars: Asyncify tries each pattern against
    every function, by backtracking."""
    name = unescape(name)
    if not balanced(name):
        return re.sub(r"[^A-Za-z0-9_:~$]+", "*", name)
    return re.sub(r"[.#?]", "*", name)


def call_args(body, start):
    """The operands (as text) of the call whose "(" is at body[start]."""
    args, depth, begin = [], 0, None
    for i in range(start, len(body)):
        c = body[i]
        if c == "(":
            depth += 1
            if depth == 2:
                begin = i
        elif c == ")":
            depth -= 1
            if depth == 1 and begin is not None:
                args.append(body[begin:i + 1])
                begin = None
            elif depth == 0:
                return args
    return args


# Library code whose indirect calls reach only library functions of its own,
# whatever else in the table has their type: (the caller, by its name; the
# functions its indirect calls can reach, by theirs; why). A function binaryen
# merged (byn$mgfn-shared$...) is named by none of these and is matched by
# type as any other.
STDIO = {"__fwritex", "fflush", "__vfprintf_internal", "printf_core", "vfprintf", "vsnprintf",
         "vfiprintf", "__towrite", "__toread", "__overflow", "__uflow", "fputs", "fputc", "fwrite",
         "fread", "fclose", "fseek", "__fseeko", "__fseeko_unlocked", "ftell", "__ftello",
         "__ftello_unlocked", "__stdio_exit", "close_file"}
LIBRARY_CALLS = [
    # The C++ runtime's type_info classes (dynamic_cast's and a catch's
    # search of a class's bases) call the virtual methods of type_info objects.
    (lambda n: n.startswith("__cxxabiv1::") or n == "__dynamic_cast",
     lambda n: n.startswith("__cxxabiv1::"),
     "type_info's own virtual methods"),
    # musl's stdio calls a FILE's operations (write, read, seek, close), which
    # only stdio sets (the program opens no FILE of its own making: no
    # fopencookie), and printf calls its floating-point formatter.
    (lambda n: n in STDIO,
     lambda n: re.match(r"(__stdio_|__stdout_|__stdin_|__emscripten_stdout_|sn_write$|fmt_fp$)", n)
     is not None,
     "a FILE's operations"),
    # std::function's wrapper calls the object that holds the callable (its
    # call, copy and destruction); that object's own call of the callable is
    # followed as any other indirect call.
    (lambda n: n.startswith(("std::__2::function<", "std::__2::__function::__value_func<")),
     lambda n: n.startswith("std::__2::__function::__func<"),
     "the callable's holder"),
]


def read_module(wasm):
    with tempfile.NamedTemporaryFile(suffix=".wat") as wat:
        subprocess.run(["wasm-dis", wasm, "-o", wat.name], check=True)
        return open(wat.name, encoding="utf-8", errors="replace").read()


def analyse(text, symbols):
    types = {}  # type name -> (params, results)
    for m in re.finditer(r"^ \(type \$(\S+) \(func((?: \(param[^)]*\))?)((?: \(result[^)]*\))?)\)\)", text, re.M):
        types[m.group(1)] = (m.group(2).replace("(param", "").replace(")", "").split(),
                             m.group(3).replace("(result", "").replace(")", "").split())
    sig = {}  # function id -> (params, results)
    imports = {}  # function id -> index among functions
    index = {}
    order = []
    for m in re.finditer(r"^ (?:\(import \"[^\"]*\" \"[^\"]*\" )?\(func \$([^\s()]+)(.*)$", text, re.M):
        fid, rest = m.group(1), m.group(2)
        params = [t for p in re.findall(r"\(param ([^)]*)\)", rest) for t in p.split() if not t.startswith("$")]
        results = [t for p in re.findall(r"\(result ([^)]*)\)", rest) for t in p.split()]
        sig[fid] = (params, results)
        index[fid] = len(order)
        order.append(fid)
        if m.group(0).startswith(" (import"):
            imports[fid] = True
    name = {fid: symbols.get(i, fid) for fid, i in index.items()}
    table = []
    slot = {}  # table index -> function id
    for m in re.finditer(r"^ \(elem \(i32\.const (\d+)\) ((?:\$\S+ ?)*)\)?$", text, re.M):
        entries = [t.lstrip("$").rstrip(")") for t in m.group(2).split()]
        for k, fid in enumerate(entries):
            slot[int(m.group(1)) + k] = fid
        table += entries
    table_by_sig = {}
    for fid in table:
        p, r = sig[fid]
        table_by_sig.setdefault((tuple(p), tuple(r)), set()).add(fid)
    all_table = set(table)
    calls = {fid: set() for fid in order}
    state_readers = set()
    bodies = re.split(r"^ \(func \$", text, flags=re.M)[1:]
    state = None
    for body in bodies:
        fid = body.split(None, 1)[0]
        if name.get(fid) == "asyncify_stop_unwind":
            m = re.search(r"global\.set \$(\S+)", body)
            state = m.group(1) if m else None
    invokes = {fid for fid in imports if "invoke_" in name[fid]}
    plain = {fid: unescape(n) for fid, n in name.items()}
    allocators = {fid for fid, n in plain.items()
                  if n.startswith(("operator new(", "std::__2::__libcpp_allocate("))}
    new_handler_set = any("set_new_handler" in n for n in plain.values())
    # binaryen's merged functions (byn$mgfn-shared$...) take what differed
    # between the functions merged as parameters: a function pointer they
    # invoke is one of the constants their callers pass.
    merged = {fid for fid, n in name.items() if n.startswith("byn$mgfn-shared$") and fid not in all_table}
    passed = {}  # (merged function, parameter) -> table indices, None if not all constant
    for body in bodies:
        for m in re.finditer(r"\((?:return_)?call \$([^\s()]+)", body):
            if m.group(1) in merged:
                for k, arg in enumerate(call_args(body, m.start())):
                    c = re.fullmatch(r"\(i32\.const (-?\d+)\)", arg)
                    key = (m.group(1), k)
                    if c and passed.get(key, ()) is not None:
                        passed.setdefault(key, set()).add(int(c.group(1)) & 0xFFFFFFFF)
                    else:
                        passed[key] = None
    for body in bodies:
        fid = body.split(None, 1)[0]
        for m in re.finditer(r"\((?:return_)?call \$([^\s()]+)(\s*\(i32\.const (-?\d+)\))?", body):
            callee = m.group(1)
            if callee in invokes and m.group(3) is not None:
                # An invoke of a function pointer known here: it calls that function.
                target = slot.get(int(m.group(3)) & 0xFFFFFFFF)
                if target:
                    calls[fid].add(target)
                continue
            if callee in invokes and fid in merged:
                args = call_args(body, m.start())
                k = re.fullmatch(r"\(local\.get \$(\d+)\)", args[0]) if args else None
                known = passed.get((fid, int(k.group(1)))) if k else None
                if known is not None and int(k.group(1)) < len(sig[fid][0]):
                    calls[fid] |= {slot[t] for t in known if t in slot}
                    continue
            calls[fid].add(callee)
        own = next((targets for caller, targets, _ in LIBRARY_CALLS if caller(plain[fid])), None)
        for t in re.findall(r"call_indirect (?:\$\S+ )?\(type \$(\S+)\)", body):
            p, r = types[t]
            if not p and not r and fid in allocators and not new_handler_set:
                continue  # operator new's new handler: none while nothing sets one
            reached = table_by_sig.get((tuple(p), tuple(r)), set())
            if own:
                reached = {f for f in reached if own(plain[f])}
            calls[fid] |= reached
        if state and re.search(r"global\.get \$" + re.escape(state) + r"\b", body):
            state_readers.add(fid)
    for fid in imports:
        n = name[fid]
        if n.startswith("invoke_"):
            p, r = sig[fid]
            calls[fid] |= table_by_sig.get((tuple(p[1:]), tuple(r)), set())
        elif "invoke_" in n:  # a legalised invoke (64-bit values): any table function
            calls[fid] |= all_table
    callers = {fid: set() for fid in order}
    for fid, cs in calls.items():
        for c in cs:
            callers.setdefault(c, set()).add(fid)
    sleeping = {fid for fid in imports if name[fid] in SLEEPS}
    if not sleeping:
        sys.exit("asyncify_list: no sleeping import found")
    reach, todo = set(sleeping), list(sleeping)
    while todo:
        for c in callers.get(todo.pop(), ()):
            if c not in reach:
                reach.add(c)
                todo.append(c)
    funcs = {fid for fid in reach if fid not in imports}
    return funcs, name, state_readers, state


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wasm")
    ap.add_argument("symbols")
    ap.add_argument("--write")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    symbols = {}
    for line in open(a.symbols, encoding="utf-8"):
        i, n = line.rstrip("\n").split(":", 1)
        symbols[int(i)] = n
    funcs, name, instrumented, state = analyse(read_module(a.wasm), symbols)
    names = sorted({entry(name[f]) for f in funcs})
    if a.write:
        with open(a.write, "w", encoding="utf-8") as out:
            out.write("".join(n + "\n" for n in names))
        print(f"asyncify_list: {len(names)} functions can reach a sleep")
    if a.check:
        if state is None:
            sys.exit("asyncify_list: no Asyncify state global in " + a.wasm)
        missing = sorted(unescape(name[f]) for f in funcs - instrumented)
        if missing:
            print(f"asyncify_list: {len(missing)} functions can reach a sleep but are not instrumented, e.g.:",
                  file=sys.stderr)
            for n in missing[:10]:
                print("  " + n, file=sys.stderr)
            sys.exit(1)
        print(f"asyncify_list: all {len(funcs)} functions that can reach a sleep are instrumented"
              f" ({len(instrumented)} instrumented in all)")


if __name__ == "__main__":
    main()
