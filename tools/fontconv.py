#!/usr/bin/env python3
"""Builds the program's glyph files from Debian font packages.

Run once by hand; the results are committed and neither the build nor the
program needs the packages:

    apt-get install console-setup-linux hershey-fonts-data
    python3 tools/fontconv.py [--out data] [--text-out device] [--preview DIR]

TEXT8X16.FNT and EXTRA.FNT go to device/ (compiled into the program, so the
text screen works before the data directory is known); the rest to data/.

Outputs (all multi-byte integers little-endian):

TEXT8X16.FNT  the text-mode glyphs.
    8 bytes  "KNTRF816"
    256 x 16 bytes: the 8 x 16 glyph of each CP437 code, one byte a row,
    top row first, most significant bit leftmost.

EXTRA.FNT     the glyphs of the characters beyond CP437, for the text screen
    and the default font.
    8 bytes  "KNTRXTR1"
    uint16   count
    count entries in rising code point order:
        uint16   the Unicode code point
        16 bytes its 8 x 16 glyph, as above
        8 bytes  its 8 x 8 glyph (all blank where the 8 x 8 sources lack it)

VGA16.DRV     the graphics driver: palette and the 8 x 8 default font. The
    program accepts only the file whose SHA-256 digest device/graph_text.cpp
    holds (kDriverDigest): a new file needs its new digest there.
    8 bytes  "KNTRDRV1"
    16 x 3 bytes: RGB of palette indices 0-15 (the standard VGA colours)
    256 x 8 bytes: the 8 x 8 glyph of each CP437 code, as above.

TRIP.CHR, SANS.CHR, LITT.CHR, GOTH.CHR   stroked fonts.
    8 bytes  "KNTRCHR2"
    uint8    height   TextHeight at the natural size (size 4), in pixels
    int8     top      top of the height box, font units (y down, baseline 0)
    int8     bottom   bottom of the height box (below the descenders)
    uint8    reserved (0)
    uint16   xScale   pixels a font unit at the natural size, times 1024
    uint16   yScale   the same vertically, nominal: height / (bottom - top).
                      The device fits the box to TextHeight rows at each size
                      (top on the first row, bottom on the last).
    256 x 4 bytes, one entry a CP437 code:
        uint16 index of the glyph's first point
        uint8  advance width, font units
        uint8  number of points
    uint16   number of points in all
    points, two bytes each: int8 x, int8 y in font units from the glyph's
        left edge and the baseline, y downward. Consecutive points are joined
        by lines; a point with x == -128 lifts the pen (the next point starts
        a new polyline). A code without a glyph has no points and advance 0.
        The glyphs' points follow one another: the CP437 codes' in order,
        then those of the characters beyond CP437.
    uint16   number of characters beyond CP437 that the font draws
    6 bytes each, in rising code point order:
        uint16 the Unicode code point (a character CP437 lacks)
        uint16, uint8, uint8 as a CP437 code's entry

Size n scales the natural size by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4
for n = 1 to 10.

Sources:
  8 x 16: /usr/share/consolefonts/Uni2-VGA16.psf.gz, the glyphs it lacks from
          FullGreek-VGA16.psf.gz (both PSF1 with a Unicode table).
  8 x 8:  Uni2-VGA8.psf.gz, then FullGreek-VGA8.psf.gz; the Greek letters
          of CP437 224-238 drawn here (the packaged ones are scrambled);
          codes no source has (158, 169, 236, 239, 240) are left blank.
  stroked: the Hershey fonts of hershey-fonts-data (.jhf, 96 glyphs for ASCII
          32-127 in order): rowmant (triplex), rowmans (sans-serif and small),
          gothiceng (gothic); Greek letters from greekc.jhf (the double-stroke
          Greek, with triplex and gothic) or greek.jhf (with the single-stroke
          fonts); symbols from mathlow.jhf; superscripts 2 and n are the
          font's own digit and letter scaled to 3/5 and raised.
  beyond CP437: every character of Uni2-VGA16 (8 x 16) and Uni2-VGA8 (8 x 8)
          that CP437 lacks, then of Uni1-VGA16 and Uni1-VGA8; the letters
          of Latin Extended-A that none of them has (and the 8 x 8
          ellipsis) are composed from their glyphs (composed_glyphs).
  stroked beyond ASCII: the Latin-1 letters, the Spanish marks (¿ ¡ ª º « »),
          quotes, dashes, the ellipsis, ≈ and the fractions are composed from
          each font's own glyphs (accented_table).
  A glyph is looked up in a PSF table by its own code point first (the
  glyph's first table entry), then as a listed look-alike.

--preview DIR writes PNG pictures of every source glyph and of the results.
"""

import argparse
import gzip
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CONSOLE_FONTS = "/usr/share/consolefonts"
HERSHEY = "/usr/share/hershey-fonts"
HERSHEY_SOURCES = ["rowmant", "rowmans", "gothiceng", "greek", "greekc", "mathlow"]

VGA_COLOURS = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


def cp437_unicode():
    """The CP437 -> Unicode table the program itself uses (device/cp437.h)."""
    with open(os.path.join(ROOT, "device", "cp437.h"), encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"kUnicode\[256\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    table = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    assert len(table) == 256, len(table)
    return table


# ---- PSF bitmap fonts ---------------------------------------------------------


def read_psf(name):
    """Returns (height, {unicode: rows}, {unicode: rows}) of a PSF1 or PSF2 font
    8 pixels wide: the glyphs by the first code point of their table entry, and
    by any code point of it (a table lists look-alikes after the glyph's own
    character, such as the triangle U+25B2 on the arrow U+2191)."""
    with gzip.open(os.path.join(CONSOLE_FONTS, name + ".psf.gz")) as f:
        data = f.read()
    glyphs = []
    table = {}
    primary = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        pos = 4
        for i in range(count):
            glyphs.append(data[pos:pos + height])
            pos += height
        if mode & 6:
            i = 0
            seq = False
            first = True
            while i < count and pos + 1 < len(data):
                (u,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if u == 0xFFFF:
                    i += 1
                    seq = False
                    first = True
                    continue
                if u == 0xFFFE:
                    seq = True
                elif not seq:
                    table.setdefault(u, glyphs[i])
                    if first:
                        primary.setdefault(u, glyphs[i])
                first = False
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, hsize, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        assert width == 8, width
        pos = hsize
        for i in range(count):
            glyphs.append(data[pos:pos + size])
            pos += size
        if flags & 1:
            i = 0
            while i < count and pos < len(data):
                end = pos
                while data[end] != 0xFF:
                    end += 1
                entry = data[pos:end].split(b"\xfe")[0].decode("utf-8")
                for ch in entry:
                    table.setdefault(ord(ch), glyphs[i])
                if entry:
                    primary.setdefault(ord(entry[0]), glyphs[i])
                pos = end + 1
                i += 1
    else:
        raise SystemExit(name + ": not a PSF font")
    return height, primary, table


def bitmap_font(height, sources, extra=None):
    """256 glyphs of `height` rows mapped from CP437 through the sources'
    Unicode tables, first source first. Returns (bytes, [missing codes])."""
    uni = cp437_unicode()
    fonts = [read_psf(s) for s in sources]
    for h, _, _ in fonts:
        assert h == height, (sources, h)
    # A glyph drawn as the character itself first, from any source; then one
    # that a table only lists as a look-alike.
    tables = [f[1] for f in fonts] + [f[2] for f in fonts]
    out = bytearray()
    missing = []
    for code in range(256):
        wanted = [uni[code]] + (extra or {}).get(uni[code], [])
        rows = None
        for table in tables:
            for u in wanted:
                if u in table:
                    rows = table[u]
                    break
            if rows is not None:
                break
        if code == 0:
            rows = bytes(height)  # NUL draws blank
        if rows is None:
            rows = bytes(height)
            missing.append(code)
        out += rows
    return bytes(out), missing


# Look-alike code points to try when a font lacks the CP437 one.
BITMAP_ALTERNATES = {
    0x25BA: [0x25B6, 0x25B8],  # ► black right-pointing pointer / triangle
    0x25C4: [0x25C0, 0x25C2],  # ◄
}


# In the 8 x 8 fonts of the package the glyphs of the Greek row (CP437 224 to
# 240) do not match their Unicode table (alpha shows a sharp s, gamma a box
# piece, ...). The letters there are drawn here instead, in the style of the
# rest of the font: strokes two pixels wide, baseline under row 6.
GREEK_8X8 = {
    0x03B1: """
        ........
        ........
        .###.##.
        ##.###..
        ##..##..
        ##.###..
        .###.##.
        ........""",
    0x0393: """
        #######.
        .##...#.
        .##.....
        .##.....
        .##.....
        .##.....
        ####....
        ........""",
    0x03C0: """
        ........
        #######.
        .##.##..
        .##.##..
        .##.##..
        .##.##..
        .##.##..
        ........""",
    0x03A3: """
        #######.
        ##...##.
        .##.....
        ..##....
        .##.....
        ##...##.
        #######.
        ........""",
    0x03C3: """
        ........
        ........
        .######.
        ##.##...
        ##..##..
        ##..##..
        .####...
        ........""",
    0x03C4: """
        ........
        ........
        .######.
        ##.##...
        ...##...
        ...##...
        ...###..
        ........""",
    0x03A6: """
        ..####..
        ...##...
        .######.
        ##.##.##
        .######.
        ...##...
        ..####..
        ........""",
    0x0398: """
        ..###...
        .##.##..
        ##...##.
        #######.
        ##...##.
        .##.##..
        ..###...
        ........""",
    0x03A9: """
        ..###...
        .##.##..
        ##...##.
        ##...##.
        .##.##..
        .##.##..
        ###.###.
        ........""",
    0x03B4: """
        ..####..
        .##.....
        ..##....
        .#####..
        ##..##..
        ##..##..
        .####...
        ........""",
    0x03C6: """
        ........
        .....##.
        .######.
        ##.##.##
        ##.##.##
        .######.
        .##.....
        ##......""",
    0x03B5: """
        ........
        ........
        .#####..
        ##......
        ####....
        ##......
        .#####..
        ........""",
}


def art_rows(text):
    rows = [r.strip() for r in text.strip().splitlines()]
    return bytes(sum(0x80 >> x for x, ch in enumerate(r) if ch == "#") for r in rows)


def write_text_font(out_dir):
    glyphs, missing = bitmap_font(
        16, ["Uni2-VGA16", "FullGreek-VGA16"], BITMAP_ALTERNATES)
    with open(os.path.join(out_dir, "TEXT8X16.FNT"), "wb") as f:
        f.write(b"KNTRF816" + glyphs)
    return glyphs, missing


# ---- glyphs beyond CP437 ------------------------------------------------------

# The blocks the text screen (and the default font, where its sources have
# them) must draw beyond CP437.
EXTRA_BLOCKS = [(0x00A0, 0x00FF), (0x0100, 0x017F), (0x0370, 0x03FF), (0x0400, 0x04FF)]
# Characters left out: the replacement character (a text never shows a
# stand-in for a character the screen lacks).
EXTRA_LEFT_OUT = {0xFFFD}


def accent_block(rows):
    """(first, end) of the topmost run of inked rows: a letter's accent."""
    first = next(i for i, r in enumerate(rows) if r)
    end = first
    while end < len(rows) and rows[end]:
        end += 1
    return first, end


def with_accent_of(letter, accented_model):
    """The letter (which carries an accent) with its accent replaced by that
    of the model (another letter with the wanted accent)."""
    a0, a1 = accent_block(letter)
    b0, b1 = accent_block(accented_model)
    out = bytearray(letter)
    out[a0:a1] = bytes(a1 - a0)
    top = a1 - (b1 - b0)
    if top < 0:
        return None
    out[top:a1] = accented_model[b0:b1]
    return bytes(out)


def shifted(rows, dx):
    return bytes(((r << -dx) if dx < 0 else (r >> dx)) & 0xFF for r in rows)


def overlay(*glyphs):
    out = bytearray(len(glyphs[0]))
    for rows in glyphs:
        for i, r in enumerate(rows):
            out[i] |= r
    return bytes(out)


def composed_glyphs(table):
    """Latin Extended-A letters the VGA fonts lack, made from their glyphs:
    breves put in the place of an acute, a middle dot beside L and l, the two
    letters of the ligatures side by side, the long s as an f without its bar."""
    made = {}

    def g(u):
        return table.get(u)

    breves = {0x0114: (0x00C9, 0x0102), 0x0115: (0x00E9, 0x0103), 0x012C: (0x00CD, 0x0102),
              0x012D: (0x00ED, 0x0103), 0x014E: (0x00D3, 0x0102), 0x014F: (0x00F3, 0x0103)}
    for u, (letter, model) in breves.items():
        if g(letter) and g(model):
            made[u] = with_accent_of(g(letter), g(model))
    dot = g(0x00B7)
    if dot and g(ord("L")):
        made[0x013F] = overlay(g(ord("L")), shifted(dot, 1))
    if dot and g(ord("l")):
        made[0x0140] = overlay(g(ord("l")), shifted(dot, 3))
    if g(ord("I")) and g(ord("J")):
        made[0x0132] = overlay(shifted(g(ord("I")), -2), shifted(g(ord("J")), 1))
    if g(ord("i")) and g(ord("j")):
        made[0x0133] = overlay(shifted(g(ord("i")), -2), shifted(g(ord("j")), 1))
    if g(0x2019) and g(ord("n")):
        made[0x0149] = overlay(shifted(g(0x2019), -3), shifted(g(ord("n")), 1))
    f = g(ord("f"))
    if f:
        # The stem is the row the glyph repeats most; the bar, the first row
        # through it that reaches left of it, becomes stem.
        inked = [r for r in f if r]
        stem = max(set(inked), key=inked.count)
        highest = 1 << (stem.bit_length() - 1)
        bar = next(i for i, r in enumerate(f) if r & stem == stem and r >= highest * 2)
        made[0x017F] = bytes(stem if i == bar else r for i, r in enumerate(f))
    period = g(ord("."))
    if period and 0x2026 not in table:
        # The ellipsis: three of the period's dots side by side.
        made[0x2026] = bytes(0xDB if r else 0 for r in period)
    return {u: rows for u, rows in made.items() if rows}


def extra_glyphs(height, sources):
    """{code point: rows} of every character the sources draw that CP437
    lacks, first source first, with the composed letters of Latin Extended-A."""
    cp = set(cp437_unicode())
    out = {}
    for name in sources:
        _, _, table = read_psf(name)
        for u, rows in table.items():
            if u not in cp and u not in EXTRA_LEFT_OUT and u not in out:
                assert len(rows) == height
                out[u] = rows
    everything = dict(out)
    for name in sources:
        for u, rows in read_psf(name)[2].items():
            everything.setdefault(u, rows)
    for u, rows in composed_glyphs(everything).items():
        out.setdefault(u, rows)
    return out


def write_extra_font(out_dir):
    """EXTRA.FNT: the text screen's and the default font's glyphs of the
    characters beyond CP437."""
    big = extra_glyphs(16, ["Uni2-VGA16", "Uni1-VGA16"])
    small = extra_glyphs(8, ["Uni2-VGA8", "Uni1-VGA8"])
    codes = sorted(big)
    out = bytearray(b"KNTRXTR1" + struct.pack("<H", len(codes)))
    for u in codes:
        assert u < 0x10000
        out += struct.pack("<H", u) + big[u] + small.get(u, bytes(8))
    with open(os.path.join(out_dir, "EXTRA.FNT"), "wb") as f:
        f.write(bytes(out))
    return big, small, [u for u in codes if u not in small]


def write_driver(out_dir):
    glyphs, missing = bitmap_font(8, ["Uni2-VGA8", "FullGreek-VGA8"], BITMAP_ALTERNATES)
    uni = cp437_unicode()
    glyphs = bytearray(glyphs)
    for code in range(224, 241):
        if uni[code] in GREEK_8X8:
            glyphs[code * 8:code * 8 + 8] = art_rows(GREEK_8X8[uni[code]])
        elif code not in (225, 230):  # sharp s and micro are right
            glyphs[code * 8:code * 8 + 8] = bytes(8)
            missing.append(code)
    glyphs = bytes(glyphs)
    missing = sorted(set(missing))
    palette = bytes(c for rgb in VGA_COLOURS for c in rgb)
    with open(os.path.join(out_dir, "VGA16.DRV"), "wb") as f:
        f.write(b"KNTRDRV1" + palette + glyphs)
    return glyphs, missing


# ---- pictures -----------------------------------------------------------------


def write_png(path, width, height, pixels):
    """pixels: bytes of width*height greyscale values."""
    raw = b"".join(b"\0" + pixels[y * width:(y + 1) * width] for y in range(height))

    def chunk(kind, payload):
        c = kind + payload
        return struct.pack(">I", len(payload)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def preview_bitmaps(path, glyphs, height, scale=3):
    cols, rows = 32, 8
    w, h = cols * 9 * scale, rows * (height + 1) * scale
    pix = bytearray([40]) * (w * h)
    for code in range(256):
        gx, gy = (code % cols) * 9 * scale, (code // cols) * (height + 1) * scale
        for y in range(height):
            bits = glyphs[code * height + y]
            for x in range(8):
                v = 255 if bits & (0x80 >> x) else 0
                for sy in range(scale):
                    for sx in range(scale):
                        pix[(gy + y * scale + sy) * w + gx + x * scale + sx] = v
    write_png(path, w, h, bytes(pix))


# ---- Hershey stroked fonts ------------------------------------------------------


def read_jhf(name):
    """The 96 glyphs of a .jhf file (ASCII 32 to 127 in order), each as
    (left, right, [stroke, ...]) with strokes as lists of (x, y) points in
    Hershey units, y downward, the glyph's centre at x = 0."""
    glyphs = []
    with open(os.path.join(HERSHEY, name + ".jhf"), encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            count = int(line[5:8])
            body = line[8:]
            assert len(body) >= 2 * count, (name, line)
            left, right = ord(body[0]) - 82, ord(body[1]) - 82
            strokes = [[]]
            for i in range(1, count):
                a, b = body[2 * i], body[2 * i + 1]
                if a == " " and b == "R":
                    strokes.append([])
                else:
                    strokes[-1].append((ord(a) - 82, ord(b) - 82))
            strokes = [st for st in strokes if st]
            xs = [x for st in strokes for x, _ in st]
            if xs and right - left <= 0:
                # A glyph whose bearings are missing (rowmant's J): the
                # bearings of its neighbours, two units beyond the strokes.
                left, right = min(xs) - 2, max(xs) + 2
            glyphs.append((left, right, strokes))
    assert len(glyphs) == 96, (name, len(glyphs))
    return glyphs


def draw_line(pix, w, h, x0, y0, x1, y1, v=255):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        if 0 <= x0 < w and 0 <= y0 < h:
            pix[y0 * w + x0] = v
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def preview_hershey(path, glyphs, scale=2, cols=16, cell=48):
    """All glyphs of a font in a grid; a grey line marks each baseline (y = 9
    in Hershey units) and grey ticks the left and right bearings."""
    rows = (len(glyphs) + cols - 1) // cols
    w, h = cols * cell * scale, rows * cell * scale
    pix = bytearray(w * h)
    for i, (left, right, strokes) in enumerate(glyphs):
        ox = (i % cols) * cell * scale + cell * scale // 2
        oy = (i // cols) * cell * scale + cell * scale // 2
        x0, x1 = (i % cols) * cell * scale, (i % cols + 1) * cell * scale - 1
        draw_line(pix, w, h, x0, oy + 9 * scale, x1, oy + 9 * scale, 70)
        draw_line(pix, w, h, x0, oy - cell * scale // 2, x0, oy + cell * scale // 2 - 1, 40)
        for bx in (left, right):
            draw_line(pix, w, h, ox + bx * scale, oy + 9 * scale - 3, ox + bx * scale, oy + 9 * scale + 3, 120)
        for st in strokes:
            for (ax, ay), (bx, by) in zip(st, st[1:]):
                draw_line(pix, w, h, ox + ax * scale, oy + ay * scale, ox + bx * scale, oy + by * scale)
            if len(st) == 1:
                draw_line(pix, w, h, ox + st[0][0] * scale, oy + st[0][1] * scale,
                          ox + st[0][0] * scale, oy + st[0][1] * scale)
    write_png(path, w, h, bytes(pix))


# Hershey glyphs are drawn in units with the baseline at y = 9, the top of the
# capitals at -12 and the bottom of the descenders at 16.
HERSHEY_BASELINE = 9
BOX_TOP, BOX_BOTTOM = -21, 7  # the height box, relative to the baseline

# The fonts: base font, Greek font, the Greek font's letter for each CP437
# Greek code, TextHeight at the natural size in pixels, and the horizontal
# scale (pixels a unit at the natural size). The vertical scale follows from
# the height and the box. The Latin fonts are narrowed a little so the
# lessons' longest captions fit across the screen at the sizes they use.
GREEK_SIMPLEX = {  # greek.jhf keeps the Latin letters' places
    224: "a", 225: "b", 226: "G", 227: "p", 228: "S", 229: "s", 230: "m", 231: "t",
    232: "F", 233: "Q", 234: "W", 235: "d", 237: "f", 238: "e",
}
GREEK_COMPLEX = {  # greekc.jhf goes in Greek alphabetical order
    224: "a", 225: "b", 226: "C", 227: "p", 228: "R", 229: "r", 230: "l", 231: "s",
    232: "U", 233: "H", 234: "X", 235: "d", 237: "u", 238: "e",
}
# CP437 code -> mathlow.jhf character.
MATH_SYMBOLS = {
    236: "_",   # infinity
    239: "g",   # intersection
    240: "@",   # identical to
    241: "!",   # plus-minus
    242: "'",   # greater or equal (double bar)
    243: "&",   # less or equal (double bar)
    246: "x",   # division
    248: "`",   # degree
    249: "$",   # bullet operator (centre dot)
    250: "$",   # middle dot
    251: "b",   # square root
}
STROKED_FONTS = {
    # file: (base, greek, greek map, height px, x scale, the accents' weight)
    "TRIP.CHR": ("rowmant", "greekc", GREEK_COMPLEX, 31, 0.90, 3),
    "SANS.CHR": ("rowmans", "greek", GREEK_SIMPLEX, 31, 0.89, 1),
    "LITT.CHR": ("rowmans", "greek", GREEK_SIMPLEX, 11, 0.34, 1),
    "GOTH.CHR": ("gothiceng", "greekc", GREEK_COMPLEX, 34, 0.85, 2),
}
PEN_UP = -128


def glyph_of(glyphs, ch):
    return glyphs[ord(ch) - 32]


def to_font_units(glyph):
    """(advance, strokes) relative to the left edge and the baseline."""
    left, right, strokes = glyph
    return right - left, [[(x - left, y - HERSHEY_BASELINE) for x, y in st] for st in strokes]


def superscript(glyph):
    """A glyph scaled to 3/5 and raised so its top is at the capitals' top."""
    advance, strokes = to_font_units(glyph)
    f = 0.6
    raise_by = BOX_TOP * (1 - f)
    pts = [[(round(x * f), round(y * f + raise_by)) for x, y in st] for st in strokes]
    return round(advance * f) + 2, pts


def build_stroked(base_name, greek_name, greek_map, weight):
    base = read_jhf(base_name)
    greek = read_jhf(greek_name)
    simplex_greek = read_jhf("greek")
    math = read_jhf("mathlow")
    table = {}
    for code in range(32, 127):
        table[code] = to_font_units(base[code - 32])
    # The Roman fonts draw '^' as an arrow; take the caret of the Greek font.
    if base_name.startswith("rowman"):
        table[ord("^")] = to_font_units(glyph_of(simplex_greek, "^"))
    for code, ch in greek_map.items():
        table[code] = to_font_units(glyph_of(greek, ch))
    for code, ch in MATH_SYMBOLS.items():
        table[code] = to_font_units(glyph_of(math, ch))
    table[253] = superscript(base[ord("2") - 32])  # superscript two
    table[252] = superscript(base[ord("n") - 32])  # superscript n
    table[255] = table[32]  # no-break space
    table.update(accented_table(base, weight, table))
    return table


# ---- accented letters ------------------------------------------------------------
#
# The Latin-1 letters (and the punctuation of Spanish texts) are composed from
# each font's own glyphs: a base letter and an accent whose strokes are drawn
# in the font's weight (one stroke for the simplex fonts, a wedge of three for
# triplex, two for gothic), sized to the font's x-height and cap height and
# centred on the letter's ink. Coordinates here are Hershey units (y down,
# baseline at y = 9, the glyph's centre at x = 0).

def measure(base):
    """The font's x-height and cap-height tops (Hershey y) from 'x' and 'H'."""
    x_top = min(y for st in glyph_of(base, "x")[2] for _, y in st)
    cap_top = min(y for st in glyph_of(base, "H")[2] for _, y in st)
    return x_top, cap_top


def ink_box(strokes):
    xs = [x for st in strokes for x, _ in st]
    ys = [y for st in strokes for _, y in st]
    return min(xs), min(ys), max(xs), max(ys)


def moved(strokes, dx=0, dy=0):
    return [[(x + dx, y + dy) for x, y in st] for st in strokes]


def scaled(strokes, fx, fy, cx=0, cy=0):
    """Scaled about (cx, cy), rounded to whole units."""
    return [[(round(cx + (x - cx) * fx), round(cy + (y - cy) * fy)) for x, y in st]
            for st in strokes]


def weighted_line(a, b, weight):
    """A stroke from a to b in the font's weight: one line, or a sliver that
    swells in its middle (two lines for gothic, three for triplex), as the
    fonts draw their own thick strokes."""
    (ax, ay), (bx, by) = a, b
    lines = [[a, b]]
    dx, dy = bx - ax, by - ay
    length = max(1.0, (dx * dx + dy * dy) ** 0.5)
    nx, ny = -dy / length, dx / length  # a unit across the stroke
    for k in ([1] if weight == 2 else [1, -1] if weight >= 3 else []):
        m = (round((ax + bx) / 2 + k * nx), round((ay + by) / 2 + k * ny))
        lines.append([a, m, b])
    return lines


def accent(kind, weight, bottom, top, glyphs):
    """The strokes of an accent centred on x = 0 between y = bottom and top
    (top < bottom: y runs down)."""
    mid = (bottom + top) / 2
    h = bottom - top
    if kind == "acute":
        return weighted_line((-2, bottom), (2, top), weight)
    if kind == "grave":
        return weighted_line((2, bottom), (-2, top), weight)
    if kind == "circumflex":
        return (weighted_line((-4, bottom), (0, top), weight)
                + weighted_line((4, bottom), (0, top), weight))
    if kind == "dieresis":
        dot = glyph_of(glyphs, ".")[2]
        x0, y0, x1, y1 = ink_box(dot)
        dy = round(mid - (y0 + y1) / 2)
        return moved(dot, -3 - round((x0 + x1) / 2), dy) + moved(dot, 3 - round((x0 + x1) / 2), dy)
    if kind == "tilde":
        # The font's own swung dash, made narrow and flat.
        wave = glyph_of(glyphs, "~")[2][: 1 if weight == 1 else 2]
        x0, y0, x1, y1 = ink_box(wave)
        centred = moved(wave, -(x0 + x1) / 2, -(y0 + y1) / 2)
        return moved(scaled(centred, 10 / (x1 - x0), 3 / (y1 - y0)), 0, round(mid))
    if kind == "ring":
        r = max(2, round(h / 2))
        ring = [[(round(r * _cos(a)), round(mid + r * _sin(a))) for a in range(0, 361, 45)]]
        if weight >= 2:
            ring.append([(round((r - 1) * _cos(a)), round(mid + (r - 1) * _sin(a)))
                         for a in range(0, 361, 60)])
        return ring
    raise ValueError(kind)


def _cos(deg):
    import math
    return math.cos(math.radians(deg))


def _sin(deg):
    import math
    return math.sin(math.radians(deg))


def dotless(glyph):
    """'i' without the strokes of its dot (those wholly above the x-height)."""
    left, right, strokes = glyph
    return left, right, [st for st in strokes if max(y for _, y in st) > -7]


def with_accent(glyph, kind, weight, capital, metrics, glyphs):
    """A letter (left, right, strokes) with an accent above it."""
    left, right, strokes = glyph
    x_top, cap_top = metrics
    gap = 2
    if capital:
        bottom = cap_top - gap - 2
        top = bottom - (x_top - cap_top) + 1
    else:
        bottom = x_top - gap
        top = cap_top
    if kind == "ring" and capital:
        bottom, top = cap_top - 1, cap_top - 6
    if kind in ("dieresis", "tilde") :
        top = top + 1
    x0, _, x1, _ = ink_box(strokes)
    marks = moved(accent(kind, weight, bottom, top, glyphs), round((x0 + x1) / 2))
    return left, right, strokes + marks


def side_by_side(a, b, overlap):
    """Two glyphs as one (a ligature such as Æ, a double quote): b's ink
    begins `overlap` units before a's ink ends (a negative overlap leaves
    that gap between them)."""
    la, ra, sa = a
    lb, rb, sb = b
    shift = ink_box(sa)[2] - overlap - ink_box(sb)[0]
    return la, max(ra, shift + rb), sa + moved(sb, shift)


def turned(glyph, drop):
    """A glyph turned half round about its ink's centre, then lowered (¿ ¡)."""
    left, right, strokes = glyph
    x0, y0, x1, y1 = ink_box(strokes)
    cx, cy = x0 + x1, y0 + y1  # twice the centre
    return left, right, [[(cx - x, cy - y + drop) for x, y in st] for st in strokes]


def accented_table(base, weight, table):
    """{key: (advance, strokes)} of the Latin-1 letters, the Spanish marks and
    the punctuation beyond ASCII, for the table's CP437 codes and (as
    one-character str keys) for the characters beyond CP437."""
    metrics = measure(base)
    x_top, cap_top = metrics
    g = lambda ch: glyph_of(base, ch)
    marks = {"\u0301": "acute", "\u0300": "grave", "\u0302": "circumflex",
             "\u0308": "dieresis", "\u0303": "tilde", "\u030A": "ring"}
    out = {}
    import unicodedata
    for u in list(range(0xC0, 0x100)) + [0x0152, 0x0153]:
        ch = chr(u)
        parts = unicodedata.normalize("NFD", ch)
        if len(parts) == 2 and parts[1] in marks and parts[0].isascii():
            letter = parts[0]
            glyph = dotless(g("i")) if letter == "i" else g(letter)
            out[ch] = with_accent(glyph, marks[parts[1]], weight, letter.isupper(), metrics, base)
    cedilla = g(",")[2]
    cx0, cy0, cx1, _ = ink_box(cedilla)
    for ch, letter in (("Ç", "C"), ("ç", "c")):
        left, right, strokes = g(letter)
        x0, _, x1, y1 = ink_box(strokes)
        out[ch] = (left, right, strokes + moved(cedilla, round((x0 + x1) / 2 - (cx0 + cx1) / 2),
                                                y1 - 1 - cy0))
    for ch, letter in (("Ø", "O"), ("ø", "o")):
        left, right, strokes = g(letter)
        x0, y0, x1, y1 = ink_box(strokes)
        out[ch] = (left, right, strokes + weighted_line((x0 - 1, y1 + 1), (x1 + 1, y0 - 1), min(weight, 2)))
    left, right, strokes = g("D")
    x0, y0, x1, y1 = ink_box(strokes)
    bar_y = round((y0 + y1) / 2)
    out["Ð"] = (left, right, strokes + [[(x0 - 2, bar_y), (x0 + 5, bar_y)]]
                + ([[(x0 - 2, bar_y + 1), (x0 + 5, bar_y + 1)]] if weight > 1 else []))
    left, right, strokes = g("o")
    x0, y0, x1, y1 = ink_box(strokes)
    # Eth: an o whose right side rises, leaning left, to the ascender, crossed.
    asc_x = round((x0 + x1) / 2)
    out["ð"] = (left, right, strokes + weighted_line((x1 - 1, y0 + 4), (asc_x - 2, cap_top), min(weight, 2))
                + [[(asc_x - 3, cap_top + 5), (asc_x + 3, cap_top + 2)]])
    left, right, strokes = g("p")
    x0, y0, _, _ = ink_box(strokes)
    stem = [[(x, cap_top), (x, y0 + 1)] for x in range(x0, x0 + min(weight, 2))]
    thorn = (left, right, strokes + stem)
    out["þ"] = thorn
    _, ty0, _, ty1 = ink_box(thorn[2])
    base_y = 9
    out["Þ"] = (left, right, [[(x, round(cap_top + (y - ty0) * (base_y - cap_top) / (ty1 - ty0)))
                               for x, y in st] for st in thorn[2]])
    out["Æ"] = side_by_side(g("A"), g("E"), 6)
    out["æ"] = side_by_side(g("a"), g("e"), 2)
    out["Œ"] = side_by_side(g("O"), g("E"), 3)
    out["œ"] = side_by_side(g("o"), g("e"), 2)
    out["¿"] = turned(g("?"), x_top - cap_top)
    out["¡"] = turned(g("!"), x_top - cap_top)
    # Guillemets: the font's angle brackets, small, twice, at the x-height's middle.
    for ch, src in (("«", "<"), ("»", ">")):
        left, right, strokes = g(src)
        x0, y0, x1, y1 = ink_box(strokes)
        small = scaled(moved(strokes, -(x0 + x1) / 2, -(y0 + y1) / 2), 0.4, 0.5)
        mid = round((x_top + 9) / 2)
        out[ch] = (-7, 7, moved(small, -2, mid) + moved(small, 3, mid))
    # Ordinal indicators and superscripts one and three.
    for ch, letter in (("ª", "a"), ("º", "o")):
        adv, pts = superscript(g(letter))
        x0, _, x1, y1 = ink_box(pts)
        pts = pts + [[(x0, y1 + 3), (x1, y1 + 3)]]
        out[ch] = ("units", adv, pts)
    for ch, digit in (("¹", "1"), ("³", "3")):
        adv, pts = superscript(g(digit))
        out[ch] = ("units", adv, pts)
    # Quotes, dashes and the ellipsis from the font's own marks.
    q_close = g("'")
    q_open = g("`")
    out["’"] = q_close
    out["‘"] = q_open
    out["”"] = side_by_side(q_close, q_close, -2)
    out["“"] = side_by_side(q_open, q_open, -2)
    left, right, strokes = g("-")
    out["–"] = (left + 3, right - 3, scaled(strokes, 0.7, 1))
    out["—"] = (left - 4, right + 4, scaled(strokes, 1.45, 1))
    dot = g(".")
    out["…"] = side_by_side(side_by_side(dot, dot, -3), dot, -3)
    # Almost equal: the font's equals sign with its bars made swung dashes.
    left, right, strokes = g("=")
    x0, y0, x1, y1 = ink_box(strokes)
    wave = glyph_of(base, "~")[2][: 1 if weight == 1 else 2]
    wx0, wy0, wx1, wy1 = ink_box(wave)
    wave = scaled(moved(wave, -(wx0 + wx1) / 2, -(wy0 + wy1) / 2), (x1 - x0) / (wx1 - wx0),
                  3 / (wy1 - wy0))
    cx = round((x0 + x1) / 2)
    out["≈"] = (left, right, moved(wave, cx, y0) + moved(wave, cx, y1))
    # Vulgar fractions: a raised numerator, a slash and a denominator on the line.
    slash = g("/")[2]
    for ch, num, den in (("½", "1", "2"), ("¼", "1", "4"), ("¾", "3", "4")):
        n_adv, n_pts = superscript(g(num))
        d_adv, d_pts = superscript(g(den))
        d_bottom = max(y for st in d_pts for _, y in st)
        sx0, sy0, sx1, sy1 = ink_box(slash)
        bar = scaled(moved(slash, -(sx0 + sx1) / 2, -(sy0 + sy1) / 2), 0.6, 0.75)
        bar = moved(bar, n_adv, round((cap_top - 9) / 2))  # font units: centred on the caps
        pts = n_pts + bar + moved(d_pts, n_adv + 2, -d_bottom)
        out[ch] = ("units", n_adv + d_adv + 2, pts)
    out["´"] = (-5, 5, accent("acute", weight, x_top - 2, cap_top, base))
    out["¨"] = (-6, 6, accent("dieresis", weight, x_top - 2, cap_top + 1, base))
    out["¸"] = (-5, 5, moved(cedilla, -round((cx0 + cx1) / 2), 9 - cy0))

    cp = cp437_unicode()
    result = {}
    for ch, glyph in out.items():
        advance, strokes = (glyph[1], glyph[2]) if glyph[0] == "units" else to_font_units(glyph)
        # Every point within the advance: a mark that reaches beyond the
        # letter widens it.
        lo = min(0, min(x for st in strokes for x, _ in st))
        advance = max(advance, max(x for st in strokes for x, _ in st)) - lo
        strokes = [[(x - lo, y) for x, y in st] for st in strokes]
        key = cp.index(ord(ch)) if ord(ch) in cp else ch
        if key in table:
            continue  # a glyph the font has had (a CP437 symbol)
        result[key] = (advance, strokes)
    return result


def write_stroked(path, table, height, xscale):
    """table: {key: (advance, strokes)}, a key being a CP437 code (0-255) or a
    character beyond CP437 (its code point as a one-character str)."""
    yscale = height / (BOX_BOTTOM - BOX_TOP)
    directory = bytearray()
    beyond = bytearray()
    points = bytearray()
    count = 0
    cp = set(cp437_unicode())
    extra = sorted(ord(k) for k in table if isinstance(k, str))
    assert not any(u in cp for u in extra), [hex(u) for u in extra if u in cp]
    for key in list(range(256)) + [chr(u) for u in extra]:
        advance, strokes = table.get(key, (0, []))
        start = count
        for i, st in enumerate(strokes):
            if i:
                points += struct.pack("<bb", PEN_UP, 0)
                count += 1
            for x, y in st:
                assert -127 <= x <= 127 and -128 <= y <= 127, (key, x, y)
                points += struct.pack("<bb", x, y)
                count += 1
        assert 0 <= advance < 256 and count - start < 256, (key, advance)
        entry = struct.pack("<HBB", start, advance, count - start)
        if isinstance(key, str):
            beyond += struct.pack("<H", ord(key)) + entry
        else:
            directory += entry
    header = struct.pack("<8sBbbBHH", b"KNTRCHR2", height, BOX_TOP, BOX_BOTTOM, 0,
                         round(xscale * 1024), round(yscale * 1024))
    with open(path, "wb") as f:
        f.write(header + directory + struct.pack("<H", count) + points
                + struct.pack("<H", len(extra)) + beyond)


def preview_stroked(path, table, height, xscale, sizes=(1, 2, 3, 4), text=None):
    """Renders a font's glyphs the way the device does, at a few sizes."""
    factors = {1: (3, 5), 2: (2, 3), 3: (3, 4), 4: (1, 1), 5: (4, 3), 6: (5, 3),
               7: (2, 1), 8: (5, 2), 9: (3, 1), 10: (4, 1)}
    yscale = height / (BOX_BOTTOM - BOX_TOP)
    codes = [c for c in range(256) if table.get(c, (0, []))[1] or c == 32]
    lines = []
    for size in sizes:
        for i in range(0, len(codes), 48):
            lines.append((size, codes[i:i + 48]))
    if text:
        for size in sizes:
            lines.append((size, list(text)))
    w = 1200
    rows = []
    y = 4
    for size, line in lines:
        num, den = factors[size]
        rows.append((y, size, line))
        y += height * num // den + 6
    h = y
    pix = bytearray(w * h)
    for top, size, line in rows:
        num, den = factors[size]
        sx, sy = xscale * num / den, yscale * num / den
        base = top + round(-BOX_TOP * sy)
        draw_line(pix, w, h, 0, top, 3, top, 90)
        draw_line(pix, w, h, 0, top + height * num // den - 1, 3, top + height * num // den - 1, 90)
        pen = 0
        for code in line:
            advance, strokes = table.get(code, (0, []))
            for st in strokes:
                pts = [(4 + round((pen + x) * sx), base + round(y * sy)) for x, y in st]
                for a, b in zip(pts, pts[1:] or pts):
                    draw_line(pix, w, h, a[0], a[1], b[0], b[1])
            pen += advance + (0 if text else 6)
    write_png(path, w, h, bytes(pix))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "data"))
    ap.add_argument("--text-out", default=os.path.join(ROOT, "device"))
    ap.add_argument("--preview", help="directory for PNG pictures of every glyph")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    text, missing = write_text_font(args.text_out)
    print("TEXT8X16.FNT: missing codes", missing)
    big, small, no_small = write_extra_font(args.text_out)
    print("EXTRA.FNT: %d characters, %d without an 8 x 8 glyph:" % (len(big), len(no_small)),
          " ".join("U+%04X" % u for u in no_small))
    drv, missing = write_driver(args.out)
    print("VGA16.DRV: missing codes", missing)

    fonts = {}
    for name, (base, greek, greek_map, height, xscale, weight) in STROKED_FONTS.items():
        fonts[name] = build_stroked(base, greek, greek_map, weight)
        write_stroked(os.path.join(args.out, name), fonts[name], height, xscale)

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        sample = [ord(c) for c in "The girl on the surface of the moon will weigh"] + [
            32, 224, 32, 225, 32, 230, 32, 231, 32, 234, 32, 228, 32, 253, 32, 242, 32, 243, 32, 248,
            32, 241, 32, 251]
        for name, (base, greek, greek_map, height, xscale, _) in STROKED_FONTS.items():
            preview_stroked(os.path.join(args.preview, name + ".png"), fonts[name], height, xscale,
                            (1, 2, 3, 4) if name != "GOTH.CHR" else (2, 4, 10), sample)
        preview_bitmaps(os.path.join(args.preview, "text8x16.png"), text, 16)
        preview_bitmaps(os.path.join(args.preview, "vga8x8.png"), drv, 8)
        for name in HERSHEY_SOURCES:
            preview_hershey(os.path.join(args.preview, name + ".png"), read_jhf(name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
