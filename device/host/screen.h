// What the hosts present: the text screen, the graphics framebuffer and the
// palette, owned by the device layer. Hosts and tests read it; only the device
// layer writes it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace device {

inline constexpr int kScreenWidthPx = 640;
inline constexpr int kScreenHeightPx = 480;
inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGlyphWidthPx = 8;                                 // text-mode cell
inline constexpr int kGlyphHeightPx = 16;                               // text-mode cell
inline constexpr int kTextScreenHeightPx = kTextRows * kGlyphHeightPx;  // 400

enum class DisplayMode { Text, Graphics };

struct Rgb {
  std::uint8_t r, g, b;
};

// The sixteen standard colours.
extern const std::array<Rgb, 16> kStandardColours;
// The high-contrast palette: the same sixteen colours, those the text screens
// pair made lighter or darker so that every text on them meets a contrast of
// 4.5:1 (Green, Cyan, Red, Magenta and Yellow differ from the standard).
extern const std::array<Rgb, 16> kHighContrastColours;
// Which palette the hosts show the screen in; the standard one unless chosen.
void UseHighContrastColours(bool on);
bool HighContrastColoursInUse();
const std::array<Rgb, 16>& ScreenColours();

// What a text cell shows: a CP437 code (0-255, what the CP437 data files and
// strings hold) or, from 256 on, a character beyond CP437 (256 + its index in
// kGlyphCharactersBeyondCp437).
using TextGlyph = std::uint16_t;

struct TextCell {
  TextGlyph ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-7
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct Screen {
  DisplayMode mode = DisplayMode::Text;
  // Graphics: one palette index a pixel, row-major, 640 x 480.
  std::array<std::uint8_t, kScreenWidthPx * kScreenHeightPx> pixels{};
  // palette[i] is the standard colour that index i shows (SetBkColor sets entry 0).
  std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // Text: row-major 80 x 25 cells.
  std::array<TextCell, kTextCols * kTextRows> cells{};
  // The console cursor, 0-based screen cell; shown while line input runs.
  int cursorCol = 0;
  int cursorRow = 0;
  bool cursorShown = false;
  // Bumped on every change, so a host presents only when it moved.
  std::uint64_t version = 0;

  TextCell& Cell(int col0, int row0) { return cells[row0 * kTextCols + col0]; }
  const TextCell& Cell(int col0, int row0) const { return cells[row0 * kTextCols + col0]; }
};

Screen& TheScreen();

// The 8 x 16 text-mode glyphs, 16 bytes a TextGlyph (the 256 CP437 codes
// first), most significant bit left.
extern const std::span<const std::uint8_t> kTextGlyphs;
// The characters beyond CP437 that have glyphs, in rising order.
extern const std::span<const char32_t> kGlyphCharactersBeyondCp437;
// Their 8 x 8 glyphs for the graphics screen's default font, 8 bytes each;
// all blank where a character has none (see DefaultGlyphBeyondCp437).
extern const std::span<const std::uint8_t> kDefaultGlyphsBeyondCp437;

// The glyph that shows a character (CP437's code for it when it has one), or
// -1 when the text screen has none. Control characters (below U+0020) have
// none: the console acts on them.
int TextGlyphOf(char32_t c);
// The character a glyph shows, and its UTF-8 text (the snapshots' and the
// screen-reader text's form of a cell).
char32_t CharacterOfTextGlyph(TextGlyph glyph);
std::string TextGlyphUtf8(TextGlyph glyph);
// The 8 x 8 default-font glyph of a character beyond CP437, or null when the
// default font has none.
const std::uint8_t* DefaultGlyphBeyondCp437(char32_t c);

// Renders the current screen (text or graphics) to RGB pixels: 640 x 480 for
// graphics, 640 x 400 for text. `out` must hold 640 * 480 entries; returns the
// height rendered.
int RenderRgb(const Screen& screen, std::array<Rgb, kScreenWidthPx * kScreenHeightPx>& out);

// Draws a text screen's 640 x 400 pixels into `out` (640 a row) as
// `colourOf(index)` of each pixel's standard colour index (the cell's
// foreground, 0-15, or its background, 0-7), with the underline cursor's two
// scan lines when `cursorOn` (a blinking host passes the blink's phase). Every
// host's text picture comes from here, in whatever pixel form it needs.
template <typename Pixel, typename ColourOf>
void RenderTextScreen(const Screen& screen, bool cursorOn, Pixel* out, ColourOf colourOf) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const TextCell& cell = screen.Cell(col, row);
      const Pixel fg = colourOf(static_cast<std::uint8_t>(cell.fg & 15));
      const Pixel bg = colourOf(static_cast<std::uint8_t>(cell.bg & 7));
      const std::uint8_t* glyph = &kTextGlyphs[cell.ch * kGlyphHeightPx];
      const bool cursorHere = cursorOn && screen.cursorCol == col && screen.cursorRow == row;
      for (int gy = 0; gy < kGlyphHeightPx; ++gy) {
        std::uint8_t bits = glyph[gy];
        // The underline cursor: the cell's last two scan lines in its colour.
        if (cursorHere && gy >= kGlyphHeightPx - 2) bits = 0xFF;
        Pixel* dst = &out[(row * kGlyphHeightPx + gy) * kScreenWidthPx + col * kGlyphWidthPx];
        for (int gx = 0; gx < kGlyphWidthPx; ++gx) dst[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
}

}  // namespace device
