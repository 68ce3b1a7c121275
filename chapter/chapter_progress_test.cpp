// The lesson pages a chapter reports shown: each text page as its wait
// begins, each picture when it waits for its page turn, under the chapter's
// number and the lesson's page number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter/chapter.h"
#include "chapter/lesson.h"
#include "device/crt.h"
#include "device/graph.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

template <TextPageEnd Kind>
void StandInLesson(std::int16_t& page) {
  SetTextColors(Yellow, Blue);
  ClrScr();
  if (!EndTextPage(Kind, "push any key for the next page"_cp, page)) return;
  OpenGraphics();
  OpenLessonPage("Stand-in"_cp);
  const NavKey key = AwaitPageTurn();
  CloseGraph();
  TurnPage(key, page);
}

const ChapterInfo kChapter12{12,
                             "Chapter 12"_cp,
                             {"one"_cp, "two"_cp, "three"_cp, "four"_cp},
                             "Press any key for page 1"_cp,
                             {StandInLesson<tpeFooterTurn>, StandInLesson<tpeAnyKeyPrompt>,
                              StandInLesson<tpeFooterPageKey>, StandInLesson<tpeFooterAnyKey>,
                              StandInLesson<tpeFooterPageKey>, StandInLesson<tpeFooterPageKey>}};

// The progress lines of chapter 12's pages written short: "2t" lesson 2's
// text page, "2p" its picture.
std::vector<std::string> Pages(const std::vector<std::string>& shortNames) {
  std::vector<std::string> steps;
  for (const std::string& name : shortNames)
    steps.push_back("\"kind\":\"lesson\",\"chapter\":12,\"lesson\":" + name.substr(0, 1) +
                    ",\"page\":" + (name[1] == 'p' ? "\"picture\"" : "\"text\""));
  return steps;
}

TEST(ChapterProgress, EachPageIsReportedWhenItWaits) {
  const struct {
    const char* what;
    const char* keys;
    std::vector<std::string> pages;
  } cases[] = {
      {"the title page is no lesson; PgUp on lesson 1's text page ends the chapter",
       "x PgUp",
       {"1t"}},
      {"forward to the end: lesson 1 has no picture",
       "x PgDn a PgDn PgDn PgDn Enter PgDn PgDn PgDn PgDn PgDn",
       {"1t", "2t", "2p", "3t", "3p", "4t", "4p", "5t", "5p", "6t", "6p"}},
      {"paging back shows, and reports, the pages again",
       "x PgDn a PgUp PgDn a PgUp PgUp",
       {"1t", "2t", "2p", "1t", "2t", "2p", "1t"}},
      {"keys that turn nothing report nothing more",
       "x Enter Esc PgDn a Esc Enter PgUp PgUp",
       {"1t", "2t", "2p", "1t"}},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = RunHeadless([] { RunChapter(kChapter12); }, {c.keys});
    EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.errors;
    EXPECT_EQ(lesson_run::ProgressLines(run.log), Pages(c.pages)) << c.what;
  }
}

TEST(ChapterProgress, ALessonOutsideAChapterReportsNothing) {
  // Also after a chapter that the program left from inside.
  const HeadlessRun halted = RunHeadless([] { RunChapter(kChapter12); }, {"x PgDn"});
  EXPECT_EQ(halted.exitCode, 3);
  EXPECT_EQ(lesson_run::ProgressLines(halted.log), Pages({"1t", "2t"}));
  const HeadlessRun run = RunHeadless(
      [] {
        std::int16_t page = 2;
        StandInLesson<tpeAnyKeyPrompt>(page);
      },
      {"a PgDn"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(lesson_run::ProgressLines(run.log).empty());
}

}  // namespace
