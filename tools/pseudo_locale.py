#!/usr/bin/env python3
"""Makes the pseudo-locale qps from the POT, for the tests' tour.

    tools/pseudo_locale.py POT OUT.po

Every message becomes itself with accents on its letters, about 40 % longer
(accented filler words), between brackets: "[Ïñtróðúçtíóñ ~ àéîõü]". A text
that escapes the catalogue shows on the screen without brackets, a screen too
small for a longer language overflows, and a missing glyph shows at once.
Placeholders (%s, %d) and line breaks are kept.
"""

import re
import sys

ACCENTED = str.maketrans(
    "aeiouncyAEIOUNCY",
    "áéíóúñçýÁÉÍÓÚÑÇÝ",
)
FILLER = "àéîõü"


def pseudo(text):
    # A message that begins or ends with a line break (a --help text) keeps
    # it outside the brackets, as msgfmt --check asks.
    core = text.strip("\n")
    if core != text:
        head = text[: len(text) - len(text.lstrip("\n"))]
        tail = text[len(text.rstrip("\n")):]
        return head + pseudo(core) + tail
    parts = re.split(r"(%[sd]|\n)", text)
    out = "".join(p if re.fullmatch(r"%[sd]|\n", p) else p.translate(ACCENTED) for p in parts)
    extra = round(len(text) * 0.4)
    words = []
    while sum(len(w) + 1 for w in words) < extra:
        words.append(FILLER[: max(1, min(len(FILLER), extra - sum(len(w) + 1 for w in words) - 1))])
    return "[" + out + ("".join(" " + w for w in words)) + "]"


def entries(pot):
    """(context, id) of each entry, the header left out."""
    found = []
    context = None
    field = None
    values = {}
    def flush():
        if "msgid" in values and values["msgid"]:
            found.append((values.get("msgctxt"), values["msgid"]))
        values.clear()
    for line in pot.split("\n") + [""]:
        if not line.strip():
            flush()
            field = None
            continue
        if line.startswith("#"):
            continue
        m = re.match(r'(msgctxt|msgid|msgstr) "(.*)"$', line)
        if m:
            field = m.group(1)
            values[field] = unquote(m.group(2))
        elif line.startswith('"') and field:
            values[field] += unquote(line[1:-1])
    return found


def unquote(s):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s)


def quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"')
    if "\n" not in s:
        return '"' + s + '"'
    parts = s.split("\n")
    lines = ['""'] + ['"' + p + '\\n"' for p in parts[:-1]] + (['"' + parts[-1] + '"'] if parts[-1] else [])
    return "\n".join(lines)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        pot = f.read()
    out = [
        "# The pseudo-locale qps, made from the POT by tools/pseudo_locale.py.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: Kinetra\\n"',
        '"PO-Revision-Date: 2027-01-04 00:00+0000\\n"',
        '"Last-Translator: tools/pseudo_locale.py\\n"',
        '"Language-Team: none\\n"',
        '"Language: qps\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for context, msgid in entries(pot):
        if context == "number/decimal separator":
            # One character inside every number: the pseudo-locale writes the
            # decimal comma, as a language that uses one does.
            out += ["msgctxt " + quote(context), "msgid " + quote(msgid), 'msgstr ","', ""]
            continue
        if re.search(r"%[sd]", msgid):
            out.append("#, c-format")
        if context is not None:
            out.append("msgctxt " + quote(context))
        out.append("msgid " + quote(msgid))
        out.append("msgstr " + quote(pseudo(msgid)))
        out.append("")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
