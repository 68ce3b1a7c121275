/*
 * Maps characters to the text screen's glyph numbers and back, and turns a Screen into RGB pixels.
 * Glyphs below 256 are CP437 codes; those from 256 on are places in kGlyphCharactersBeyondCp437,
 * counted from 256. The high contrast flag picks the palette each time ScreenColours is called, so
 * a change shows at the next rendering and leaves the Screen itself untouched.
 */
#include "device/host/screen.h"

#include <algorithm>

#include "device/utf8_text.h"

namespace device {

const std::array<Rgb, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Differs from the standard colours only in entries 2, 3, 4, 5 and 14; the order must stay the
// same, as both tables are indexed by colour number.
const std::array<Rgb, 16> kHighContrastColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 200, 0},
    {0, 110, 110},
    {235, 0, 0},
    {220, 0, 220},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 210},
    {255, 255, 255},
}};

namespace {
bool highContrast = false;
}  // namespace

void UseHighContrastColours(bool on) { highContrast = on; }

bool HighContrastColoursInUse() { return highContrast; }

const std::array<Rgb, 16>& ScreenColours() {
  return highContrast ? kHighContrastColours : kStandardColours;
}

namespace {
// The index of a character beyond CP437 among those with glyphs, or -1.
int IndexBeyondCp437(char32_t c) {
  const auto chars = kGlyphCharactersBeyondCp437;
  // The binary search needs the table in ascending order. It stops at the first entry not below c,
  // which may be another character, hence the comparison that follows.
  const auto it = std::lower_bound(chars.begin(), chars.end(), c);
  return it != chars.end() && *it == c ? static_cast<int>(it - chars.begin()) : -1;
}
}  // namespace

int TextGlyphOf(char32_t c) {
  if (c < 0x20) return -1;
  if (const int code = utf8::Cp437CodeOf(c); code >= 0) return code;
  const int index = IndexBeyondCp437(c);
  // The character at index 3 becomes glyph 259; CharacterOfTextGlyph takes the 256 off again.
  return index < 0 ? -1 : 256 + index;
}

char32_t CharacterOfTextGlyph(TextGlyph glyph) {
  if (glyph < 256) return cp437::kUnicode[glyph];
  return kGlyphCharactersBeyondCp437[glyph - 256];
}

std::string TextGlyphUtf8(TextGlyph glyph) {
  std::string out;
  cp437::AppendUtf8(out, CharacterOfTextGlyph(glyph));
  return out;
}

const std::uint8_t* DefaultGlyphBeyondCp437(char32_t c) {
  const int index = IndexBeyondCp437(c);
  if (index < 0) return nullptr;
  // Eight bytes a glyph here, so index 3 starts at byte 24; kTextGlyphs holds the CP437 glyphs
  // first, so there the same character is number 259.
  const std::uint8_t* rows = &kDefaultGlyphsBeyondCp437[static_cast<std::size_t>(index) * 8];
  const std::uint8_t* big = &kTextGlyphs[static_cast<std::size_t>(256 + index) * kGlyphHeightPx];
  // A blank 8 x 8 glyph stands for one the sources lack, unless the character
  // is a blank itself.
  const bool blank = std::all_of(rows, rows + 8, [](std::uint8_t r) { return r == 0; });
  const bool blankToo =
      std::all_of(big, big + kGlyphHeightPx, [](std::uint8_t r) { return r == 0; });
  return blank && !blankToo ? nullptr : rows;
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

int RenderRgb(const Screen& screen, std::array<Rgb, kScreenWidthPx * kScreenHeightPx>& out) {
  if (screen.mode == DisplayMode::Graphics) {
    std::array<Rgb, 16> colours;
    // The palette is resolved once per picture, not per pixel. The mask with 15 keeps a stored
    // value inside the 16 entries.
    for (int i = 0; i < 16; ++i) colours[i] = ScreenColours()[screen.palette[i] & 15];
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    return kScreenHeightPx;
  }
  RenderTextScreen(screen, screen.cursorShown, out.data(),
                   [](std::uint8_t index) { return ScreenColours()[index]; });
  // The height depends on the mode, so the caller learns from the result how many rows of out were
  // drawn.
  return kTextScreenHeightPx;
}

}  // namespace device
