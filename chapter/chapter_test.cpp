#include "chapter/chapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "device/crt.h"
#include "device/graph.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"
#include "tests/support/headless_run.h"

namespace {

// What the stand-in lessons showed, in order: "text N" or "graphics N".
std::vector<std::string> shown;

// A lesson that keeps the contract: its text page ends as `Kind` says; then a
// graphics page with a short beeping animation waits for its page turn.
template <int N, TextPageEnd Kind>
void StandInLesson(std::int16_t& page) {
  // The colours must be set before ClrScr, which fills the screen with the current background.
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  shown.push_back("text " + std::to_string(N));
  // False means the text page has already changed the page number itself, so the lesson must
  // return at once; going on would show the picture and turn a second time.
  if (!EndTextPage(Kind, "push any key for the next page"_cp, page)) return;
  OpenGraphics();
  OpenLessonPage("Stand-in"_cp);
  shown.push_back("graphics " + std::to_string(N));
  // Five steps of 20 ms give 100 ms of animation, during which a scripted early key can arrive
  // before the page waits.
  for (int step = 0; step < 5; ++step) {
    Sound(200);
    Delay(20);
    NoSound();
  }
  const NavKey key = AwaitPageTurn();
  // Graphics mode is left before the page number changes, so the next lesson starts on a text
  // screen.
  CloseGraph();
  TurnPage(key, page);
}

// Each N equals the lesson's place in the array, so an entry in the shown list also tells which
// page number the loop chose. Lesson 1 ends with the turning footer and therefore never reaches
// its graphics page.
const ChapterInfo kStandInChapter{
    9,
    "Chapter 9"_cp,
    {"one"_cp, "two"_cp, "three"_cp, "four"_cp},
    "Press any key for page 1"_cp,
    {StandInLesson<1, tpeFooterTurn>, StandInLesson<2, tpeAnyKeyPrompt>,
     StandInLesson<3, tpeFooterPageKey>, StandInLesson<4, tpeFooterAnyKey>,
     StandInLesson<5, tpeFooterPageKey>, StandInLesson<6, tpeFooterPageKey>}};

// The modes of the waits the log shows, e.g. "graphics text text".
std::string WaitModes(const HeadlessRun& run) {
  std::string modes;
  for (const std::string& line : run.log) {
    if (line.find("\"ev\":\"wait\"") == std::string::npos) continue;
    if (!modes.empty()) modes += ' ';
    // A wait that is not marked as text counts as graphics.
    modes += line.find("\"mode\":\"text\"") != std::string::npos ? "text" : "graphics";
  }
  return modes;
}

TEST(RunChapter, PagesThroughTheLessonsOneAtATime) {
  const struct {
    const char* what;
    const char* keys;
    int exitCode;
    std::vector<std::string> shown;
    const char* waits;
  } cases[] = {
      {"any key on the title page, then PgUp on lesson 1 ends the chapter",
       "Esc PgUp",
       0,
       {"text 1"},
       "graphics text"},
      {"PgUp on the title page also goes to lesson 1", "PgUp PgUp", 0, {"text 1"}, "graphics text"},
      {"keys other than PgUp and PgDn do not turn a page",
       "x Esc Enter Left F1 PgUp",
       0,
       {"text 1"},
       "graphics text text text text text"},
      {"forward to the end: PgDn on lesson 6's graphics page ends the chapter",
       "x PgDn a PgDn PgDn PgDn Enter PgDn PgDn PgDn PgDn PgDn",
       0,
       {"text 1", "text 2", "graphics 2", "text 3", "graphics 3", "text 4", "graphics 4", "text 5",
        "graphics 5", "text 6", "graphics 6"},
       "graphics text text graphics text graphics text graphics text graphics text graphics"},
      {"paging back lands on the previous lesson's text page; PgUp on a page-key text page goes "
       "forward",
       "x PgDn a PgDn Esc PgUp PgUp b PgUp PgUp",
       0,
       {"text 1", "text 2", "graphics 2", "text 3", "graphics 3", "text 2", "graphics 2", "text 1"},
       "graphics text text graphics text text graphics text graphics text"},
      {"a key typed during an animation never turns the page",
       "x PgDn a early:PgDn",
       3,
       {"text 1", "text 2", "graphics 2"},
       "graphics text text graphics"},
  };
  // In the paging-back case, Esc leaves lesson 3's text page waiting, the first PgUp moves on to
  // its picture, and the second takes page 3 to 2. After b, PgUp on picture 2 gives page 1, and
  // the last PgUp gives 0, which ends the loop.
  for (const auto& c : cases) {
    // The list outlives a run, so pages from the previous case would otherwise be compared too.
    shown.clear();
    HeadlessRun run = RunHeadless([] { RunChapter(kStandInChapter); }, {c.keys});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.errors;
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(WaitModes(run), c.waits) << c.what;
  }
}

TEST(RunChapter, StartsAtLessonOneEveryTime) {
  shown.clear();
  HeadlessRun run = RunHeadless(
      [] {
        // The first run takes x PgDn a PgUp PgUp and leaves with page 0; the second gets x PgUp
        // and must start from page 1 again.
        RunChapter(kStandInChapter);
        RunChapter(kStandInChapter);
      },
      {"x PgDn a PgUp PgUp x PgUp"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(shown,
            (std::vector<std::string>{"text 1", "text 2", "graphics 2", "text 1", "text 1"}));
  // The second entry shows the title page again, then lesson 1.
  EXPECT_EQ(WaitModes(run), "graphics text text graphics text graphics text");
}

std::string RowText(const device::Screen& s, int row, int col, int length) {
  std::string text;
  // Row and column are 1-based as in the text-mode calls, while Cell takes a 0-based column first,
  // then row.
  for (int c = col; c < col + length; ++c) text += static_cast<char>(s.Cell(c - 1, row - 1).ch);
  return text;
}

TEST(EndTextPage, AnyKeyPromptSitsOnTheBottomBorderInThePageColours) {
  shown.clear();
  HeadlessRun run = RunHeadless(
      [] {
        std::int16_t page = 2;
        StandInLesson<2, tpeAnyKeyPrompt>(page);
      },
      {"Esc PgDn"});
  ASSERT_EQ(run.waits.size(), 2u);
  const device::Screen& s = run.waits[0];
  // The 30-character prompt fills columns 24 to 53, so reading 32 from column 23 takes in one
  // border character on either side.
  EXPECT_EQ(RowText(s, 24, 23, 32), "\xCDpush any key for the next page\xCD");
  EXPECT_EQ(s.Cell(23, 23).fg, Yellow);
  EXPECT_EQ(s.Cell(23, 23).bg, Blue);
}

TEST(EndTextPage, FooterKindsShowTheStandardFooter) {
  for (TextPageEnd kind : {tpeFooterAnyKey, tpeFooterPageKey, tpeFooterTurn}) {
    HeadlessRun run = RunHeadless(
        [kind] {
          std::int16_t page = 3;
          SetTextColors(Yellow, Blue);
          ClrScr();
          EndTextPage(kind, "unused"_cp, page);
        },
        {"PgDn"});
    // Stops the test before waits[0] is read from an empty list.
    ASSERT_EQ(run.waits.size(), 1u) << kind;
    EXPECT_EQ(RowText(run.waits[0], 24, 12, 58),
              "Use PgUp key go to last page; use PgDn key go to next page")
        << kind;
    EXPECT_EQ(run.waits[0].Cell(11, 23).fg, Green) << kind;
  }
}

TEST(EndTextPage, OnlyTheTurnKindChangesThePage) {
  const struct {
    TextPageEnd kind;
    const char* keys;
    bool goesOn;
    std::int16_t pageAfter;
  } cases[] = {
      {tpeAnyKeyPrompt, "Esc", true, 3},       {tpeFooterAnyKey, "a", true, 3},
      {tpeFooterPageKey, "PgUp", true, 3},     {tpeFooterPageKey, "Enter PgDn", true, 3},
      {tpeFooterTurn, "Enter PgUp", false, 2}, {tpeFooterTurn, "PgDn", false, 4},
  };
  // Only the turning footer moves page 3, to 2 on PgUp or 4 on PgDn, and returns false; the other
  // kinds leave it at 3 and return true, even when PgUp ended the wait.
  for (const auto& c : cases) {
    bool goesOn = false;
    std::int16_t page = 3;
    HeadlessRun run =
        RunHeadless([&] { goesOn = EndTextPage(c.kind, "prompt"_cp, page); }, {c.keys});
    EXPECT_EQ(run.exitCode, 0) << c.kind << " " << c.keys;
    EXPECT_EQ(goesOn, c.goesOn) << c.kind << " " << c.keys;
    EXPECT_EQ(page, c.pageAfter) << c.kind << " " << c.keys;
  }
}

TEST(AwaitPageTurn, IgnoresEveryOtherKey) {
  NavKey key = navNone;
  HeadlessRun run = RunHeadless([&] { key = AwaitPageTurn(); },
                                {"Esc Enter Up Down Home End F1 F10 a Backspace Alt+X PgDn"});
  EXPECT_EQ(key, navPgDn);
  // Eleven ignored keys and the final PgDn each end one wait, which makes twelve.
  EXPECT_EQ(run.waits.size(), 12u);
  std::int16_t page = 4;
  TurnPage(navPgUp, page);
  EXPECT_EQ(page, 3);
  TurnPage(navPgDn, page);
  TurnPage(navPgDn, page);
  EXPECT_EQ(page, 5);
}

}  // namespace
