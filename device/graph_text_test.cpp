#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "tests/support/lesson_run.h"

namespace {

using device::TheScreen;

lesson_run::QuietHost silentHost;

// The ink on the screen: how many pixels are not 0, and their bounding box.
struct Ink {
  int count = 0;
  int x1 = 640, y1 = 480, x2 = -1, y2 = -1;
};

Ink InkOnScreen() {
  Ink ink;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (TheScreen().pixels[static_cast<std::size_t>(y * 640 + x)] == 0) continue;
      ++ink.count;
      ink.x1 = std::min(ink.x1, x);
      ink.y1 = std::min(ink.y1, y);
      ink.x2 = std::max(ink.x2, x);
      ink.y2 = std::max(ink.y2, y);
    }
  }
  return ink;
}

std::string CodeName(int code) { return "CP437 code " + std::to_string(code); }

CpStr OneCode(const std::uint8_t& code) {
  return CpStr::FromBytes(std::string_view(reinterpret_cast<const char*>(&code), 1));
}

// Graphics mode with driver and fonts from the data directory.
class GraphText : public ::testing::Test {
 protected:
  void SetUp() override { Enter(KINETRA_DATA_DIR); }
  void TearDown() override { device::gfx::ResetGraphics(); }

  static void Enter(const std::string& directory) {
    device::InstallHost(&silentHost);
    device::gfx::ResetGraphics();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, CpStr::FromBytes(directory));
    ASSERT_EQ(GraphResult(), grOk) << directory;
  }
};

constexpr int kStrokedFonts[] = {TriplexFont, SmallFont, SansSerifFont, GothicFont};

// Non-ASCII codes the program writes: lesson text pages, problem texts, boxes.
constexpr std::uint8_t kTextModeSymbols[] = {
    171, 186, 187, 188, 200, 201, 205,        // ½ and the double-line box
    224, 225, 227, 228, 230, 231, 234,        // α ß π Σ µ τ Ω
    241, 242, 243, 247, 248, 250, 251, 253};  // ± ≥ ≤ ≈ ° · √ ²
// Non-ASCII codes of graphics captions (and of the symbols that go with them).
constexpr std::uint8_t kCaptionSymbols[] = {224, 225, 228, 230, 231, 234,  // α ß Σ µ τ Ω
                                            241, 242, 243, 248, 250, 251, 253};  // ± ≥ ≤ ° · √ ²

TEST(TextModeGlyphs, EveryCodeButTheBlanksHasAGlyph) {
  // The text screen shows any byte a file holds, so every code must draw; the
  // program's own non-ASCII symbols are among them.
  for (int code = 0; code < 256; ++code) {
    const auto* rows = &device::kTextGlyphs[static_cast<std::size_t>(code) * 16];
    const bool blank = std::all_of(rows, rows + 16, [](std::uint8_t r) { return r == 0; });
    const bool shouldBeBlank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(blank, shouldBeBlank) << CodeName(code);
  }
  for (std::uint8_t code : kTextModeSymbols) {
    const auto* rows = &device::kTextGlyphs[static_cast<std::size_t>(code) * 16];
    EXPECT_TRUE(std::any_of(rows, rows + 16, [](std::uint8_t r) { return r != 0; }))
        << CodeName(code);
  }
  // Two glyphs that an alias in the font's table once turned into arrows.
  const auto* up = &device::kTextGlyphs[30 * 16];
  const auto* arrowUp = &device::kTextGlyphs[24 * 16];
  EXPECT_FALSE(std::equal(up, up + 16, arrowUp));
  const auto* doubleBar = &device::kTextGlyphs[186 * 16];
  const auto* singleBar = &device::kTextGlyphs[179 * 16];
  EXPECT_FALSE(std::equal(doubleBar, doubleBar + 16, singleBar));
}

TEST_F(GraphText, EveryCaptionCodeDrawsInEveryFont) {
  std::vector<std::uint8_t> codes;
  for (int code = 33; code < 127; ++code) codes.push_back(static_cast<std::uint8_t>(code));
  codes.insert(codes.end(), std::begin(kCaptionSymbols), std::end(kCaptionSymbols));
  const int fontsToCheck[] = {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont};
  for (int font : fontsToCheck) {
    SetTextStyle(font, HorizDir, 4);
    for (const std::uint8_t& code : codes) {
      ClearDevice();
      OutTextXY(100, 100, OneCode(code));
      EXPECT_GT(InkOnScreen().count, 0) << "font " << font << ", " << CodeName(code);
      EXPECT_GT(TextWidth(OneCode(code)), 0) << "font " << font << ", " << CodeName(code);
    }
  }
}

TEST_F(GraphText, TextHeightByFontAndSize) {
  // Triplex heights the pages were laid out with; the other fonts relative to it.
  const int triplex[11] = {0, 18, 20, 23, 31, 41, 51, 62, 77, 93, 124};
  for (int size = 1; size <= 10; ++size) {
    SetTextStyle(TriplexFont, HorizDir, size);
    EXPECT_EQ(TextHeight("M"_cp), triplex[size]) << "size " << size;
    SetTextStyle(SansSerifFont, HorizDir, size);
    const int sans = TextHeight("M"_cp);
    EXPECT_LE(std::abs(sans - triplex[size]), 2) << "size " << size;
    SetTextStyle(SmallFont, HorizDir, size);
    const int small = TextHeight("M"_cp);
    EXPECT_GE(small * 10, triplex[size] * 3) << "size " << size;
    EXPECT_LE(small * 10, triplex[size] * 4) << "size " << size;
    SetTextStyle(GothicFont, HorizDir, size);
    const int gothic = TextHeight("M"_cp);
    EXPECT_GE(gothic, triplex[size]) << "size " << size;
    EXPECT_LE(gothic * 10, triplex[size] * 12) << "size " << size;
    SetTextStyle(DefaultFont, HorizDir, size);
    EXPECT_EQ(TextHeight("M"_cp), 8 * size) << "size " << size;
  }
  // Caption lines 30 pixels apart at sans-serif 2, 40 apart at triplex 3 must not touch.
  SetTextStyle(SansSerifFont, HorizDir, 2);
  EXPECT_LT(TextHeight("M"_cp), 30);
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_LT(TextHeight("M"_cp), 40);
  // The height belongs to the font and size, not to the string.
  for (int font : kStrokedFonts) {
    SetTextStyle(font, HorizDir, 3);
    EXPECT_EQ(TextHeight("g"_cp), TextHeight("M"_cp));
    EXPECT_EQ(TextHeight(""_cp), TextHeight("M"_cp));
    EXPECT_EQ(TextHeight("a long caption, with µ and ²"_cp), TextHeight("M"_cp));
  }
}

TEST_F(GraphText, DefaultFontMagnifiesTheDriverGlyphs) {
  SetTextStyle(DefaultFont, HorizDir, 2);
  EXPECT_EQ(TextHeight("M"_cp), 16);
  EXPECT_EQ(TextWidth("Mass"_cp), 64);
  SetColor(LightGreen);
  OutTextXY(101, 51, "M"_cp);
  // Every glyph bit is a 2 x 2 block in the current colour with its cell's top left at (101, 51).
  const std::uint8_t* rows = device::gfx::DefaultGlyph('M');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool bit = rows[y / 2] & (0x80 >> (x / 2));
      EXPECT_EQ(TheScreen().pixels[static_cast<std::size_t>((51 + y) * 640 + 101 + x)],
                bit ? LightGreen : 0)
          << x << "," << y;
    }
  }
  const Ink ink = InkOnScreen();
  EXPECT_GE(ink.x1, 101);
  EXPECT_LE(ink.x2, 116);
  EXPECT_GE(ink.y1, 51);
  EXPECT_LE(ink.y2, 66);
  // Size 10: 80 pixels a character.
  SetTextStyle(DefaultFont, HorizDir, 10);
  EXPECT_EQ(TextHeight("K"_cp), 80);
  EXPECT_EQ(TextWidth("Kinetra"_cp), 560);
}

TEST_F(GraphText, StrokedTextSitsInItsBox) {
  // TopText: the box of TextWidth x TextHeight hangs from y; capitals reach its top,
  // descenders stay inside it. BottomText: the baseline is at y.
  for (int font : kStrokedFonts) {
    for (int size : {1, 2, 3, 4, 10}) {
      SCOPED_TRACE("font " + std::to_string(font) + " size " + std::to_string(size));
      SetTextStyle(font, HorizDir, size);
      const CpStr text = "Hgy"_cp;
      const int w = TextWidth(text), h = TextHeight(text);
      ClearDevice();
      SetTextJustify(LeftText, TopText);
      OutTextXY(20, 100, text);
      Ink ink = InkOnScreen();
      EXPECT_GE(ink.x1, 20);
      EXPECT_LE(ink.x2, 20 + w);
      EXPECT_LE(std::abs(ink.y1 - 100), 1);  // the capital H's top
      EXPECT_LE(ink.y2, 100 + h - 1);
      EXPECT_GT(ink.y2, 100 + h * 3 / 4);  // the descenders of g and y

      ClearDevice();
      SetTextJustify(LeftText, BottomText);
      OutTextXY(20, 300, "H"_cp);
      ink = InkOnScreen();
      EXPECT_LE(std::abs(ink.y2 - 300), 1);  // H stands on the baseline
    }
  }
}

TEST_F(GraphText, JustificationPlacesTheWholeStringBlanksIncluded) {
  // Centred text of width w at x is the same picture as left-justified text at
  // x - w / 2; right-justified ends at x. Leading and trailing blanks count.
  struct Case {
    int font, size;
    CpStr text;
  };
  const Case cases[] = {
      {DefaultFont, 1, "  Thin rod of length L, mass m  with"_cp},
      {DefaultFont, 2, "Moments of Inertia"_cp},
      {SansSerifFont, 2, "its center of mass.                  "_cp},
      {SansSerifFont, 1, "Use PgUp key go to last page; use PgDn key go to next page"_cp},
      {TriplexFont, 3, "Problems 1-3"_cp},
      {SmallFont, 4, "k"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.bytes()));
    SetTextStyle(c.font, HorizDir, c.size);
    const int w = TextWidth(c.text);
    ClearDevice();
    SetTextJustify(LeftText, TopText);
    OutTextXY(319 - w / 2, 200, c.text);
    const auto left = TheScreen().pixels;
    ClearDevice();
    SetTextJustify(CenterText, TopText);
    OutTextXY(319, 200, c.text);
    EXPECT_TRUE(TheScreen().pixels == left);
    const Ink ink = InkOnScreen();
    EXPECT_GE(ink.x1, 319 - w / 2);
    EXPECT_LE(ink.x2, 319 - w / 2 + w);
    ClearDevice();
    SetTextJustify(RightText, TopText);
    OutTextXY(319 + w - w / 2, 200, c.text);
    EXPECT_TRUE(TheScreen().pixels == left);
  }
  // Blanks shift the visible words: 18 trailing blanks move them left by half
  // their width.
  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetTextJustify(CenterText, TopText);
  ClearDevice();
  OutTextXY(320, 50, "its center of mass."_cp);
  const Ink plain = InkOnScreen();
  ClearDevice();
  OutTextXY(320, 50, "its center of mass.                  "_cp);
  const Ink shifted = InkOnScreen();
  const int blanks = TextWidth("                  "_cp);
  EXPECT_GT(blanks, 0);
  EXPECT_LE(std::abs((plain.x1 - shifted.x1) - blanks / 2), 1);
}

TEST_F(GraphText, OutTextAdvancesThePositionOutTextXYLeavesIt) {
  for (int font : {DefaultFont, SansSerifFont, TriplexFont}) {
    SetTextStyle(font, HorizDir, 2);
    SetTextJustify(LeftText, TopText);
    MoveTo(10, 40);
    OutTextXY(300, 300, "ignored"_cp);
    EXPECT_EQ(GetX(), 10);
    EXPECT_EQ(GetY(), 40);
    ClearDevice();
    MoveTo(10, 40);
    OutText("Mass "_cp);
    EXPECT_EQ(GetX(), 10 + TextWidth("Mass "_cp));
    EXPECT_EQ(GetY(), 40);
    // Written in two pieces, a string looks as it does in one.
    OutText("and weight"_cp);
    const auto pieces = TheScreen().pixels;
    ClearDevice();
    OutTextXY(10, 40, "Mass and weight"_cp);
    if (font == DefaultFont) {
      EXPECT_TRUE(TheScreen().pixels == pieces);
    }
    // Centred, OutText draws round the position and leaves it (a vector letter).
    SetTextJustify(CenterText, TopText);
    MoveTo(100, 220);
    OutText("α"_cp);
    EXPECT_EQ(GetX(), 100);
  }
}

// Text counts as one change of the screen for the hosts, in every font.
TEST_F(GraphText, WritingTextMarksTheScreenChangedOnce) {
  for (int font : {DefaultFont, TriplexFont, SansSerifFont}) {
    SetTextStyle(font, HorizDir, 2);
    const std::uint64_t before = TheScreen().version;
    OutTextXY(100, 100, "Kinetra"_cp);
    EXPECT_EQ(TheScreen().version, before + 1) << font;
  }
}

TEST_F(GraphText, TextIsClippedToTheViewportInTheCurrentColour) {
  SetViewPort(100, 100, 199, 149, true);
  SetColor(Yellow);
  for (int font : {DefaultFont, SansSerifFont, GothicFont}) {
    SetTextStyle(font, HorizDir, 4);
    OutTextXY(-20, -10, "Kinetra"_cp);
    OutTextXY(80, 30, "Kinetra"_cp);
  }
  const Ink ink = InkOnScreen();
  EXPECT_GT(ink.count, 0);
  EXPECT_GE(ink.x1, 100);
  EXPECT_LE(ink.x2, 199);
  EXPECT_GE(ink.y1, 100);
  EXPECT_LE(ink.y2, 149);
  for (std::uint8_t p : TheScreen().pixels) ASSERT_TRUE(p == 0 || p == Yellow);
}

// A data directory in the temporary folder with the driver and the given fonts.
std::string MakeDataDir(const std::string& name, const std::vector<std::string>& fonts,
                        const std::string& brokenFont = "") {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kinetra_text_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data(KINETRA_DATA_DIR);
  fs::copy_file(data / kDriverFileName, dir / kDriverFileName);
  for (const std::string& font : fonts) fs::copy_file(data / font, dir / font);
  if (!brokenFont.empty()) {
    // The real file cut short.
    std::ifstream in(data / brokenFont, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir / brokenFont, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  return dir.string() + "/";
}

TEST_F(GraphText, AMissingOrBrokenFontFileLeavesTheDefaultFont) {
  const std::string dir = MakeDataDir("fonts", {"SANS.CHR"}, "TRIP.CHR");
  // LITT.CHR missing, TRIP.CHR cut short, GOTH.CHR a FIFO that no one writes:
  // read as missing, never waited on (the alarm ends a test that hangs).
  ASSERT_EQ(::mkfifo((dir + "GOTH.CHR").c_str(), 0600), 0);
  ::alarm(20);
  Enter(dir);
  ::alarm(0);
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(50, 50, "Problems"_cp);
  const auto defaultPicture = TheScreen().pixels;
  for (int font : {TriplexFont, SmallFont, GothicFont}) {
    ClearDevice();
    SetTextStyle(font, HorizDir, 3);
    EXPECT_EQ(TextHeight("P"_cp), 24) << font;
    EXPECT_EQ(TextWidth("Problems"_cp), 8 * 24) << font;
    OutTextXY(50, 50, "Problems"_cp);
    EXPECT_TRUE(TheScreen().pixels == defaultPicture) << font;
  }
  SetTextStyle(SansSerifFont, HorizDir, 3);  // present: stroked
  EXPECT_EQ(TextHeight("P"_cp), 23);
  // The next graphics page from the full directory has every font again.
  Enter(KINETRA_DATA_DIR);
  SetTextStyle(TriplexFont, HorizDir, 3);
  EXPECT_EQ(TextHeight("P"_cp), 23);
}

// The fonts as shipped pass; each kind of damage fails.
TEST(GraphTextFontFile, AFontCutShortOrGarbledIsRefused) {
  namespace fs = std::filesystem;
  for (const char* name : {"TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"}) {
    std::ifstream in(fs::path(KINETRA_DATA_DIR) / name, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(device::gfx::IsStrokedFontFile(good)) << name;
    constexpr std::size_t kTable = 16, kPoints = 16 + 256 * 4 + 2;
    auto changed = [&good](std::size_t at, const std::string& bytes) {
      std::string damaged = good;
      damaged.replace(at, bytes.size(), bytes);
      return damaged;
    };
    std::string garbled;
    for (unsigned i = 0, x = 99; i < 64; ++i)
      garbled += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    const std::size_t middle = kPoints + (good.size() - kPoints) / 2;
    const std::size_t entryA = kTable + 4 * 'A';
    struct Case {
      const char* what;
      std::string bytes;
    };
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one point short", good.substr(0, good.size() - 2)},
        {"64 random bytes among the points", changed(middle, garbled)},
        {"64 random bytes in the table", changed(kTable + 4 * 100, garbled)},
        {"a point beyond its glyph's advance",
         changed(kPoints +
                     2 * static_cast<std::size_t>(static_cast<std::uint8_t>(good[entryA]) |
                                                  static_cast<std::uint8_t>(good[entryA + 1]) << 8),
                 "\x7f")},
        {"'A' without points", changed(entryA + 3, std::string(1, '\0'))},
        {"'A' starting one point late",
         changed(entryA, std::string(1, static_cast<char>(good[entryA] + 1)))},
        {"a height box upside down", changed(9, "\x10")},
        {"the reserved byte set", changed(11, "\x01")},
    };
    for (const Case& c : cases)
      EXPECT_FALSE(device::gfx::IsStrokedFontFile(c.bytes)) << name << ": " << c.what;
  }
}

TEST(GraphTextDriver, MissingOrDamagedDriverIsRefused) {
  namespace fs = std::filesystem;
  using device::gfx::DriverLoad;
  EXPECT_EQ(device::gfx::LoadDriver(KINETRA_DATA_DIR), DriverLoad::Loaded);
  EXPECT_NE(device::gfx::DefaultGlyph('A')[2], 0);
  EXPECT_EQ(device::gfx::LoadDriver("/no/such/directory"), DriverLoad::Missing);
  const fs::path dir = fs::temp_directory_path() / "kinetra_text_driver";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ifstream in(fs::path(KINETRA_DATA_DIR) / kDriverFileName, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(good.size(), 2104u);
  constexpr std::size_t kGlyphs = 8 + 48;  // after the magic and the palette
  auto changed = [&good](std::size_t at, const std::string& bytes) {
    std::string damaged = good;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  std::string random64;
  for (unsigned i = 0, x = 12345; i < 64; ++i)
    random64 += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  std::string garbage = good.substr(0, 8);
  for (std::size_t i = 8; i < good.size(); ++i)
    garbage += static_cast<char>((i * 2654435761u) >> 13);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated by a byte", good.substr(0, good.size() - 1)},
      {"a byte too long", good + '\0'},
      {"5 MB", good + std::string(5 << 20, '\0')},
      {"another magic", changed(0, "X")},
      {"garbage after the magic", garbage},
      {"a palette colour changed", changed(8 + 3 * 4, "\x55")},
      {"the glyphs shifted by a byte",
       good.substr(0, kGlyphs) + '\0' + good.substr(kGlyphs, good.size() - kGlyphs - 1)},
      {"the glyphs zeroed", good.substr(0, kGlyphs) + std::string(2048, '\0')},
      {"the space has ink", changed(kGlyphs + 8 * ' ' + 3, "\x18")},
      {"the full block has a hole", changed(kGlyphs + 8 * 219 + 7, "\x7f")},
      {"the lower half block is upside down",
       changed(kGlyphs + 8 * 220, std::string(4, '\xff') + std::string(4, '\0'))},
      {"a vertical line is broken", changed(kGlyphs + 8 * 179 + 4, std::string(1, '\0'))},
      {"a horizontal line does not reach the edge", changed(kGlyphs + 8 * 196 + 4, "\x7e")},
      {"the letter A is blank", changed(kGlyphs + 8 * 'A', std::string(8, '\0'))},
      // Damage that leaves every glyph a plausible shape.
      {"the letter a a checker", changed(kGlyphs + 8 * 'a', "\xaa\x55\xaa\x55\xaa\x55\xaa\x55")},
      {"64 random bytes in the middle", changed(good.size() / 2 - 32, random64)},
      {"one bit of one glyph",
       changed(kGlyphs + 8 * 'e' + 3, std::string(1, good[kGlyphs + 8 * 'e' + 3] ^ 1))},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / kDriverFileName, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(device::gfx::LoadDriver(dir.string()), DriverLoad::Damaged) << c.what;
  }
  // A refused file leaves the glyphs that were loaded before.
  EXPECT_NE(device::gfx::DefaultGlyph('A')[2], 0);
  // The file as it stands passes: only the damage above is refused.
  std::ofstream(dir / kDriverFileName, std::ios::binary | std::ios::trunc) << good;
  EXPECT_EQ(device::gfx::LoadDriver(dir.string()), DriverLoad::Loaded);
  // A driver name that is a FIFO is refused at once instead of waiting for a writer.
  fs::remove(dir / kDriverFileName);
  ASSERT_EQ(::mkfifo((dir / kDriverFileName).c_str(), 0600), 0);
  ::alarm(20);  // a hang is the fault: the alarm ends the test process
  EXPECT_EQ(device::gfx::LoadDriver(dir.string()), DriverLoad::Missing);
  ::alarm(0);
  fs::remove_all(dir);
}

// Every graphics page enters the mode: the driver and the fonts are read once
// and read again only when a file has changed.
TEST_F(GraphText, EnteringTheModeAgainReadsOnlyTheFilesThatChanged) {
  namespace fs = std::filesystem;
  const std::string dir = MakeDataDir("cache", {"TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"});
  const fs::path data(KINETRA_DATA_DIR);
  auto bytesOf = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Written as an edit would write it, then dated an hour back: a file just
  // written is read again each time, as its stamp could miss a second edit.
  auto write = [&dir](const char* name, const std::string& bytes) {
    std::ofstream(dir + name, std::ios::binary | std::ios::trunc) << bytes;
  };
  auto age = [&dir](const char* name) {
    fs::last_write_time(dir + name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  for (const char* name : {kDriverFileName, "TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"})
    age(name);
  auto triplexHeight = [] {
    SetTextStyle(TriplexFont, HorizDir, 3);
    return TextHeight("P"_cp);  // 23 stroked, 24 in the default font
  };

  Enter(dir);
  std::uint64_t reads = device::gfx::DataFilesRead();
  Enter(dir);
  EXPECT_EQ(device::gfx::DataFilesRead(), reads) << "unchanged files are not read again";
  EXPECT_EQ(triplexHeight(), 23);

  const std::string triplex = bytesOf(data / "TRIP.CHR");
  struct Case {
    const char* what;
    std::string bytes;
    bool aged;  // dated an hour back after writing
    int height;
  };
  std::string garbled = triplex;  // the same size, its points scrambled
  for (std::size_t i = garbled.size() / 2; i < garbled.size() / 2 + 64; ++i)
    garbled[i] = static_cast<char>(i * 2654435761u >> 13);
  const Case cases[] = {
      {"cut short", triplex.substr(0, triplex.size() / 2), true, 24},
      {"sound again", triplex, true, 23},
      {"garbled, its size kept", garbled, true, 24},
      {"sound again, just written", triplex, false, 23},
  };
  for (const Case& c : cases) {
    write("TRIP.CHR", c.bytes);
    if (c.aged) age("TRIP.CHR");
    reads = device::gfx::DataFilesRead();
    Enter(dir);
    EXPECT_EQ(device::gfx::DataFilesRead(), reads + 1) << c.what << ": only the changed file";
    EXPECT_EQ(triplexHeight(), c.height) << c.what;
  }
  // The last, written just now, is read on each entry until it is older.
  reads = device::gfx::DataFilesRead();
  Enter(dir);
  EXPECT_EQ(device::gfx::DataFilesRead(), reads + 1);
  EXPECT_EQ(triplexHeight(), 23);

  // A driver damaged after it was read is refused at the next entry, its
  // size kept; put back, it is read and passes.
  const std::string driver = bytesOf(data / kDriverFileName);
  std::string damaged = driver;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
  write(kDriverFileName, damaged);
  age(kDriverFileName);
  int graphDriver = Detect, mode = 0;
  InitGraph(graphDriver, mode, CpStr::FromBytes(dir));
  EXPECT_EQ(GraphResult(), grInvalidDriver);
  write(kDriverFileName, driver);
  age(kDriverFileName);
  Enter(dir);
  // A file removed is missing at once.
  fs::remove(dir + "SANS.CHR");
  Enter(dir);
  SetTextStyle(SansSerifFont, HorizDir, 3);
  EXPECT_EQ(TextHeight("P"_cp), 24);
  fs::remove(dir + kDriverFileName);
  InitGraph(graphDriver, mode, CpStr::FromBytes(dir));
  EXPECT_EQ(GraphResult(), grFileNotFound);
  fs::remove_all(dir.substr(0, dir.size() - 1));
}

}  // namespace

// The fonts are checked whole, as the driver is: every single-bit change of a
// shipped font is refused, however sound the font it leaves (about half of
// them are: a point moved, a width changed, a glyph's scale bit).
TEST(GraphTextFontFile, EverySingleBitChangeOfAShippedFontIsRefused) {
  namespace fs = std::filesystem;
  const char* const names[] = {"", "TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"};
  for (int font = TriplexFont; font <= GothicFont; ++font) {
    std::ifstream in(fs::path(KINETRA_DATA_DIR) / names[font], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(device::gfx::IsShippedStrokedFont(font, bytes)) << names[font];
    for (int other = TriplexFont; other <= GothicFont; ++other) {
      if (other != font) {
        EXPECT_FALSE(device::gfx::IsShippedStrokedFont(other, bytes));
      }
    }
    // Every bit of the small fonts, every 7th bit of the large ones.
    const std::size_t stride = bytes.size() < 8000 ? 1 : 7;
    std::size_t sound = 0, accepted = 0;
    for (std::size_t bit = 0; bit < bytes.size() * 8; bit += stride) {
      bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
      sound += device::gfx::IsStrokedFontFile(bytes);
      accepted += device::gfx::IsShippedStrokedFont(font, bytes);
      bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
    }
    EXPECT_EQ(accepted, 0u) << names[font];
    EXPECT_GT(sound, 0u) << names[font] << ": no change left a sound font, the case is vacuous";
  }
}
