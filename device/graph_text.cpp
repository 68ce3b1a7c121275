// Text on the graphics screen: the 8 x 8 default font from the driver file and
// the four stroked fonts from their .CHR files (formats: tools/fontconv.py).
//
// The default font draws its 8 x 8 cells magnified n times at size n. A stroked
// font is a set of polylines in font units, scaled by the size's factor and
// drawn one pixel wide in the current colour. Both clip to the viewport pixel
// by pixel. Fonts are read when graphics mode first starts, and again only when
// their file has changed; drawing allocates nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "device/describe.h"
#include "device/file_stamp.h"
#include "device/file_system.h"
#include "device/graph_internal.h"
#include "device/host/screen.h"
#include "device/messages.h"
#include "device/sha256.h"
#include "device/textfile.h"

namespace device::gfx {
namespace {

constexpr int kGlyphCount = 256;
constexpr int kCellPx = 8;  // default font cell at size 1
constexpr int kMinSize = 1;
constexpr int kMaxSize = 10;
constexpr int kNaturalSize = 4;

// ---- driver file: "KNTRDRV1", 16 x RGB, 256 x 8 glyph rows --------------------

constexpr std::size_t kMagicBytes = 8;
constexpr std::size_t kPaletteBytes = 16 * 3;
constexpr std::size_t kDefaultGlyphBytes = kGlyphCount * kCellPx;
constexpr std::size_t kDriverBytes = kMagicBytes + kPaletteBytes + kDefaultGlyphBytes;

// The digest of the driver file the program ships (sha256sum data/VGA16.DRV;
// tools/fontconv.py makes the file: a new one needs its digest here).
constexpr const char* kDriverDigest =
    "4b32a87679462345c946ecf28bfe3a8a8b6bc219867da8bc7c5d5d7be1f61f0b";

std::array<std::uint8_t, kDefaultGlyphBytes> defaultGlyphs{};

// ---- stroked fonts --------------------------------------------------------------

constexpr char kFontMagic[] = "KNTRCHR2";
constexpr std::size_t kFontHeaderBytes = kMagicBytes + 8;
constexpr std::size_t kFontEntryBytes = 4;
constexpr std::size_t kBeyondEntryBytes = 6;  // code point, then an entry
constexpr int kPenUp = -128;
constexpr int kScaleOne = 1024;  // xScale is pixels a unit times this
// Header, table, point count, at most 65535 points of two bytes, the count of
// glyphs beyond CP437 and theirs.
constexpr std::size_t kMaxFontBytes = kFontHeaderBytes + kGlyphCount * kFontEntryBytes + 2 +
                                      65535 * 2 + 2 + 65535 * kBeyondEntryBytes;

struct GlyphEntry {
  std::uint16_t first = 0;  // index of the first point
  std::uint8_t advance = 0;
  std::uint8_t count = 0;
};

struct StrokedFont {
  bool loaded = false;
  int height = 0;           // TextHeight at the natural size, pixels
  int top = 0, bottom = 0;  // height box, font units from the baseline, y down
  int xScale = 0;
  std::array<GlyphEntry, kGlyphCount> glyphs{};  // by CP437 code
  // The characters beyond CP437 that it draws, in rising order, and their glyphs.
  std::vector<char32_t> beyond;
  std::vector<GlyphEntry> beyondGlyphs;
  std::vector<std::int8_t> points;  // x, y pairs
};

// A character of a text as the fonts look it up: a CP437 code (0-255), or
// kBeyond + a character that CP437 lacks. A CP437 string's bytes and the
// characters of its UTF-8 form have the same keys.
using CharKey = std::uint32_t;
constexpr CharKey kBeyond = 256;

CharKey KeyOf(char32_t c) {
  // A control character is none of the CP437 glyphs below 32 (its UTF-8 form
  // is ☺, ◙ ...): no font draws it.
  const int code = c < 0x20 ? -1 : utf8::Cp437CodeOf(c);
  return code >= 0 ? static_cast<CharKey>(code) : kBeyond + c;
}

template <typename F>
void ForEachKey(CpStr text, F&& f) {
  for (std::size_t i = 0; i < text.size(); ++i) f(static_cast<CharKey>(text[i]));
}
template <typename F>
void ForEachKey(Utf8Str text, F&& f) {
  for (const char32_t c : text) f(KeyOf(c));
}

// The glyph of a character; an empty one (no points, no advance) when the
// font lacks it.
const GlyphEntry& GlyphOf(const StrokedFont& font, CharKey key) {
  static const GlyphEntry kNone{};
  if (key < kBeyond) return font.glyphs[key];
  const char32_t c = key - kBeyond;
  const auto it = std::lower_bound(font.beyond.begin(), font.beyond.end(), c);
  if (it == font.beyond.end() || *it != c) return kNone;
  return font.beyondGlyphs[static_cast<std::size_t>(it - font.beyond.begin())];
}

// The 8 x 8 rows of a character in the default font, or null when it has none.
const std::uint8_t* DefaultRowsOf(CharKey key) {
  return key < kBeyond ? DefaultGlyph(static_cast<std::uint8_t>(key))
                       : device::DefaultGlyphBeyondCp437(key - kBeyond);
}

// Indexed by font number; entry 0 (DefaultFont) stays unloaded.
std::array<StrokedFont, GothicFont + 1> fonts;
constexpr const char* kFontFiles[GothicFont + 1] = {nullptr, "TRIP.CHR", "LITT.CHR", "SANS.CHR",
                                                    "GOTH.CHR"};

// The font files named on stderr in this run.
std::set<std::string> reportedFonts;

// ---- the files as last read -------------------------------------------------------
//
// Every graphics page enters the mode, and the driver's digest and the fonts'
// structure are checked on reading (about 0.4 million instructions a page).
// A file whose stamp is as when it was read last is not read again: the
// driver's glyphs and the parsed font are still the ones it held.

struct LastRead {
  std::string path;
  std::optional<FileStamp> stamp;  // none: read again next time
};

bool Unchanged(const LastRead& last, const std::string& path, std::optional<FileStamp>& stamp) {
  stamp = TrustedStampOf(path);
  return stamp && last.stamp && last.path == path && *last.stamp == *stamp;
}

// The driver file whose glyphs are in defaultGlyphs (a loaded one only).
LastRead driverRead;
// Each font's file as last read and whether it held a sound font (then parsed
// into fonts[]); a file that could not be read is not kept.
struct FontRead {
  LastRead file;
  bool sound = false;
};
std::array<FontRead, GothicFont + 1> fontReads;
std::uint64_t filesRead = 0;

// The size's factor on the natural size.
struct Factor {
  int num, den;
};
constexpr Factor kFactors[kMaxSize + 1] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                           {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
static_assert(kFactors[kNaturalSize].num == kFactors[kNaturalSize].den);

int ClampSize(int size) { return size < kMinSize ? kMinSize : size > kMaxSize ? kMaxSize : size; }

// a / b rounded to the nearest integer, halves away from zero (b > 0).
long RoundDiv(long a, long b) { return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)); }

// A file's bytes as read by ReadRegularFile, without copying them.
std::span<const std::uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

unsigned Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Reads a font file as tools/fontconv.py makes it, checking that its parts
// hold together: the header's metrics, a table whose glyphs follow one another
// through the points, pen lifts only between two strokes, every point within
// its glyph's advance and near the height box, and every printable ASCII
// character drawn. A file cut short, padded or garbled fails.
bool ParseFont(std::span<const std::uint8_t> bytes, StrokedFont& font) {
  const std::size_t tableEnd = kFontHeaderBytes + kGlyphCount * kFontEntryBytes;
  if (bytes.size() < tableEnd + 2) return false;
  if (std::memcmp(bytes.data(), kFontMagic, kMagicBytes) != 0) return false;
  const std::uint8_t* h = bytes.data() + kMagicBytes;
  font.height = h[0];
  font.top = static_cast<std::int8_t>(h[1]);
  font.bottom = static_cast<std::int8_t>(h[2]);
  font.xScale = static_cast<int>(Le16(h + 4));
  if (font.height < 2 || font.top >= 0 || font.bottom <= 0 || h[3] != 0 || font.xScale == 0)
    return false;
  const unsigned total = Le16(bytes.data() + tableEnd);
  const std::size_t beyondAt = tableEnd + 2 + 2 * static_cast<std::size_t>(total);
  if (bytes.size() < beyondAt + 2) return false;
  const unsigned beyondCount = Le16(bytes.data() + beyondAt);
  if (bytes.size() != beyondAt + 2 + kBeyondEntryBytes * beyondCount) return false;
  const auto* points = reinterpret_cast<const std::int8_t*>(bytes.data() + tableEnd + 2);
  const int box = font.bottom - font.top;
  font.beyond.clear();
  font.beyondGlyphs.assign(beyondCount, GlyphEntry{});
  unsigned next = 0;  // where the next glyph's points begin
  // The CP437 codes' glyphs, then those beyond CP437, one after the other.
  for (unsigned index = 0; index < kGlyphCount + beyondCount; ++index) {
    const bool isBeyond = index >= kGlyphCount;
    const std::uint8_t* e =
        isBeyond ? bytes.data() + beyondAt + 2 + kBeyondEntryBytes * (index - kGlyphCount) + 2
                 : bytes.data() + kFontHeaderBytes + index * kFontEntryBytes;
    GlyphEntry& g = isBeyond ? font.beyondGlyphs[index - kGlyphCount] : font.glyphs[index];
    g.first = static_cast<std::uint16_t>(Le16(e));
    g.advance = e[2];
    g.count = e[3];
    if (isBeyond) {
      // In rising order, each a character that CP437 lacks, each drawn.
      const char32_t c = Le16(e - 2);
      if ((!font.beyond.empty() && c <= font.beyond.back()) || c < 0x20 ||
          utf8::Cp437CodeOf(c) >= 0 || g.advance == 0)
        return false;
      font.beyond.push_back(c);
    }
    if (g.count == 0) continue;
    if (g.first != next || g.advance == 0) return false;
    next += g.count;
    if (next > total) return false;
    for (int k = 0; k < g.count; ++k) {
      const int x = points[2 * (g.first + k)], y = points[2 * (g.first + k) + 1];
      if (x == kPenUp) {
        const bool between = k > 0 && k + 1 < g.count && points[2 * (g.first + k - 1)] != kPenUp;
        if (y != 0 || !between) return false;
      } else if (x < 0 || x > g.advance || y < font.top - box || y > font.bottom + box) {
        return false;
      }
    }
  }
  if (next != total) return false;
  for (int code = '!'; code <= '~'; ++code)
    if (font.glyphs[code].count == 0) return false;
  if (font.glyphs[' '].advance == 0) return false;
  font.points.assign(points, points + 2 * static_cast<std::size_t>(total));
  return true;
}

// The stroked font text is drawn in, or null for the default font.
const StrokedFont* CurrentStrokedFont() {
  const int font = State().font;
  if (font <= DefaultFont || font > GothicFont || !fonts[font].loaded) return nullptr;
  return &fonts[font];
}

// Font units to pixels at the current size.
long ScaleX(const StrokedFont& font, const Factor& f, long units) {
  return RoundDiv(units * font.xScale * f.num, static_cast<long>(f.den) * kScaleOne);
}
// Vertically the height box is fitted to TextHeight rows, so the ink of a line
// never reaches beyond its height at any size.
long ScaleY(const StrokedFont& font, const Factor& f, long units) {
  return RoundDiv(units * (font.height * f.num / f.den - 1), font.bottom - font.top);
}

template <typename Text>
int StrokedWidth(const StrokedFont& font, const Factor& f, Text text) {
  long units = 0;
  ForEachKey(text, [&](CharKey key) { units += GlyphOf(font, key).advance; });
  return static_cast<int>(ScaleX(font, f, units));
}

int StrokedHeight(const StrokedFont& font, const Factor& f) { return font.height * f.num / f.den; }

// What the text being drawn marks its pixels with (Screen::textInk): its
// index plus one, or 0 where it is drawn in its background's colour (a
// caption rubbed out by drawing it again in the colour behind it).
int textMark = 0;

void PlotText(int x, int y, int colour) {
  Plot(x, y, colour);
  MarkTextInk(x, x, y, textMark);
}

// A one-pixel line with both end points, clipped by Plot.
void StrokeLine(int x1, int y1, int x2, int y2, int colour) {
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = y2 > y1 ? y1 - y2 : y2 - y1;  // negative
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    PlotText(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

template <typename Text>
void DrawStroked(const StrokedFont& font, const Factor& f, int left, int top, Text text,
                 int colour) {
  long pen = 0;  // font units from the left edge, so rounding never accumulates
  ForEachKey(text, [&](CharKey key) {
    const GlyphEntry& g = GlyphOf(font, key);
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (int k = 0; k < g.count; ++k) {
      const int ux = font.points[2 * (g.first + k)];
      const int uy = font.points[2 * (g.first + k) + 1];
      if (ux == kPenUp) {
        penDown = false;
        continue;
      }
      const int x = left + static_cast<int>(ScaleX(font, f, pen + ux));
      const int y = top + static_cast<int>(ScaleY(font, f, uy - font.top));
      if (penDown) {
        StrokeLine(lastX, lastY, x, y, colour);
      } else if (k + 1 == g.count || font.points[2 * (g.first + k + 1)] == kPenUp) {
        PlotText(x, y, colour);  // a single point: a dot
      }
      penDown = true;
      lastX = x;
      lastY = y;
    }
    pen += g.advance;
  });
}

// How many characters of the text the default font draws (each one cell).
template <typename Text>
int DefaultCells(Text text) {
  int cells = 0;
  ForEachKey(text, [&](CharKey key) { cells += DefaultRowsOf(key) != nullptr; });
  return cells;
}

template <typename Text>
void DrawDefault(int left, int top, int size, Text text, int colour) {
  int i = 0;
  ForEachKey(text, [&](CharKey key) {
    const std::uint8_t* rows = DefaultRowsOf(key);
    if (rows == nullptr) return;
    const int cellLeft = left + i++ * kCellPx * size;
    for (int r = 0; r < kCellPx; ++r) {
      const unsigned bits = rows[r];
      for (int c = 0; c < kCellPx;) {
        if (!(bits & (0x80u >> c))) {
          ++c;
          continue;
        }
        int end = c;
        while (end + 1 < kCellPx && (bits & (0x80u >> (end + 1)))) ++end;
        for (int k = 0; k < size; ++k) {
          HSpan(cellLeft + c * size, cellLeft + (end + 1) * size - 1, top + r * size + k, colour);
          MarkTextInk(cellLeft + c * size, cellLeft + (end + 1) * size - 1, top + r * size + k,
                      textMark);
        }
        c = end + 1;
      }
    }
  });
}

// Left edge and top of a text box of width w and height h placed at (x, y)
// under the current justification. `baseline` is the box's baseline offset
// from its top (stroked fonts put the baseline, not the bottom, at y).
void Place(int x, int y, int w, int h, int baseline, int& left, int& top) {
  const GraphState& s = State();
  left = s.hJustify == CenterText ? x - w / 2 : s.hJustify == RightText ? x - w : x;
  top = s.vJustify == TopText ? y : s.vJustify == BottomText ? y - baseline : y - h / 2;
}

// A horizontal text's box on the screen, kept for measuring its contrast.
void RecordBox(int left, int top, int w, int h) {
  const GraphState& s = State();
  if (s.direction != HorizDir || w <= 0 || h <= 0) return;
  device::RecordDrawnTextBox({s.view.x1 + left, s.view.y1 + top, w, h, s.colour});
}

// The mark of a text about to be drawn in `colour` over the box at viewport
// (left, top), w x h: none when the colour is the one the box mostly shows.
int MarkFor(int left, int top, int w, int h, int colour) {
  const GraphState& s = State();
  std::array<int, 16> counts{};
  const device::Screen& screen = device::TheScreen();
  for (int y = std::max(0, s.view.y1 + top); y < std::min(kScreenHeightPx, s.view.y1 + top + h);
       ++y)
    for (int x = std::max(0, s.view.x1 + left); x < std::min(kScreenWidthPx, s.view.x1 + left + w);
         ++x)
      ++counts[screen.pixels[y * kScreenWidthPx + x] & 15];
  const int most =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  return most == (colour & 15) ? 0 : (colour & 15) + 1;
}

template <typename Text>
void Draw(int x, int y, Text text) {
  const GraphState& s = State();
  if (!s.active) return;
  MarkScreenChanged();
  const int colour = s.colour;
  if (const StrokedFont* font = CurrentStrokedFont()) {
    const Factor& f = kFactors[ClampSize(s.size)];
    int left = 0, top = 0;
    const int w = StrokedWidth(*font, f, text);
    const int h = StrokedHeight(*font, f);
    Place(x, y, w, h, static_cast<int>(ScaleY(*font, f, -font->top)), left, top);
    textMark = MarkFor(left, top, w, h, colour);
    DrawStroked(*font, f, left, top, text, colour);
    RecordBox(left, top, w, h);
    return;
  }
  const int size = ClampSize(s.size);
  const int cell = kCellPx * size;
  int left = 0, top = 0;
  const int w = DefaultCells(text) * cell;
  Place(x, y, w, cell, cell - 1, left, top);
  textMark = MarkFor(left, top, w, cell, colour);
  DrawDefault(left, top, size, text, colour);
  RecordBox(left, top, w, cell);
}

}  // namespace

DriverLoad LoadDriver(const std::string& directoryPrefix) {
  const std::string path = JoinPath(directoryPrefix, kDriverFileName);
  std::optional<FileStamp> stamp;
  if (Unchanged(driverRead, path, stamp)) return DriverLoad::Loaded;
  driverRead = LastRead{};
  // Read into a buffer of the file's size straight from the file (a regular
  // file only: a FIFO or a device reads as missing).
  std::string file;
  ReadFailure why = ReadFailure::None;
  ++filesRead;
  if (!ReadRegularFile(path, file, kDriverBytes, &why)) {
    if (why == ReadFailure::Missing) return DriverLoad::Missing;
    if (why == ReadFailure::PermissionDenied) return DriverLoad::PermissionDenied;
    return DriverLoad::Damaged;
  }
  const std::span<const std::uint8_t> bytes = Bytes(file);
  if (bytes.size() != kDriverBytes || Sha256Hex(bytes) != kDriverDigest) return DriverLoad::Damaged;
  std::memcpy(defaultGlyphs.data(), bytes.data() + kMagicBytes + kPaletteBytes, kDefaultGlyphBytes);
  // The stamp was taken before reading: a change during the read is seen next time.
  driverRead = LastRead{path, stamp};
  return DriverLoad::Loaded;
}

const std::uint8_t* DefaultGlyph(std::uint8_t code) { return &defaultGlyphs[code * kCellPx]; }

bool IsStrokedFontFile(const std::string& bytes) {
  StrokedFont font;
  return ParseFont(Bytes(bytes), font);
}

bool IsShippedStrokedFont(int font, const std::string& bytes) {
  return font >= TriplexFont && font <= GothicFont &&
         Sha256Hex(Bytes(bytes)) == kShippedFontDigests[font];
}

namespace {

// A font's file as a name that is the same however it was reached (from the
// start directory, or through the full path typed at the driver prompt).
std::string ReportName(const std::string& path) {
  const std::string name = device::FullName(path);
  return name.empty() ? path : name;
}

}  // namespace

void LoadStrokedFonts(const std::string& directoryPrefix) {
  std::string file;
  for (int font = TriplexFont; font <= GothicFont; ++font) {
    StrokedFont& f = fonts[font];
    FontRead& last = fontReads[font];
    const std::string path = JoinPath(directoryPrefix, kFontFiles[font]);
    ReadFailure why = ReadFailure::None;
    std::optional<FileStamp> stamp;
    if (!Unchanged(last.file, path, stamp)) {
      last = FontRead{};
      ++filesRead;
      // Checked whole, as the driver is: only the font shipped, and sound.
      if (ReadRegularFile(path, file, kMaxFontBytes, &why))
        last =
            FontRead{{path, stamp}, ParseFont(Bytes(file), f) && IsShippedStrokedFont(font, file)};
    }
    f.loaded = last.sound;
    // A missing font goes unsaid, as it always has; a damaged or unreadable
    // one is named, once: every graphics page looks at the fonts again.
    if (f.loaded || why == ReadFailure::Missing || !reportedFonts.insert(ReportName(path)).second)
      continue;
    // stdio, not iostream, which the browser build leaves out.
    std::string text;
    if (why == ReadFailure::PermissionDenied)
      // Translators: a line on standard error when a stroked font's file (%s,
      // e.g. TRIP.CHR) cannot be read: the program draws that font's texts in
      // the 8x8 font instead.
      text = device::FillIn(device::DeviceMessage("font file/cannot be read",
                                                  "%s cannot be read (permission denied): its "
                                                  "text is drawn in the default font"),
                            {path});
    else
      // Translators: a line on standard error when a stroked font's file (%s,
      // e.g. TRIP.CHR) is damaged: the program draws that font's texts in the
      // 8x8 font instead.
      text = device::FillIn(device::DeviceMessage("font file/damaged",
                                                  "font file %s is damaged: its text is drawn "
                                                  "in the default font"),
                            {path});
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
}

std::uint64_t DataFilesRead() { return filesRead; }

void ResetFontReports() { reportedFonts.clear(); }

void ResetText() {
  GraphState& s = State();
  s.font = DefaultFont;
  s.direction = HorizDir;
  s.size = 1;
  s.hJustify = LeftText;
  s.vJustify = TopText;
  for (StrokedFont& f : fonts) f.loaded = false;
}

}  // namespace device::gfx

using device::gfx::State;

void SetTextStyle(int font, int direction, int size) {
  device::gfx::GraphState& s = State();
  // A font that is unknown or whose file was missing leaves the default font.
  const bool available =
      font > DefaultFont && font <= GothicFont && device::gfx::fonts[font].loaded;
  s.font = available ? font : DefaultFont;
  s.direction = direction;
  s.size = device::gfx::ClampSize(size);
}

void SetTextJustify(int horizontal, int vertical) {
  device::gfx::GraphState& s = State();
  if (horizontal >= LeftText && horizontal <= RightText) s.hJustify = horizontal;
  if (vertical >= BottomText && vertical <= TopText) s.vJustify = vertical;
}

namespace device::gfx {
namespace {

template <typename Text>
int WidthOf(Text text) {
  if (const StrokedFont* font = CurrentStrokedFont())
    return StrokedWidth(*font, kFactors[ClampSize(State().size)], text);
  return kCellPx * ClampSize(State().size) * DefaultCells(text);
}

int Height() {
  if (const StrokedFont* font = CurrentStrokedFont())
    return StrokedHeight(*font, kFactors[ClampSize(State().size)]);
  return kCellPx * ClampSize(State().size);
}

template <typename Text>
void DrawAtPosition(Text text) {
  GraphState& s = State();
  RecordDrawnText(text, s.view.y1 + s.curY, s.view.x1 + s.curX);
  Draw(s.curX, s.curY, text);
  if (s.hJustify == LeftText) s.curX += WidthOf(text);
}

// Characters that are blanks: a font draws them with an advance and no ink.
bool IsBlank(char32_t c) {
  return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F;
}

}  // namespace
}  // namespace device::gfx

void OutTextXY(int x, int y, CpStr text) {
  device::RecordDrawnText(text, State().view.y1 + y, State().view.x1 + x);
  device::gfx::Draw(x, y, text);
}

void OutTextXY(int x, int y, Utf8Str text) {
  device::RecordDrawnText(text, State().view.y1 + y, State().view.x1 + x);
  device::gfx::Draw(x, y, text);
}

void OutText(CpStr text) { device::gfx::DrawAtPosition(text); }
void OutText(Utf8Str text) { device::gfx::DrawAtPosition(text); }

int TextHeight(CpStr) { return device::gfx::Height(); }
int TextHeight(Utf8Str) { return device::gfx::Height(); }

int TextWidth(CpStr text) { return device::gfx::WidthOf(text); }
int TextWidth(Utf8Str text) { return device::gfx::WidthOf(text); }

bool FontDraws(int font, char32_t c) {
  using namespace device::gfx;
  if (c < 0x20) return false;
  const CharKey key = KeyOf(c);
  if (font > DefaultFont && font <= GothicFont && fonts[font].loaded) {
    const GlyphEntry& g = GlyphOf(fonts[font], key);
    return g.count > 0 || (g.advance > 0 && IsBlank(c));
  }
  const std::uint8_t* rows = DefaultRowsOf(key);
  if (rows == nullptr) return false;
  return IsBlank(c) || std::any_of(rows, rows + kCellPx, [](std::uint8_t r) { return r != 0; });
}
