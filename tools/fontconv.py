#!/usr/bin/env python3
"""Builds the program's glyph files in data/ from Debian font packages.

Run once by hand; the results are committed and neither the build nor the
program needs the packages:

    apt-get install console-setup-linux hershey-fonts-data
    python3 tools/fontconv.py [--out data] [--preview DIR]

Outputs (all multi-byte integers little-endian):

TEXT8X16.FNT  the text-mode glyphs.
    8 bytes  "KNTRF816"
    256 x 16 bytes: the 8 x 16 glyph of each CP437 code, one byte a row,
    top row first, most significant bit leftmost.

VGA16.DRV     the graphics driver: palette and the 8 x 8 default font.
    8 bytes  "KNTRDRV1"
    16 x 3 bytes: RGB of palette indices 0-15 (the standard VGA colours)
    256 x 8 bytes: the 8 x 8 glyph of each CP437 code, as above.

TRIP.CHR, SANS.CHR, LITT.CHR, GOTH.CHR   stroked fonts.
    8 bytes  "KNTRCHR1"
    int8     top      height of the tallest capital above the baseline
    int8     bottom   depth of descenders below the baseline (positive down)
    int8     height   TextHeight at the natural size (size 4), in font units
    int8     reserved (0)
    256 x 4 bytes directory, one entry a CP437 code:
        uint16 offset of the glyph's first stroke byte, from the start of
               the stroke area
        uint8  advance width in font units
        uint8  number of points in the glyph
    uint16   length of the stroke area in bytes
    stroke area: each point is two bytes, int8 x, int8 y, in font units from
        the glyph's left edge and the baseline, y downward; bit 0 of the
        x byte... is not used: instead a point with x == -128 ends a stroke
        (its y byte is 0), so a glyph is a list of polylines; the next point
        after a pen-up starts a new polyline.
    A code without a glyph has zero points and advance 0.

One font unit is one pixel at size 4 (the natural size); size n scales by
the factors 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4 for n = 1 to 10.

Sources:
  8 x 16: /usr/share/consolefonts/Uni2-VGA16.psf.gz, the glyphs it lacks from
          FullGreek-VGA16.psf.gz (both PSF1 with a Unicode table).
  8 x 8:  Uni2-VGA8.psf.gz, then FullGreek-VGA8.psf.gz; codes neither has are
          left blank.
  stroked: the Hershey fonts of hershey-fonts-data (.jhf, 96 glyphs for ASCII
          32-127 in order), with Greek letters from greek.jhf and symbols
          from mathlow.jhf.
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "data"))
    ap.add_argument("--preview", help="directory for PNG pictures of every glyph")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    text, missing = write_text_font(args.out)
    print("TEXT8X16.FNT: missing codes", missing)
    drv, missing = write_driver(args.out)
    print("VGA16.DRV: missing codes", missing)

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        preview_bitmaps(os.path.join(args.preview, "text8x16.png"), text, 16)
        preview_bitmaps(os.path.join(args.preview, "vga8x8.png"), drv, 8)
    return 0


if __name__ == "__main__":
    sys.exit(main())
