// A finished picture's settings: S opens them on the footer rows, Up and Down
// choose, Left and Right step a value within its range, Enter plays the
// picture again with the values, Esc keeps them; the page turned, the picture
// starts from today's values. V and G draw the lesson's vectors and graph
// over the finished picture and take them away again.
#include "chapter/picture_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chapter/chapter.h"
#include "chapter/lesson.h"
#include "device/cp437.h"
#include "device/crt.h"
#include "device/graph.h"
#include "shell/graphics_page.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

constexpr std::array kStandInSettings = {
    PictureSetting{"speed", "speed {} m/s"_cp, u8"speed {} metres a second", 2.0, 1.0, 3.0, 0.5, 1},
    PictureSetting{"angle", "angle {}°"_cp, u8"angle {} degrees", 30, 0, 40, 10, 0},
};

// The values each play of the stand-in's picture was given.
std::vector<std::pair<double, double>> played;

void DrawStandInVectors() {
  SetFillStyle(SolidFill, White);
  Bar(10, 10, 20, 20);
}
void DrawStandInGraph() {
  SetFillStyle(SolidFill, LightMagenta);
  Bar(30, 10, 40, 20);
}

void StandInLesson(std::int16_t& page) {
  if (!EndTextPage(tpeFooterAnyKey, {}, page)) return;
  OpenGraphics();
  OpenLessonPage("Stand-in"_cp);
  BeginPictureExtras({kStandInSettings, DrawStandInVectors, DrawStandInGraph});
  played.emplace_back(SettingValue(0), SettingValue(1));
  Delay(10);
  const NavKey key = AwaitPageTurn();
  CloseGraph();
  TurnPage(key, page);
}

const ChapterInfo kChapter12{
    12,
    "Chapter 12"_cp,
    {"one"_cp, "two"_cp, "three"_cp, "four"_cp},
    "Press any key for page 1"_cp,
    {StandInLesson, StandInLesson, StandInLesson, StandInLesson, StandInLesson, StandInLesson}};

std::vector<std::string> Lines(const HeadlessRun& run, const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& line : run.log)
    if (line.find(text) != std::string::npos) lines.push_back(line);
  return lines;
}

TEST(PictureSettings, StepWithinTheirRangeAndPlayThePictureAgain) {
  const struct {
    const char* what;
    const char* keys;
    std::vector<std::pair<double, double>> played;
  } cases[] = {
      {"no setting touched: today's values", "x a R", {{2.0, 30}, {2.0, 30}}},
      {"two steps up, Enter plays again", "x a S Right Right Enter", {{2.0, 30}, {3.0, 30}}},
      {"past the top end the value stays",
       "x a S Right Right Right Right Enter",
       {{2.0, 30}, {3.0, 30}}},
      {"Down chooses the angle; down to its low end",
       "x a S Down Left Left Left Left Enter",
       {{2.0, 30}, {2.0, 0}}},
      {"Up wraps round to the last setting", "x a S Up Right Enter", {{2.0, 30}, {2.0, 40}}},
      {"Esc keeps the values for R", "x a S Left Esc R", {{2.0, 30}, {1.5, 30}}},
      {"the page turned and back: today's values again",
       "x a S Left Enter PgDn a PgUp a",
       {{2.0, 30}, {1.5, 30}, {2.0, 30}, {2.0, 30}}},
  };
  for (const auto& c : cases) {
    played.clear();
    const HeadlessRun run = RunHeadless([] { RunChapter(kChapter12); }, {c.keys});
    EXPECT_EQ(run.exitCode, 3) << c.what << "\n" << run.errors;
    EXPECT_EQ(played, c.played) << c.what;
  }
}

TEST(PictureSettings, EachChangeIsLoggedAndAReplayWithThemIsAProgressStep) {
  played.clear();
  const HeadlessRun run =
      RunHeadless([] { RunChapter(kChapter12); }, {"x a S Right Down Right Enter"});
  const std::vector<std::string> settings = Lines(run, "\"ev\":\"settings\"");
  ASSERT_EQ(settings.size(), 5U);
  EXPECT_NE(settings[0].find("\"open\":true,\"chosen\":0"), std::string::npos) << settings[0];
  EXPECT_NE(settings[1].find("\"name\":\"speed\",\"value\":2.5"), std::string::npos) << settings[1];
  EXPECT_NE(settings[1].find("\"text\":\"speed 2.5 m/s\""), std::string::npos) << settings[1];
  EXPECT_NE(settings[3].find("\"text\":\"angle 40°\",\"spoken\":\"angle 40 degrees\""),
            std::string::npos)
      << settings[3];
  EXPECT_NE(settings[4].find("\"open\":false"), std::string::npos) << settings[4];
  EXPECT_EQ(Lines(run, "\"ev\":\"say\",\"text\":\"angle 40 degrees\"").size(), 1U);
  const std::vector<std::string> progress = lesson_run::ProgressLines(run.log);
  ASSERT_GE(progress.size(), 3U);
  EXPECT_EQ(progress[2],
            "\"kind\":\"replay\",\"chapter\":12,\"lesson\":1,\"settings\":\"speed 2.5 m/s, angle "
            "40°\"");
}

TEST(PictureSettings, LeaveThePictureAsItWasUntilAValueChanges) {
  // The panel drawn and closed without a change puts the footer back; a
  // changed value is drawn on the footer rows of the picture played with it.
  const HeadlessRun run = RunHeadless([] { RunChapter(kChapter12); }, {"x a S Esc S Right Enter"});
  ASSERT_GE(run.waits.size(), 6U);
  const device::Screen& finished = run.waits[2];
  const device::Screen& open = run.waits[3];
  const device::Screen& closed = run.waits[4];
  std::string where;
  EXPECT_EQ(lesson_run::DifferingPixels(finished, closed, where), 0) << where;
  EXPECT_GT(lesson_run::DifferingPixels(finished, open, where), 0);
  EXPECT_EQ(lesson_run::DifferingPixels(finished, open, where,
                                        [](int, int y) { return y >= 456 && y != 459; }),
            0)
      << where;
  const device::Screen& replayed = run.waits.back();
  EXPECT_GT(lesson_run::DifferingPixels(finished, replayed, where), 0);
  EXPECT_EQ(run.exitCode, 3);
}

TEST(PictureSettings, VectorsAndGraphComeAndGoOnTheFinishedPicture) {
  const HeadlessRun run = RunHeadless([] { RunChapter(kChapter12); }, {"x a V G V G"});
  ASSERT_GE(run.waits.size(), 7U);
  const auto count = [&](std::size_t wait, int colour) {
    return lesson_run::Count(run.waits[wait], {colour});
  };
  const int whiteBefore = count(2, White);
  EXPECT_EQ(count(2, LightMagenta), 0);
  EXPECT_EQ(count(3, White), whiteBefore + 121);  // V
  EXPECT_EQ(count(4, LightMagenta), 121);         // G as well
  EXPECT_EQ(count(5, White), whiteBefore);        // V off, the graph stays
  EXPECT_EQ(count(5, LightMagenta), 121);
  std::string where;
  EXPECT_EQ(lesson_run::DifferingPixels(run.waits[2], run.waits[6], where), 0) << where;
  // No screen image is left taken when the page closes.
  const HeadlessRun closed = RunHeadless([] { RunChapter(kChapter12); }, {"x a V G PgUp"});
  EXPECT_EQ(lesson_run::CountLines(closed.log, "\"ev\":\"closegraph\",\"images\":0"), 2);
}

}  // namespace

// A step goes to the next value on the setting's grid (counted from its low
// end) the way it is moved, never past one: from a value between two steps
// (today's may be, 4.36 m/s on a grid of 0.25) to the one each side, from one
// on the grid a whole step, and never outside the range.
TEST(PictureSettings, AStepGoesToTheNextValueOnTheGrid) {
  const PictureSetting speed{"speed", "v {} m/s"_cp, u8"{}", 4.36, 2, 6, 0.25, 2};
  const struct {
    double from;
    int steps;
    double to;
  } cases[] = {
      {4.36, 1, 4.5},  {4.36, -1, 4.25}, {4.36, -2, 4.0}, {4.36, 3, 5.0}, {4.25, 1, 4.5},
      {4.25, -1, 4.0}, {2.0, -1, 2.0},   {6.0, 1, 6.0},   {5.9, 1, 6.0},  {2.1, -1, 2.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(SteppedValue(speed, c.from, c.steps), c.to) << c.from << " by " << c.steps;
}

// A setting's own words for its ends stand for the whole spoken text: "no
// race" for the low end of the race, "1 metre per second squared" (not "1
// metres") for the car's gentlest start; between them the number fills it in.
TEST(PictureSettings, TheEndsAreSpokenInTheirOwnWords) {
  const PictureSetting start{.name = "start",
                             .label = "start {} m/s²"_cp,
                             .spoken = u8"start, {} metres per second squared",
                             .today = 11,
                             .low = 1,
                             .high = 11,
                             .step = 1,
                             .decimals = 0,
                             .highLabel = "start sudden"_cp,
                             .highSpoken = u8"start, sudden",
                             .lowSpoken = u8"start, 1 metre per second squared"};
  const auto spoken = [&](double value) {
    const std::u8string words = SettingSpoken(start, value);
    return std::string(words.begin(), words.end());
  };
  EXPECT_EQ(spoken(1), "start, 1 metre per second squared");
  EXPECT_EQ(spoken(2), "start, 2 metres per second squared");
  EXPECT_EQ(spoken(11), "start, sudden");
  EXPECT_EQ(cp437::ToUtf8(SettingText(start, 1).bytes()), "start 1 m/s²");
}

// A translation may put the numbers in another order: "{1}" to "{9}" take the
// number of that place, "{}" the next one; both in the English and in the
// translation of a shown text.
TEST(PictureSettings, NumbersFillTheirPlacesInAnyOrder) {
  struct Case {
    std::string_view message, filled;
  };
  constexpr std::array kCases = {
      Case{"a = {} m/s² after {} s", "a = 2.5 m/s² after 3 s"},
      Case{"after {2} s, a = {1} m/s²", "after 3 s, a = 2.5 m/s²"},
      Case{"{1} and {1} again, {3} stays", "2.5 and 2.5 again, {3} stays"},
      Case{"{} {} {}", "2.5 3 {}"},
  };
  for (const Case& c : kCases) {
    const Utf8String filled = FillIn(*Utf8Str::Validate(c.message), {"2.5", "3"});
    EXPECT_EQ(filled.bytes(), c.filled) << c.message;
  }
  const ShownText shown{CpString("v = {} m/s after {} s"_cp),
                        Utf8String::Validate("tras {2} s, v = {1} m/s")};
  const ShownText filled = FillIn(shown, {"4,5", "2"});
  EXPECT_EQ(cp437::ToUtf8(filled.english.bytes()), "v = 4,5 m/s after 2 s");
  ASSERT_TRUE(filled.translated.has_value());
  EXPECT_EQ(filled.translated->bytes(), "tras 2 s, v = 4,5 m/s");
}
