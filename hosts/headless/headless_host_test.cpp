/*
 * Checks the headless host at three levels. The log tests format hand-made events and compare
 * whole lines. The host tests run small program bodies through RunHeadless with a key script and
 * look at the exit code, the log, the error text and the screens caught at each wait. The snapshot
 * tests fill a Screen directly, write it to a temporary directory and read the files back.
 */
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "device/crt.h"
#include "device/describe.h"
#include "device/host/screen.h"
#include "device/key_offer.h"
#include "tests/support/headless_run.h"

namespace {

using device::DeviceEvent;
using device::DisplayMode;
using device::headless::LogLine;

// Fills the event by position, so the order must match the struct's fields. Choices and detail are
// not set, and the lines expected below therefore lack those members.
DeviceEvent Event(DeviceEvent::Kind kind, long value = 0, DisplayMode mode = DisplayMode::Text,
                  std::string key = {}, std::string text = {}) {
  return {kind, value, mode, std::move(key), std::move(text)};
}

// Every event is logged at time 7. Say has its quotes escaped, while Progress and Settings pass
// their text on as ready JSON members, which is why their expected lines show it unchanged.
TEST(HeadlessLog, OneJsonLineAnEvent) {
  struct Case {
    DeviceEvent event;
    const char* line;
  };
  const Case cases[] = {
      {Event(DeviceEvent::Kind::Sound, 500), R"({"t":7,"ev":"sound","hz":500})"},
      {Event(DeviceEvent::Kind::NoSound), R"({"t":7,"ev":"nosound"})"},
      {Event(DeviceEvent::Kind::Delay, 20), R"({"t":7,"ev":"delay","ms":20})"},
      {Event(DeviceEvent::Kind::Wait, 3, DisplayMode::Text, {}, "Up Down Enter"),
       R"({"t":7,"ev":"wait","n":3,"mode":"text","keys":"Up Down Enter"})"},
      {Event(DeviceEvent::Kind::Wait, 4, DisplayMode::Graphics, {}, "PgUp PgDn"),
       R"({"t":7,"ev":"wait","n":4,"mode":"graphics","keys":"PgUp PgDn"})"},
      {Event(DeviceEvent::Kind::Key, 0, DisplayMode::Text, "PgDn"),
       R"({"t":7,"ev":"key","key":"PgDn"})"},
      {Event(DeviceEvent::Kind::Key, 0, DisplayMode::Text, "\\"),
       R"({"t":7,"ev":"key","key":"\\"})"},
      {Event(DeviceEvent::Kind::InitGraph, -3), R"({"t":7,"ev":"initgraph","result":-3})"},
      {Event(DeviceEvent::Kind::CloseGraph, 2), R"({"t":7,"ev":"closegraph","images":2})"},
      {Event(DeviceEvent::Kind::Exit, 0), R"({"t":7,"ev":"exit","code":0})"},
      {Event(DeviceEvent::Kind::Say, 0, DisplayMode::Text, {}, "3 of 5, \"Problems\""),
       R"({"t":7,"ev":"say","text":"3 of 5, \"Problems\""})"},
      {Event(DeviceEvent::Kind::Progress, 0, DisplayMode::Text, {},
             R"("kind":"problem","problem":3)"),
       R"({"t":7,"ev":"progress","kind":"problem","problem":3})"},
      {Event(DeviceEvent::Kind::Settings, 0, DisplayMode::Graphics, {},
             R"("chapter":1,"lesson":5,"open":false,"chosen":0,"settings":[])"),
       R"({"t":7,"ev":"settings","chapter":1,"lesson":5,"open":false,"chosen":0,"settings":[]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogLine(7, c.event), c.line);
}

// The line break must come out as an escape, or the view would spread over several log lines; µ
// stays as it is.
TEST(HeadlessLog, TheViewLineCarriesTheScreensTextAsOneJsonString) {
  EXPECT_EQ(device::headless::ViewLogLine(7, 3, "MAIN  MENU\n  \"1\" \\ µ"),
            R"({"t":7,"ev":"view","wait":3,"text":"MAIN  MENU\n  \"1\" \\ µ"})");
}

// The body has no Delay, so every time is 0. The view drops the blanks at the end of a row and the
// empty row between the two texts.
TEST(HeadlessHost, EveryWaitLineIsFollowedByTheScreensTextAndAnnouncementsAreLogged) {
  const HeadlessRun run = RunHeadless(
      [] {
        WriteLn("  Problem  3   "_cp);
        WriteLn();
        Write("µ"_cp);
        {
          // The offer lasts as long as this block: the first wait lists its keys, and the ReadLn
          // after it reports plain "Line".
          const device::KeyOfferScope chooser({.left = true, .right = true, .enter = true});
          ReadKey();
        }
        Announce(u8"Answer B");
        ReadLn();
      },
      {"Right Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.log, (std::vector<std::string>{
                         R"({"t":0,"ev":"wait","n":1,"mode":"text","keys":"Left Right Enter"})",
                         R"({"t":0,"ev":"view","wait":1,"text":"  Problem  3\nµ"})",
                         R"({"t":0,"ev":"key","key":"Right"})",
                         R"({"t":0,"ev":"say","text":"Answer B"})",
                         R"({"t":0,"ev":"wait","n":2,"mode":"text","keys":"Line"})",
                         R"({"t":0,"ev":"view","wait":2,"text":"  Problem  3\nµ"})",
                         R"({"t":0,"ev":"key","key":"Enter"})",
                         R"({"t":0,"ev":"exit","code":0})",
                     }));
}

// The script puts x ahead of PgDn, yet the first wait passes over x and leaves it queued.
// Delay(30) then pushes it, so ReadKey finds x without a new wait, and y answers wait 2. The clock
// shows 30 from there on.
TEST(HeadlessHost, EarlyKeysArriveAtTheNextDelayAndAWaitTakesTheNextOtherKey) {
  std::vector<int> seen;
  const HeadlessRun run = RunHeadless(
      [&] {
        seen.push_back(ReadKey().scan);        // PgDn: the early key waits for a Delay
        seen.push_back(KeyPressed() ? 1 : 0);  // nothing pressed yet
        Delay(30);
        seen.push_back(KeyPressed() ? 1 : 0);
        seen.push_back(ReadKey().ch);  // x, pressed during the delay
        seen.push_back(ReadKey().ch);  // y, at the second wait
      },
      {"early:x PgDn y"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(seen, (std::vector<int>{0x51, 0, 1, 'x', 'y'}));
  EXPECT_EQ(run.log, (std::vector<std::string>{
                         R"({"t":0,"ev":"wait","n":1,"mode":"text","keys":"Any"})",
                         R"({"t":0,"ev":"view","wait":1,"text":""})",
                         R"({"t":0,"ev":"key","key":"PgDn"})",
                         R"({"t":0,"ev":"delay","ms":30})",
                         R"({"t":30,"ev":"key","key":"x"})",
                         R"({"t":30,"ev":"wait","n":2,"mode":"text","keys":"Any"})",
                         R"({"t":30,"ev":"view","wait":2,"text":""})",
                         R"({"t":30,"ev":"key","key":"y"})",
                         R"({"t":30,"ev":"exit","code":0})",
                     }));
}

// The first ReadKey uses up a, and only early:b is left for the second. The screen is handed over
// before a key is looked for, so the failing wait is still recorded, with "second page" on it, and
// the exit is still logged.
TEST(HeadlessHost, AUsedUpScriptEndsTheRunWithCode3AfterTheWaitsScreen) {
  bool ranOn = false;
  const HeadlessRun run = RunHeadless(
      [&] {
        ReadKey();
        WriteLn("second page"_cp);
        ReadKey();
        ranOn = true;
      },
      {"a early:b"});  // an early key is no answer to a wait
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(ranOn);
  EXPECT_EQ(run.errors, "kinetra-headless: key script exhausted at wait 2\n");
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].Cell(0, 0).ch, 's');
  EXPECT_EQ(run.log.back(), R"({"t":0,"ev":"exit","code":3})");
}

// A misspelt token is found before the body starts. Only the start of the message is compared, as
// a list of the valid tokens follows it.
TEST(HeadlessHost, AMalformedScriptRunsNothing) {
  bool ran = false;
  const HeadlessRun run = RunHeadless([&] { ran = true; }, {"Enter Entr"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(run.errors.starts_with("kinetra-headless: unknown key token 'Entr' (key tokens"));
}

// The script is empty because the body waits for nothing. The expected path is made canonical,
// since the temporary directory may be reached through a symbolic link while the current directory
// is reported resolved.
TEST(HeadlessHost, RunsInTheDataDirectoryAndRestoresTheOldOne) {
  const auto before = std::filesystem::current_path();
  const auto data = std::filesystem::temp_directory_path();
  std::string during;
  RunHeadless([&] { during = GetDir(); }, {"", data.string()});
  EXPECT_EQ(std::filesystem::path(during), std::filesystem::canonical(data));
  EXPECT_EQ(std::filesystem::current_path(), before);
}

// Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty
// string, so the comparison after it fails instead.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets the first and the last cell only, so that a swapped row and column or a lost edge would
// show; the other cells keep the defaults, blank with colours 7 on 0.
TEST(HeadlessSnapshot, TextModeWritesPngTextAndAttributes) {
  const auto dir = std::filesystem::temp_directory_path() / "kinetra-snapshot-test";
  // Clears what a failed run left behind, since a failed ASSERT returns before the removal at the
  // end. The two snapshot tests use different directories and so cannot delete each other's files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  device::Screen screen;
  // The fields are character, foreground and background.
  screen.Cell(0, 0) = {201, 14, 1};    // ╔ yellow on blue
  screen.Cell(79, 24) = {'z', 10, 6};  // the last cell
  ASSERT_TRUE(device::headless::WriteSnapshot(dir.string(), 12, screen));

  const std::string text = ReadText(dir / "0012.txt");
  std::istringstream lines(text);
  std::string line, first, last;
  int count = 0;
  while (std::getline(lines, line)) {
    if (count == 0) first = line;
    last = line;
    ++count;
  }
  EXPECT_EQ(count, 25);
  EXPECT_EQ(first, "╔" + std::string(79, ' '));
  EXPECT_EQ(last, std::string(79, ' ') + "z");

  const std::string attr = ReadText(dir / "0012.attr");
  std::istringstream attrLines(attr);
  std::vector<std::string> rows;
  while (std::getline(attrLines, line)) rows.push_back(line);
  // 25 foreground rows and then 25 background rows: screen row 24 has its foreground in rows[24]
  // and its background in rows[49].
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0], "E" + std::string(79, '7'));
  EXPECT_EQ(rows[24], std::string(79, '7') + "A");
  EXPECT_EQ(rows[25], "1" + std::string(79, '0'));
  EXPECT_EQ(rows[49], std::string(79, '0') + "6");

  // Only the header is read, which is enough for the size; png_image_free then ends the read that
  // was begun.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "0012.png").c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 400u);
  png_image_free(&image);

  // The same screen in graphics mode: the picture grows from 400 to 480 rows, and no text file
  // goes with it.
  screen.mode = device::DisplayMode::Graphics;
  ASSERT_TRUE(device::headless::WriteSnapshot(dir.string(), 13, screen));
  image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "0013.png").c_str()));
  EXPECT_EQ(image.height, 480u);
  png_image_free(&image);
  EXPECT_FALSE(std::filesystem::exists(dir / "0013.txt"));
  std::filesystem::remove_all(dir);
}

// Takes characters inside and outside CP437 through both outputs: as UTF-8 in the text file and as
// glyph bits in the picture.
TEST(HeadlessSnapshot, ACellBeyondCp437IsItsCharacterInTheTextAndItsGlyphInThePicture) {
  const auto dir = std::filesystem::temp_directory_path() / "kinetra-snapshot-utf8-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  device::Screen screen;
  const char32_t chars[] = {U'é', U'Ő', U'Ж', U'¿', U'Ú'};
  for (int col = 0; col < 5; ++col)
    screen.Cell(col, 0) = {static_cast<device::TextGlyph>(device::TextGlyphOf(chars[col])), 15, 0};
  EXPECT_EQ(screen.Cell(0, 0).ch, 130) << "é keeps its CP437 code";
  ASSERT_TRUE(device::headless::WriteSnapshot(dir.string(), 1, screen));
  const std::string text = ReadText(dir / "0001.txt");
  // Five characters and 75 blanks make the 80 columns; the count is of cells, not bytes, as these
  // letters take two bytes each.
  EXPECT_EQ(text.substr(0, text.find('\n')), "éŐЖ¿Ú" + std::string(75, ' '));

  // The picture shows each cell's glyph: Ú's rows in its cell.
  auto rgb = std::make_unique<std::array<device::Rgb, 640 * 480>>();
  ASSERT_EQ(device::RenderRgb(screen, *rgb), 400);
  // A glyph is 16 bytes, one for each pixel row, with 0x80 as the leftmost pixel. Ú stands in
  // column 4, so its pixels start at x = 4 * 8 = 32. With white on black, red is nonzero exactly
  // where the bit is set.
  const std::uint8_t* rows =
      &device::kTextGlyphs[static_cast<std::size_t>(screen.Cell(4, 0).ch) * 16];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ((*rgb)[static_cast<std::size_t>(y * 640 + 32 + x)].r != 0,
                (rows[y] & (0x80 >> x)) != 0)
          << x << "," << y;
  std::filesystem::remove_all(dir);
}

}  // namespace
