// A student's tour of the whole program, as the progress it reports: every
// page of both chapters, a problem answered, the set left, and Quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

std::string Page(int chapter, int lesson, const char* page) {
  return "\"kind\":\"lesson\",\"chapter\":" + std::to_string(chapter) +
         ",\"lesson\":" + std::to_string(lesson) + ",\"page\":\"" + page + "\"";
}

TEST(ProgressTour, EveryLessonPageThenAProblemThenQuit) {
  std::string keys = "Space";  // the title screen
  // Each chapter: from the menu, its title page, then PgDn on every page
  // (the text pages that take any key take it too) until the menu is back.
  for (int chapter = 1; chapter <= 2; ++chapter) {
    keys += " Down Enter Space";
    for (int page = chapter == 1 ? 11 : 12; page > 0; --page) keys += " PgDn";
  }
  // Problem 1 (its answer is B), Home, then Quit.
  keys += " Down Enter Space Right Enter Home Down Enter";
  const HeadlessRun run = RunHeadless(KinetraProgram, {keys});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::vector<std::string> expected;
  for (int chapter = 1; chapter <= 2; ++chapter) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      expected.push_back(Page(chapter, lesson, "text"));
      if (chapter == 2 || lesson > 1) expected.push_back(Page(chapter, lesson, "picture"));
    }
  }
  expected.push_back("\"kind\":\"problem\",\"problem\":1");
  expected.push_back(
      "\"kind\":\"answer\",\"problem\":1,\"answer\":2,\"correct\":2,\"right\":true,\"first\":true");
  expected.push_back("\"kind\":\"left\",\"problem\":1,\"how\":\"menu\"");
  expected.push_back("\"kind\":\"quit\"");
  EXPECT_EQ(lesson_run::ProgressLines(run.log), expected);

  // Each page is reported as its wait begins: the line comes before that wait's.
  for (std::size_t i = 0; i + 1 < run.log.size(); ++i) {
    if (run.log[i].find("\"page\":\"picture\"") == std::string::npos) continue;
    std::size_t next = i + 1;
    while (next < run.log.size() && run.log[next].find("\"ev\":\"wait\"") == std::string::npos) {
      EXPECT_EQ(run.log[next].find("\"ev\":\"delay\""), std::string::npos)
          << "a picture reported before its animation ended: " << run.log[i];
      ++next;
    }
    ASSERT_LT(next, run.log.size());
    EXPECT_NE(run.log[next].find("\"mode\":\"graphics\""), std::string::npos) << run.log[i];
  }
}

}  // namespace
