#!/usr/bin/env python3
"""Makes po/kinetra.pot, the template of every message the program shows.

    tools/extract_messages.py [--check] [ROOT]

The messages come from the readable sources:
  - the lessons' text pages: the arrays of lines a lesson gives
    DrawLessonTextPage (and the pages that lay their lines out themselves,
    marked with a `// Text page:` comment above their array);
  - the code's own messages: Message("context", "text"_cp) and
    MessageUtf8("context", u8"text"), with the `// Translators:` comment lines
    just above the call; Message("context", kConstant), MessageUtf8("context",
    kConstant) and MessageRows("context", {kFirstRow, kSecondRow}) of the
    file's constants, with the comment lines above the statement that holds
    the call;
  - the introduction (data/intr1.tex to intr3.tex), the problems and their
    feedback (problems/content/), the predictions (chapter/content/).

A block of lines laid out by hand becomes one message by the rule the program
follows when it looks the block up (device/text_layout.h, JoinLaidLines): the
lines joined with a blank, runs of blanks made one, the leading indent dropped,
and a line kept on its own ("\\n") when it is indented further than the line
before it, or when the line before it ended a sentence or clause (. : ; ? ! or
a closing bracket) or was indented itself, and
ended short of the block's width by more than this line's first word (a
formula or a list item on its own line).

With --check, writes nothing and exits 1 when the committed POT is not what
the sources make now.
"""

import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The screen's room, in cells, as the program gives it to a translated text.
TEXT_PAGE_MAX = (74, 20)  # a lesson's text page: its box may grow to this
INTRO_ROOM = (68, 19)
QUESTION_ROOM = (59, 7)
ANSWER_ROOM = (50, 1)
EXPLANATION_ROOM = (64, 9)
FEEDBACK_ROOM = (66, 4)
PREDICTION_QUESTION_ROOM = (59, 5)
RESULT_ROOM_PIXELS = (620, 2)  # the result line: pixels wide, rows of 8x8 text


# ---------------------------------------------------------------- the rule

def cells(s):
    return len(s)


def collapsed(s):
    return " ".join(w for w in s.split(" ") if w)


def indent_of(s):
    return len(s) - len(s.lstrip(" "))


def laid_width(lines):
    return max((cells(l.rstrip(" ")) for l in lines), default=0)


def laid_justified(lines):
    return any("  " in l.strip(" ") for l in lines)


def join_laid_lines(lines, width):
    message = ""
    before = ""
    for line in lines:
        text = collapsed(line)
        if not text:
            continue
        if message:
            first_word = text.split(" ")[0]
            ended = before.rstrip(" ")
            ended_short = cells(ended) + 1 + cells(first_word) <= width and (
                ended[-1] in ".:;?!)" or indent_of(before) > 0)
            message += "\n" if indent_of(line) > indent_of(before) or ended_short else " "
        message += text
        before = line
    return message


def split_paragraphs(lines):
    width = laid_width(lines)
    paragraphs = []  # (first, count, message)
    after_blank = True
    for i, line in enumerate(lines):
        if not line.strip(" "):
            after_blank = True
            continue
        if after_blank or indent_of(line) > indent_of(lines[i - 1]):
            paragraphs.append([i, 0])
        paragraphs[-1][1] += 1
        after_blank = False
    return [(f, n, join_laid_lines(lines[f:f + n], width)) for f, n in paragraphs]


# ---------------------------------------------------------------- the catalogue

class Pot:
    def __init__(self):
        self.entries = {}  # (context, id) -> [comments, references]
        self.order = []

    def add(self, context, msgid, comment, reference):
        if not msgid:
            return
        key = (context, msgid)
        if key not in self.entries:
            self.entries[key] = [[], []]
            self.order.append(key)
        comments, references = self.entries[key]
        if comment and comment not in comments:
            comments.append(comment)
        if reference and reference not in references:
            references.append(reference)

    def text(self):
        out = [
            "# The messages of Kinetra, a tutorial on classical mechanics.",
            "# Made by tools/extract_messages.py from the program's sources; do not edit.",
            "# This file is distributed under the same license as Kinetra (MIT).",
            "#",
            "#, fuzzy",
            'msgid ""',
            'msgstr ""',
            '"Project-Id-Version: Kinetra\\n"',
            '"Report-Msgid-Bugs-To: \\n"',
            '"Language: \\n"',
            '"MIME-Version: 1.0\\n"',
            '"Content-Type: text/plain; charset=UTF-8\\n"',
            '"Content-Transfer-Encoding: 8bit\\n"',
            "",
        ]
        for key in self.order:
            context, msgid = key
            comments, references = self.entries[key]
            for c in comments:
                for line in c.split("\n"):
                    out.append("#. " + line)
            if references:
                out.append("#: " + " ".join(references))
            if re.search(r"%[sd]", msgid):
                out.append("#, c-format")
            if context is not None:
                out.append("msgctxt " + quote(context))
            out.append("msgid " + quote(msgid))
            out.append('msgstr ""')
            out.append("")
        return "\n".join(out)


def quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"')
    if "\n" not in s:
        return '"' + s + '"'
    parts = s.split("\n")
    lines = ['""'] + ['"' + p + '\\n"' for p in parts[:-1]] + (['"' + parts[-1] + '"'] if parts[-1] else [])
    return "\n".join(lines)


def room(width, rows, unit="columns"):
    return f"{rows} rows of {width} {unit}" if rows > 1 else f"one row of {width} {unit}"


# ---------------------------------------------------------------- the sources

CP_LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"_cp')


def unescape(s):
    return re.sub(r"\\(.)", lambda m: {"n": "\n"}.get(m.group(1), m.group(1)), s)


def rel(path):
    return os.path.relpath(path, ROOT)


def read_lines(path, encoding="utf-8"):
    with open(path, encoding=encoding, newline="") as f:
        return [l.rstrip("\r\n") for l in f.read().split("\n")]


def lesson_arrays(source):
    """name -> list of lines, for every array of _cp literals."""
    arrays = {}
    for m in re.finditer(r"(k\w+)\s*=\s*\{\{?((?:\s*\"(?:[^\"\\]|\\.)*\"_cp\s*,?)+)\s*\}?\}", source):
        arrays[m.group(1)] = [unescape(s) for s in CP_LITERAL.findall(m.group(2))]
    return arrays


def constant(source, name):
    m = re.search(r"\b" + name + r'\s*=\s*"((?:[^"\\]|\\.)*)"_cp', source)
    return unescape(m.group(1)) if m else None


U8_LITERALS = r'(?:u8"(?:[^"\\]|\\.)*"\s*)+'


def joined(literals):
    return "".join(unescape(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', literals))


def utf8_constant(source, name):
    m = re.search(r"\b" + name + r"\s*=\s*(" + U8_LITERALS + r");", source)
    return joined(m.group(1)) if m else None


def braced(source, start):
    """The text from source[start] (an opening brace) to its closing brace."""
    depth = 0
    for i in range(start, len(source)):
        if source[i] == "{":
            depth += 1
        elif source[i] == "}":
            depth -= 1
            if depth == 0:
                return source[start:i + 1]
    return source[start:]


SETTING_VALUE_NOTE = (
    "A picture's setting as the footer rows show its value, in 8-pixel letters, beside the"
    " picture's other settings on one line of 80 columns: at most 24 characters with the"
    " number. {} stands for the number.")
SETTING_SPOKEN_NOTE = (
    "What a screen reader says of a picture's setting and its value when the student changes"
    " it; no limit of room. {} stands for the number.")


def picture_settings(pot, source, r):
    """The values of a picture's settings: PictureSetting{...} and its choices."""
    for m in re.finditer(r"\bPictureSetting\{", source):
        block = braced(source, m.end() - 1)
        for t in re.findall(r'"((?:[^"\\]|\\.)*)"_cp', block):
            pot.add("picture settings/value", unescape(t), SETTING_VALUE_NOTE, r)
        for t in re.findall(U8_LITERALS, block):
            pot.add("picture settings/spoken value", joined(t), SETTING_SPOKEN_NOTE, r)
        for kind, name in re.findall(r"\.choice(Labels|Spoken)\s*=\s*(k\w+)", block):
            one = re.search(r"\b" + name + r"\s*=\s*\{(.*?)\};", source, re.S)
            if not one:
                raise SystemExit(f"{r}: the choices {name} cannot be read")
            if kind == "Labels":
                for t in re.findall(r'"((?:[^"\\]|\\.)*)"_cp', one.group(1)):
                    pot.add("picture settings/value", unescape(t), SETTING_VALUE_NOTE, r)
            else:
                for t in re.findall(U8_LITERALS, one.group(1)):
                    pot.add("picture settings/spoken value", joined(t), SETTING_SPOKEN_NOTE, r)


def text_page(pot, context, lines, reference, what):
    paragraphs = split_paragraphs(lines)
    width = laid_width(lines)
    justified = laid_justified(lines)
    for number, (first, count, message) in enumerate(paragraphs, 1):
        comment = (
            f"{what}, paragraph {number} of {len(paragraphs)}. The program lays the page's"
            f" paragraphs out in its box, {'justified, ' if justified else ''}{width} columns"
            f" wide as in English, widening the box up to {TEXT_PAGE_MAX[0]} columns and"
            f" {TEXT_PAGE_MAX[1]} rows for all of them when they need it."
        )
        if "\n" in message:
            comment += " A line break keeps a formula or a list item on its own row."
        pot.add(context, message, comment, reference)


def code_messages(pot):
    for path in sorted(glob.glob(os.path.join(ROOT, "*", "*.cpp")) +
                       glob.glob(os.path.join(ROOT, "*", "*", "*.cpp")) +
                       glob.glob(os.path.join(ROOT, "*", "*.h"))):
        r = rel(path)
        if r.startswith(("build", "tests/", "bench/", "fuzz/", "tools/")) or "_test." in r:
            continue
        with open(path, encoding="utf-8") as f:
            source = f.read()
        lines = source.split("\n")
        arrays = lesson_arrays(source)
        # The lessons' text pages.
        for m in re.finditer(r"DrawLessonTextPage\(\s*(\w+|\"(?:[^\"\\]|\\.)*\"_cp)\s*,"
                             r"\s*\{[^}]*\}\s*,\s*(\w+)", source):
            title = m.group(1)
            title = unescape(title[1:-4]) if title.startswith('"') else constant(source, title)
            if title is None or m.group(2) not in arrays:
                raise SystemExit(f"{r}: a text page whose title or lines cannot be read")
            text_page(pot, f"{title}/text page", arrays[m.group(2)], r,
                      f"The text page of the lesson \"{title}\"")
            pot.add(f"{title}/title", title,
                    "A lesson's title, on the text page's top edge, centred: at most 70 columns.", r)
        for m in re.finditer(r"EndTextPage\(\s*tpeAnyKeyPrompt\s*,\s*(\w+|\"(?:[^\"\\]|\\.)*\"_cp)", source):
            prompt = m.group(1)
            prompt = unescape(prompt[1:-4]) if prompt.startswith('"') else constant(source, prompt)
            pot.add("text page/key prompt", prompt,
                    "A lesson's text page: the prompt for any key, on the bottom edge from column 24:"
                    " at most 55 columns.", r)
        # Text pages that lay their lines out themselves.
        for number, line in enumerate(lines):
            m = re.match(r"\s*// Text page: (.*)$", line)
            if not m:
                continue
            name = re.search(r"(k\w+)\s*=", lines[number + 1] + lines[number + 2])
            title = m.group(1).strip()
            text_page(pot, f"{title}/text page", arrays[name.group(1)], r,
                      f"The text page of the lesson \"{title}\"")
            pot.add(f"{title}/title", title,
                    "A lesson's title, on the text page's top edge, centred: at most 70 columns.", r)
        # The pictures' titles.
        for m in re.finditer(r"OpenLessonPage\((\w+|\"(?:[^\"\\]|\\.)*\"_cp)\)", source):
            t = m.group(1)
            t = unescape(t[1:-4]) if t.startswith('"') else constant(source, t)
            pot.add("picture/title", t, "A lesson picture's title, centred over it in the 16-pixel"
                    " text: at most 636 pixels, 39 characters.", r)
        # Caption blocks: DrawCaptionBlock("context", {{x, y, "line"_cp}, ...}) or an
        # array of captions (all of it, or a subspan(first, count) of it).
        for m in re.finditer(r'DrawCaptionBlock\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*'
                             r'(\{\{.*?\}\}|\{k\w+(?:,\s*k\w+)*\}|std::span\((\w+)\)\.subspan\((\d+),\s*(\d+)\)|\w+)', source, re.S):
            context, what = unescape(m.group(1)), m.group(2)
            if m.group(3):
                body = caption_array(source, m.group(3), r)
                first, count = int(m.group(4)), int(m.group(5))
                caps = body[first:first + count]
            elif what.startswith("{{"):
                caps = caption_lines(what)
            elif what.startswith("{"):
                caps = []
                for name in re.findall(r"k\w+", what):
                    one = re.search(r"\b" + name + r"\s*=\s*(\{[^;]*?\});", source, re.S)
                    caps += caption_lines(one.group(1))
            else:
                caps = caption_array(source, what, r)
            caps = [t for _, t in sorted(enumerate(caps), key=lambda e: (caption_y(e[1][0]), e[0]))]
            texts = [t for _, t in caps]
            at = source.count("\n", 0, m.start())
            note = translators_note(lines_of(source), at)
            comment = ("A caption on a lesson picture, in the picture's font, as it reads from the top;"
                       f" {len(texts)} line{'s' if len(texts) > 1 else ''} in English. The program"
                       " wraps it to the English width (wider where the picture leaves room) and"
                       " gives it one more line at most.")
            if note:
                comment += " " + note
            pot.add(context, " ".join(t for t in (collapsed(x) for x in texts) if t), comment, r)
        # Message("context", "text"_cp) and MessageUtf8("context", u8"text").
        for m in re.finditer(r'\b(?:Message|MessageUtf8|TranslatedMessage|DeviceMessage)\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*'
                             r'((?:u8)?"(?:[^"\\]|\\.)*"(?:_cp)?(?:\s*(?:u8)?"(?:[^"\\]|\\.)*"(?:_cp)?)*)',
                             source):
            context = unescape(m.group(1))
            text = "".join(unescape(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2)))
            at = source.count("\n", 0, m.start())
            comment = []
            k = at - 1
            while k >= 0 and re.match(r"\s*//", lines[k]):
                c = re.match(r"\s*// ?(.*)$", lines[k]).group(1)
                comment.insert(0, c)
                k -= 1
            start = next((i for i, c in enumerate(comment) if c.startswith("Translators:")), None)
            note = " ".join(comment[start:])[len("Translators:"):].strip() if start is not None else ""
            if not note and context.endswith("/picture description"):
                note = ("What a screen reader says of a lesson's finished picture (and the headless"
                        " runner's log): what it shows and how it moved; no limit of room.")
            pot.add(context, text, note, r)
        # Message("context", kConstant) of a constant in the file.
        for m in re.finditer(r'\bMessage\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*(k\w+)\)', source):
            text = constant(source, m.group(2))
            if text is None:
                continue
            note = statement_note(lines, source.count("\n", 0, m.start()))
            pot.add(unescape(m.group(1)), text, note, r)
        # MessageUtf8("context", kConstant) of a UTF-8 constant in the file.
        for m in re.finditer(r'\bMessageUtf8\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*(k\w+)\)', source):
            text = utf8_constant(source, m.group(2))
            if text is None:
                continue
            note = statement_note(lines, source.count("\n", 0, m.start()))
            pot.add(unescape(m.group(1)), text, note, r)
        picture_settings(pot, source, r)
        message_rows(pot, source, lines, r)


def message_rows(pot, source, lines, r):
    """MessageRows("context", {kFirstRow, kSecondRow}): one message, the
    English rows (constants of the file) joined with a blank."""
    for m in re.finditer(r'\bMessageRows\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*\{\s*(k\w+(?:\s*,\s*k\w+)*)\s*\}\s*\)',
                     source):
        texts = [constant(source, name) for name in re.findall(r"k\w+", m.group(2))]
        if None in texts:
            raise SystemExit(f"{r}: the rows of a message cannot be read")
        note = statement_note(lines, source.count("\n", 0, m.start()))
        pot.add(unescape(m.group(1)), " ".join(texts), note, r)


def footer(pot):
    path = os.path.join(ROOT, "shell", "text_page.h")
    with open(path, encoding="utf-8") as f:
        text = constant(f.read(), "kPageFooterText")
    pot.add("text page/footer", text,
            "The footer of the text pages, on the outer box's bottom edge, centred:"
            " at most 74 columns.", rel(path))


def button_bar(pot):
    path = os.path.join(ROOT, "problems", "button_bar.cpp")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    labels = re.search(r"kButtonLabels\[kButtonCount\] = \{(.*?)\};", source, re.S).group(1)
    for n, label in enumerate(CP_LITERAL.findall(labels), 1):
        pot.add(f"problem page/button {n}", unescape(label),
                "A button of the bar on the last row after a wrong answer; the six stand in a row,"
                " two blanks apart: at most 78 columns for all six.", rel(path))
    pot.add("problem page/number prompt", constant(source, "kNumberPrompt"),
            "The prompt for a problem's number, over the keys' hint (columns 17 to 64: 48 columns),"
            " the number typed after it.", rel(path))


def main_menu(pot):
    path = os.path.join(ROOT, "program", "menu.cpp")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    hint_start = constant(source, "kHintStart")
    items = re.findall(r'\{"((?:[^"\\]|\\.)*)"_cp,\s*"((?:[^"\\]|\\.)*)"_cp,\s*\d+,\s*u8"((?:[^"\\]|\\.)*)",'
                       r'\s*u8"((?:[^"\\]|\\.)*)"\}', source)
    r = rel(path)
    for n, (text, hint, name, announced) in enumerate(items, 1):
        pot.add(f"main menu/item {n}", unescape(text),
                "A main menu item, on its bar: at most 50 columns.", r)
        pot.add(f"main menu/hint for item {n}", hint_start + unescape(hint),
                "The main menu's hint while this item is highlighted, on row 24, centred:"
                " at most 78 columns.", r)
        pot.add(f"main menu/name of item {n}", unescape(name),
                "The item's name, for a screen reader and a touch screen's choice.", r)
        pot.add(f"main menu/announcement of item {n}", unescape(announced),
                "What a screen reader says when the item is highlighted.", r)


CAPTION = re.compile(r'\{\s*([^,{}]+?),\s*([^,{}]+?),\s*"((?:[^"\\]|\\.)*)"_cp\s*\}')


def caption_lines(text):
    return [((x.strip(), y.strip()), unescape(t)) for x, y, t in CAPTION.findall(text)]


def caption_array(source, name, where):
    m = re.search(r"\b" + name + r"\s*=\s*\{\{(.*?)\}\};", source, re.S)
    if m:
        return caption_lines(m.group(1))
    m = re.search(r"\b" + name + r"\s*=\s*(\{[^;]*?\});", source, re.S)
    if not m:
        raise SystemExit(f"{where}: the captions {name} cannot be read")
    return caption_lines(m.group(1))


def caption_y(place):
    try:
        return int(place[1])
    except ValueError:
        return 0


def lines_of(source):
    return source.split("\n")


def translators_note(lines, at):
    comment = []
    k = at - 1
    while k >= 0 and re.match(r"\s*//", lines[k]):
        comment.insert(0, re.match(r"\s*// ?(.*)$", lines[k]).group(1))
        k -= 1
    start = next((i for i, c in enumerate(comment) if c.startswith("Translators:")), None)
    return " ".join(comment[start:])[len("Translators:"):].strip() if start is not None else ""


def statement_note(lines, at):
    """The `// Translators:` note above the statement that holds line `at`:
    a call laid over several lines (an argument of a longer call) has its note
    above the statement's first line."""
    k = at
    while k > 0 and lines[k - 1].strip() and not re.match(r"\s*//", lines[k - 1]) \
            and not lines[k - 1].rstrip().endswith((";", "{", "}")):
        k -= 1
    return translators_note(lines, k)


def chapter_title_pages(pot):
    for n in (1, 2):
        path = os.path.join(ROOT, f"chapter{n}", f"chapter{n}.cpp")
        with open(path, encoding="utf-8") as f:
            texts = [unescape(t) for t in CP_LITERAL.findall(f.read())]
        heading, intro, prompt = texts[0], texts[1:5], texts[5]
        context = f"chapter {n} title page/"
        r = rel(path)
        pot.add(context + "heading", heading,
                "A chapter's title page: its heading in large gothic letters from x = 40:"
                " at most 596 pixels.", r)
        pot.add(context + "introduction", " ".join(collapsed(t) for t in intro if collapsed(t)),
                "A chapter's title page: what the chapter teaches, in triplex from x = 80, four"
                " lines 40 pixels apart in English: at most five lines of 556 pixels.", r)
        pot.add(context + "prompt", prompt,
                "A chapter's title page: the prompt at its foot, from x = 160: at most 476 pixels.", r)


def introduction(pot):
    author = None
    with open(os.path.join(ROOT, "intro", "introduction.cpp"), encoding="utf-8") as f:
        author = constant(f.read(), "kAuthorLine")
    pages = {}
    for n, count in ((1, 16), (2, 16), (3, 15)):
        lines = read_lines(os.path.join(ROOT, "data", f"intr{n}.tex"), "cp437")[:count]
        lines += [""] * (count - len(lines))
        pages[n] = lines
    # The author's paragraph runs from page 2's last line on to page 3; it is
    # one message, shown whole on page 3 in a translation.
    pages[2] = pages[2][:15]
    first3 = split_paragraphs(pages[3])[0]
    author_lines = [author] + pages[3][first3[0]:first3[0] + first3[1]]
    pages[3] = pages[3][first3[0] + first3[1]:]
    for n in (1, 2, 3):
        if n == 3:
            pot.add("introduction/about the author",
                    join_laid_lines(author_lines, laid_width(author_lines)),
                    "The introduction, page 3: the first paragraph, the author's self-introduction."
                    f" Room: {room(*INTRO_ROOM)} for the page's paragraphs.", "intro/introduction.cpp")
        paragraphs = split_paragraphs(pages[n])
        for number, (first, count, message) in enumerate(paragraphs, 1):
            pot.add(f"introduction/page {n}", message,
                    f"The introduction, page {n} of 3, paragraph {number} of {len(paragraphs)}."
                    f" Room: {room(*INTRO_ROOM)} for all the page's paragraphs"
                    f"{' (after the author paragraph)' if n == 3 else ''}.",
                    f"data/intr{n}.tex")


def problem_texts(pot):
    for n in range(1, 17):
        letter = chr(64 + n)
        path = os.path.join(ROOT, "problems", "content", f"text2{letter}.txt")
        lines = read_lines(path)
        q, e, k = (int(x) for x in lines[0].split()[:3])
        question = lines[1:1 + q]
        answers = lines[1 + q:5 + q]
        explanation = lines[5 + q:5 + q + e]
        ref = rel(path)
        pot.add(f"problem {n}/question", join_laid_lines(question, laid_width(question)),
                f"Problem {n}: the question, in its box on the problem page."
                f" Room: {room(*QUESTION_ROOM)}.", ref)
        for i, answer in enumerate(answers):
            mark = " (the right answer)" if i + 1 == k else ""
            pot.add(f"problem {n}/answer {'ABCD'[i]}", collapsed(answer),
                    f"Problem {n}: answer {'ABCD'[i]}{mark}, after its letter in the answers' box."
                    f" Room: {room(*ANSWER_ROOM)}.", ref)
        pot.add(f"problem {n}/explanation", join_laid_lines(explanation, laid_width(explanation)),
                f"Problem {n}: the worked explanation, in its box under the question."
                f" Room: {room(*EXPLANATION_ROOM)}.", ref)
        feedback_texts(pot, n, answers)


def feedback_texts(pot, n, answers):
    letter = chr(64 + n)
    path = os.path.join(ROOT, "problems", "content", f"fb2{letter}.txt")
    if not os.path.exists(path):
        return
    lines = read_lines(path)
    tags = (lines[0].split() + ["-"] * 4)[:4]
    at = 1
    for a, tag in enumerate(tags):
        if tag == "-":
            continue
        pair = lines[at:at + 2]
        at += 2
        pot.add(f"problem {n}/feedback on answer {'ABCD'[a]}", join_laid_lines(pair, laid_width(pair)),
                f"Problem {n}: what the student who chose the wrong answer {'ABCD'[a]}"
                f" (\"{collapsed(answers[a])}\") is told: the mistake it shows ({tag}) and the law."
                f" Room: {room(*FEEDBACK_ROOM)} under the judgement.", rel(path))


def prediction_texts(pot):
    for path in sorted(glob.glob(os.path.join(ROOT, "chapter", "content", "predict*.txt"))):
        name = os.path.basename(path)[len("predict"):-len(".txt")]
        chapter, lesson = int(name[0]), int(name[1])
        lines = read_lines(path)
        q, e, k = (int(x) for x in lines[0].split()[:3])
        question = lines[1:1 + q]
        answers = lines[1 + q:5 + q]
        result = lines[5 + q]
        where = f"Chapter {chapter}, lesson {lesson}"
        context = f"prediction {chapter}.{lesson}"
        ref = rel(path)
        pot.add(f"{context}/question", join_laid_lines(question, laid_width(question)),
                f"{where}: the prediction asked before the picture moves."
                f" Room: {room(*PREDICTION_QUESTION_ROOM)}.", ref)
        for i, answer in enumerate(answers):
            mark = " (what the picture shows)" if i + 1 == k else ""
            pot.add(f"{context}/answer {'ABCD'[i]}", collapsed(answer),
                    f"{where}: prediction answer {'ABCD'[i]}{mark}. Room: {room(*ANSWER_ROOM)}.", ref)
        for verdict, english in (("right", "Right: "), ("wrong", "Not so: ")):
            pot.add(f"{context}/result line, prediction {verdict}", english + collapsed(result),
                    f"{where}: the line on the finished picture after a {verdict} prediction:"
                    f" what happened, and why. Room: {room(*RESULT_ROOM_PIXELS, 'pixels')}"
                    f" of 8-pixel characters, centred.", ref)


def packaging(pot):
    """The desktop entry's and the software centre's texts, as msgfmt --desktop
    and --xml look them up (by their English, without a context)."""
    import shutil
    import subprocess
    import tempfile
    sources = (("kinetra.desktop.in", "kinetra.desktop", ["-L", "Desktop"],
                "The desktop entry (the applications menu): "),
               ("kinetra.metainfo.xml.in", "kinetra.metainfo.xml", [],
                "The software centre's page of the program: "))
    with tempfile.TemporaryDirectory() as tmp:
        for source, name, options, what in sources:
            copy = os.path.join(tmp, name)
            shutil.copyfile(os.path.join(ROOT, "packaging", source), copy)
            out = os.path.join(tmp, name + ".pot")
            subprocess.run(["xgettext", "--from-code=UTF-8", "--omit-header", *options, "-o", out, copy],
                           check=True)
            sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
            import pseudo_locale
            with open(out, encoding="utf-8") as f:
                found = pseudo_locale.entries(f.read())
            for context, msgid in found:
                if "@" in msgid:
                    continue  # a value the build fills in
                kind = ("the keywords, separated and ended by ';'" if ";" in msgid and " " not in msgid
                        else "its name" if msgid == "Kinetra" else "a line or paragraph")
                pot.add(context, msgid, what + kind + ".", "packaging/" + source)


JS_STRING = r"'(?:[^'\\]|\\.)*'"
JS_MESSAGE = re.compile(r"\bmessage\(\s*(" + JS_STRING + r")\s*,\s*(" + JS_STRING + r"(?:\s*\+\s*" + JS_STRING + r")*)\s*\)")


def js_unescape(literal):
    body = literal[1:-1]
    return re.sub(r"\\(u[0-9a-fA-F]{4}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1).startswith("u") and len(m.group(1)) == 5
                  else {"n": "\n"}.get(m.group(1), m.group(1)), body)


def browser_page(pot):
    """The browser page's own texts: message('browser page/...', 'English')
    in web/*.js, and the elements of web/index.html marked data-message
    (their text) or data-message-label (their aria-label)."""
    import html
    for path in sorted(glob.glob(os.path.join(ROOT, "web", "*.js"))):
        with open(path, encoding="utf-8") as f:
            source = f.read()
        lines = source.split("\n")
        for m in JS_MESSAGE.finditer(source):
            context = js_unescape(m.group(1))
            text = "".join(js_unescape(l) for l in re.findall(JS_STRING, m.group(2)))
            pot.add(context, text, translators_note(lines, source.count("\n", 0, m.start())), rel(path))
    path = os.path.join(ROOT, "web", "index.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()
    for m in re.finditer(r"<(\w+)\b([^>]*)>", page):
        tag, attributes = m.group(1), m.group(2)
        named = dict(re.findall(r'([\w-]+)="([^"]*)"', attributes))
        where = f"#{named['id']}" if "id" in named else tag
        if "data-message" in named:
            text = html.unescape(page[m.end():page.index("<", m.end())])
            kind = "a button's face, as wide as its word or words" if tag == "button" else "a line"
            pot.add(named["data-message"], collapsed(" ".join(text.split())),
                    f"The browser page ({where}): {kind}.", rel(path))
        if "data-message-label" in named:
            pot.add(named["data-message-label"], html.unescape(named["aria-label"]),
                    f"The browser page ({where}): the name a screen reader gives it.", rel(path))


def make():
    pot = Pot()
    code_messages(pot)
    main_menu(pot)
    chapter_title_pages(pot)
    footer(pot)
    button_bar(pot)
    introduction(pot)
    problem_texts(pot)
    prediction_texts(pot)
    packaging(pot)
    browser_page(pot)
    return pot.text()


def main():
    global ROOT
    args = [a for a in sys.argv[1:] if a != "--check"]
    if args:
        ROOT = os.path.abspath(args[0])
    made = make()
    target = os.path.join(ROOT, "po", "kinetra.pot")
    if "--check" in sys.argv[1:]:
        try:
            with open(target, encoding="utf-8") as f:
                committed = f.read()
        except FileNotFoundError:
            committed = ""
        if committed != made:
            print("po/kinetra.pot is not what the sources make now: run tools/extract_messages.py",
                  file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(made)
    return 0


if __name__ == "__main__":
    sys.exit(main())
