// Every character the program's languages write has a glyph on the text
// screen and in every font of the graphics screen: the characters of every
// catalogue (po/*.po, read as they stand), the Spanish letters and marks and
// the pseudo-locale's accented letters. A character a font lacks would be
// drawn as nothing, so a missing glyph fails here, not on a student's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/graph_internal.h"
#include "device/host/screen.h"
#include "device/utf8_text.h"
#include "tests/support/lesson_run.h"

namespace {

namespace fs = std::filesystem;

// The Spanish letters and marks, and the pseudo-locale's accented letters.
constexpr Utf8Str kFixedCharacters =
    "áéíóúüñÁÉÍÓÚÜÑ¿¡º ª«»·²"
    "àáâäãåèéêëìíîïòóôöõùúûüýñç"
    "ÀÁÂÄÃÅÈÉÊËÌÍÎÏÒÓÔÖÕÙÚÛÜÝÑÇ"_utf8;

// The Latin-1 letters (À to ÿ but × and ÷, which are no letters).
std::vector<char32_t> Latin1Letters() {
  std::vector<char32_t> letters;
  for (char32_t c = 0xC0; c <= 0xFF; ++c)
    if (c != 0xD7 && c != 0xF7) letters.push_back(c);
  return letters;
}

// Every character of every catalogue beside the sources (msgid and msgstr
// alike: the English is shown too), with the file it came from.
struct Found {
  char32_t c;
  std::string where;
};

std::vector<Found> CatalogueCharacters(std::vector<std::string>& files) {
  std::vector<Found> found;
  const fs::path po = fs::path(KINETRA_DATA_DIR).parent_path() / "po";
  if (!fs::is_directory(po)) return found;
  std::set<char32_t> seen;
  for (const fs::directory_entry& entry : fs::directory_iterator(po)) {
    if (entry.path().extension() != ".po") continue;
    files.push_back(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<Utf8Str> text = Utf8Str::Validate(bytes);
    EXPECT_TRUE(text) << entry.path() << " is not UTF-8";
    if (!text) continue;
    std::string line;
    // An entry for screen readers only (a picture's description, an
    // announcement) is never drawn: its context says so.
    bool spoken = false;
    for (auto it = text->begin(); it != text->end(); ++it) {
      const char32_t c = *it;
      if (c == '\n') {
        if (line.empty()) spoken = false;
        if (line.rfind("msgctxt ", 0) == 0)
          spoken = line.find("description\"") != std::string::npos ||
                   line.find("announcement") != std::string::npos;
        line.clear();
        continue;
      }
      // Comments (the translators' and the references) are never shown.
      if (c >= 0x80 && !spoken && (line.empty() || line[0] != '#') && seen.insert(c).second)
        found.push_back({c, entry.path().filename().string()});
      line.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
  }
  return found;
}

std::string Name(char32_t c) {
  Utf8String s;
  s.Append(c);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
  return code + s.bytes();
}

lesson_run::QuietHost silentHost;

TEST(GlyphCoverage, EveryCharacterOfTheLanguagesHasAGlyphOnEveryScreenAndFont) {
  std::vector<Found> wanted;
  for (const char32_t c : kFixedCharacters)
    if (c != ' ') wanted.push_back({c, "the Spanish and pseudo-locale letters"});
  for (const char32_t c : Latin1Letters()) wanted.push_back({c, "the Latin-1 letters"});
  std::vector<std::string> files;
  for (const Found& f : CatalogueCharacters(files)) wanted.push_back(f);
  for (char32_t c = 0x20; c < 0x7F; ++c) wanted.push_back({c, "ASCII"});

  device::InstallHost(&silentHost);
  device::gfx::ResetGraphics();
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
  ASSERT_EQ(GraphResult(), grOk);
  const struct {
    int font;
    const char* name;
  } fonts[] = {{DefaultFont, "the default font"},
               {TriplexFont, "TRIP.CHR"},
               {SmallFont, "LITT.CHR"},
               {SansSerifFont, "SANS.CHR"},
               {GothicFont, "GOTH.CHR"}};
  for (const Found& f : wanted) {
    EXPECT_TRUE(TextScreenDraws(f.c)) << "the text screen lacks " << Name(f.c) << " of " << f.where;
    for (const auto& font : fonts) {
      EXPECT_TRUE(FontDraws(font.font, f.c))
          << font.name << " lacks " << Name(f.c) << " of " << f.where;
      // And drawing it puts ink on the screen (but for the blank).
      if (f.c == ' ') continue;
      SetTextStyle(font.font, HorizDir, 4);
      ClearDevice();
      Utf8String one;
      one.Append(f.c);
      OutTextXY(100, 100, one);
      int ink = 0;
      for (const std::uint8_t pixel : device::TheScreen().pixels) ink += pixel != 0;
      EXPECT_GT(ink, 0) << font.name << " draws nothing for " << Name(f.c);
      EXPECT_GT(TextWidth(one), 0) << font.name << " gives no room to " << Name(f.c);
    }
  }
  device::gfx::ResetGraphics();
}

// What the fonts lack they say they lack: such a character draws nothing.
TEST(GlyphCoverage, ACharacterAFontLacksIsReportedAndDrawsNothing) {
  device::InstallHost(&silentHost);
  device::gfx::ResetGraphics();
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
  ASSERT_EQ(GraphResult(), grOk);
  for (int font : {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    for (const char32_t c : {U'中', U'\uFFFD', U'\u0007'}) {
      EXPECT_FALSE(FontDraws(font, c)) << font << " " << Name(c);
      SetTextStyle(font, HorizDir, 4);
      ClearDevice();
      Utf8String one;
      one.Append(c);
      OutTextXY(100, 100, one);
      for (const std::uint8_t pixel : device::TheScreen().pixels) ASSERT_EQ(pixel, 0);
      EXPECT_EQ(TextWidth(one), 0);
    }
  }
  // The default font has no 8 x 8 glyph for a few CP437 symbols (never drawn
  // in graphics mode): it says so.
  EXPECT_FALSE(FontDraws(DefaultFont, U'∞'));
  EXPECT_TRUE(FontDraws(TriplexFont, U'∞'));
  device::gfx::ResetGraphics();
}

}  // namespace
