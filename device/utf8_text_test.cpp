/*
 * These tests hold UTF-8 text to the same results as CP437 text: first validation, iteration,
 * building and conversion, then what reaches the text screen and the graphics screen. The
 * comparison tests draw one content twice, form 0 as CP437 and form 1 as UTF-8, copy the screen
 * after each pass and expect equal copies. Text screen drawing happens inside RunHeadless, whose
 * lambda fills captured variables that are examined once the run has exited with 0. The graphics
 * test installs its own host and resets the graphics state before and after.
 */
#include "device/utf8_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/graph_internal.h"
#include "device/host/screen.h"
#include "device/text_view.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

TEST(Utf8Text, OnlyWellFormedBytesAreText) {
  struct Case {
    std::string bytes;
    bool ok;
    const char* what;
  };
  // The rejected forms sit right at the edges of the encoding: C0 AF would decode to 2F, ED A0 80
  // to U+D800, and F4 90 80 80 to U+110000, one past the last code point.
  const Case cases[] = {
      {"", true, "empty"},
      {"plain ASCII", true, "ASCII"},
      {"\xC2\xBF"
       "Qu\xC3\xA9?",
       true, "two-byte characters"},
      {"\xE2\x89\xA4 \xF0\x9F\x98\x80", true, "three and four bytes"},
      {"\x80", false, "a stray continuation byte"},
      {"\xC3", false, "cut short at the end"},
      {"\xC3(", false, "cut short before ASCII"},
      {"\xC0\xAF", false, "an overlong slash"},
      {"\xE0\x80\xAF", false, "an overlong three-byte form"},
      {"\xED\xA0\x80", false, "a surrogate"},
      {"\xF4\x90\x80\x80", false, "beyond U+10FFFF"},
      {"\xFF", false, "a byte UTF-8 never uses"},
      {"caf\xE9", false, "Latin-1, not UTF-8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Str::Validate(c.bytes).has_value(), c.ok) << c.what;
    EXPECT_EQ(Utf8String::Validate(c.bytes).has_value(), c.ok) << c.what;
  }
}

TEST(Utf8Text, CharactersOneByOneWithTheirOffsets) {
  const Utf8Str text = "¿Ñu≤"_utf8;
  std::vector<char32_t> chars;
  std::vector<std::size_t> offsets;
  for (auto it = text.begin(); it != text.end(); ++it) {
    chars.push_back(*it);
    offsets.push_back(it.offset());
  }
  EXPECT_EQ(chars, (std::vector<char32_t>{0xBF, 0xD1, 'u', 0x2264}));
  // Offsets count bytes, not characters: ¿ and Ñ take two bytes each, u one and ≤ three, giving
  // starts 0, 2, 4, 5 and a size of 8.
  EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 2, 4, 5}));
  EXPECT_EQ(text.CharacterCount(), 4u);
  EXPECT_EQ(text.size(), 8u);
  // Both arguments are in bytes: three bytes from offset 2 cover Ñ (2 and 3) and u (4).
  EXPECT_EQ(text.substr(2, 3), "Ñu"_utf8);

  Utf8String built = Utf8String::FromInt(-12);
  built += " m/s"_utf8;
  // Append takes a code point, so 0xB2 becomes the two-byte ² rather than a raw byte; the optional
  // second argument repeats the character.
  built.Append(0xB2).Append('!', 2);
  EXPECT_EQ(built.bytes(), "-12 m/s²!!");
  EXPECT_EQ(Utf8String("ab"_utf8) + "ç"_utf8, Utf8String("abç"_utf8));
}

TEST(Utf8Text, EveryCp437CodeGoesToUtf8AndBack) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const CpString one = CpString().Append(byte);
    const Utf8String utf8 = Utf8String::FromCp437(one);
    ASSERT_TRUE(Utf8Str::Validate(utf8.bytes())) << code;
    EXPECT_EQ(Utf8Str(utf8).CharacterCount(), 1u) << code;
    EXPECT_EQ(ToCp437(utf8), one) << code;
  }
  EXPECT_EQ(ToCp437("Fuerza (fricción), µ ≤ 0,5"_utf8), CpString("Fuerza (fricción), µ ≤ 0,5"_cp));
  EXPECT_FALSE(ToCp437("ÁÍÓÚ"_utf8)) << "no CP437 code";
}

// Every CP437 code but 0 (a blank that reads as a space), a row's worth at a
// time, with the control codes that move the cursor among them.
CpString AllCodes() {
  CpString all;
  // The counter is an int because an 8-bit one would wrap to 0 and never reach 256.
  for (int code = 1; code < 256; ++code) all.Append(static_cast<std::uint8_t>(code));
  return all;
}

TEST(Utf8Text, ACp437TextAndItsUtf8FormFillTheSameCells) {
  const CpString all = AllCodes();
  const Utf8String allUtf8 = Utf8String::FromCp437(all);
  std::vector<device::Screen> screens;
  for (int form = 0; form < 2; ++form) {
    const HeadlessRun run = RunHeadless([&] {
      ClrScr();
      // The window is 68 columns wide, so the 224 codes from 32 up must wrap within each copy, and
      // wrapping is compared along with the glyphs.
      Window(3, 2, 70, 24);
      TextColor(Yellow);
      TextBackground(Blue);
      for (int k = 0; k < 3; ++k) {
        if (form == 0) {
          Write(all);
          WriteLn(all);
        } else {
          Write(allUtf8);
          WriteLn(allUtf8);
        }
      }
      // Stored as a copy, so the second pass cannot alter what the first one drew.
      screens.push_back(device::TheScreen());
    });
    ASSERT_EQ(run.exitCode, 0);
  }
  // Guards the two index accesses below.
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_TRUE(screens[0].cells == screens[1].cells);
  EXPECT_EQ(screens[0].cursorCol, screens[1].cursorCol);
  EXPECT_EQ(screens[0].cursorRow, screens[1].cursorRow);
}

// The characters the text screen must draw beyond CP437: the Latin-1
// Supplement, Latin Extended-A, the Greek letters and the Cyrillic of the
// modern languages.
std::vector<char32_t> TextScreenCharacters() {
  std::vector<char32_t> chars;
  // Both ends are included: 0xA0 to 0x17F adds 224 characters. The calls below step around 0x38B,
  // 0x38D and 0x3A2, which Unicode leaves unassigned.
  const auto add = [&](char32_t from, char32_t to) {
    for (char32_t c = from; c <= to; ++c) chars.push_back(c);
  };
  add(0xA0, 0x17F);
  add(0x384, 0x386);
  add(0x388, 0x38A);
  chars.push_back(0x38C);
  add(0x38E, 0x3A1);
  add(0x3A3, 0x3CE);
  add(0x400, 0x45F);
  add(0x490, 0x491);  // Ukrainian ghe with upturn
  return chars;
}

bool IsBlankGlyph(device::TextGlyph glyph) {
  // A glyph is 16 consecutive bytes, one per row, so glyph 2 starts at byte 32.
  const std::uint8_t* rows = &device::kTextGlyphs[static_cast<std::size_t>(glyph) * 16];
  return std::all_of(rows, rows + 16, [](std::uint8_t r) { return r == 0; });
}

TEST(TextScreenGlyphs, EveryCharacterOfItsLanguagesHasAGlyphAndAccentsShow) {
  for (const char32_t c : TextScreenCharacters()) {
    const std::string name = "U+" + std::to_string(static_cast<unsigned>(c));
    ASSERT_TRUE(TextScreenDraws(c)) << name;
    const int glyph = device::TextGlyphOf(c);
    ASSERT_GE(glyph, 0) << name;
    // A character with a CP437 code must come back as the one kUnicode lists for that code, which
    // need not be c itself; the others must come back unchanged.
    EXPECT_EQ(device::CharacterOfTextGlyph(static_cast<device::TextGlyph>(glyph)),
              utf8::Cp437CodeOf(c) >= 0 ? cp437::kUnicode[utf8::Cp437CodeOf(c)] : c)
        << name;
    // Only the no-break space may be empty; even the soft hyphen, 0xAD, needs pixels.
    EXPECT_EQ(IsBlankGlyph(static_cast<device::TextGlyph>(glyph)), c == 0xA0) << name;
  }
  // A letter with an accent is not drawn as the bare letter (the CP437 ones
  // are the original's glyphs; the rest come from the console fonts).
  const std::pair<char32_t, char32_t> accented[] = {
      {U'Á', 'A'}, {U'É', 'E'}, {U'Í', 'I'}, {U'Ó', 'O'}, {U'Ú', 'U'},  {U'Ñ', 'N'},
      {U'Ü', 'U'}, {U'á', 'a'}, {U'í', 'i'}, {U'ñ', 'n'}, {U'ã', 'a'},  {U'õ', 'o'},
      {U'Ő', 'O'}, {U'ł', 'l'}, {U'Ĕ', 'E'}, {U'ŏ', 'o'}, {U'ά', U'α'}, {U'й', U'и'}};
  for (const auto& [letter, base] : accented) {
    const auto* a =
        &device::kTextGlyphs[static_cast<std::size_t>(device::TextGlyphOf(letter)) * 16];
    const auto* b = &device::kTextGlyphs[static_cast<std::size_t>(device::TextGlyphOf(base)) * 16];
    // One differing row among the 16 is enough to pass.
    EXPECT_FALSE(std::equal(a, a + 16, b)) << static_cast<unsigned>(letter);
  }
  // Nothing stands in for a character the screen lacks.
  EXPECT_FALSE(TextScreenDraws(0xFFFD));
  EXPECT_FALSE(TextScreenDraws(0x4E2D));  // 中
  EXPECT_FALSE(TextScreenDraws('\n'));
}

TEST(Utf8Text, ACharacterBeyondCp437FillsOneCellAndReadsAsItself) {
  const Utf8Str text = "¿Qué? ÁÍÓÚ Ő ł Ωλ Жж “€”"_utf8;
  std::string shown, view;
  const HeadlessRun run = RunHeadless([&] {
    ClrScr();
    GotoXY(3, 2);
    WriteLn(text);
    Write("Ñandú"_cp);
    Write("中"_utf8);  // none: a blank cell
    Write("|"_cp);
    // GotoXY counts from 1 and Cell from 0, so the text written at (3, 2) is read from column 2,
    // row 1.
    for (int col = 2; col < 2 + static_cast<int>(text.CharacterCount()); ++col)
      shown += device::TextGlyphUtf8(device::TheScreen().Cell(col, 1).ch);
    // Five letters, the blank cell and the bar fill columns 1 to 7, leaving the cursor in 8.
    EXPECT_EQ(WhereX(), 8);
    EXPECT_EQ(WhereY(), 3);
    view = device::TextView();
  });
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(shown, text.bytes());
  // The two spaces are the columns before GotoXY's start; the empty first row is not part of the
  // expected view.
  EXPECT_EQ(view, "  " + std::string(text.bytes()) + "\nÑandú |");
}

// At namespace scope, so the pointer handed to InstallHost stays valid after the test returns.
lesson_run::QuietHost silentHost;

TEST(Utf8Text, ACp437TextAndItsUtf8FormDrawTheSamePixelsInEveryFont) {
  device::InstallHost(&silentHost);
  device::gfx::ResetGraphics();
  // Detect leaves the choice of driver and mode to InitGraph, which is why both are variables.
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
  ASSERT_EQ(GraphResult(), grOk);
  CpString text;
  for (int code = 32; code < 256; ++code) text.Append(static_cast<std::uint8_t>(code));
  const Utf8String utf8 = Utf8String::FromCp437(text);
  const int fonts[] = {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont};
  for (int font : fonts) {
    for (int size : {1, 2, 3, 4, 10}) {
      // Set before measuring, since widths and heights depend on the current font and size.
      SetTextStyle(font, HorizDir, size);
      EXPECT_EQ(TextWidth(text), TextWidth(utf8)) << font << " " << size;
      EXPECT_EQ(TextHeight(text), TextHeight(utf8)) << font << " " << size;
      for (int justify : {LeftText, CenterText}) {
        SetTextJustify(justify, TopText);
        std::vector<std::uint8_t> drawn[2];
        for (int form = 0; form < 2; ++form) {
          ClearDevice();
          // Cut into pieces that fit the screen, then the rest moved off it.
          for (std::size_t start = 0, row = 0; start < text.size(); start += 16, ++row) {
            // The 224 codes make 14 pieces, with y running from -200 to 190; the first seven start
            // above the top edge, so clipping is compared too.
            const CpStr piece = CpStr(text).substr(start, 16);
            if (form == 0) {
              OutTextXY(320, static_cast<int>(row) * 30 - 200, piece);
            } else {
              OutTextXY(320, static_cast<int>(row) * 30 - 200, Utf8String::FromCp437(piece));
            }
          }
          MoveTo(5, 400);
          if (form == 0) {
            OutText(text);
          } else {
            OutText(utf8);
          }
          // Saved before the next pass, whose ClearDevice wipes the pixels.
          drawn[form].assign(device::TheScreen().pixels.begin(), device::TheScreen().pixels.end());
          // The low byte of the pen's x joins the pixels, so the comparison also covers where
          // OutText left the pen.
          drawn[form].push_back(static_cast<std::uint8_t>(GetX()));
        }
        EXPECT_TRUE(drawn[0] == drawn[1]) << font << " " << size;
      }
    }
  }
  device::gfx::ResetGraphics();
}

}  // namespace
