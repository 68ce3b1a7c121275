// What the problem page announces: the answer and button each move chooses,
// the judgement, the problem number typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problems/problem_test_fixture.h"

namespace {

using namespace problem_test;

// Pulls the announced texts out of the run's log, in the order they were made, passing over lines
// of other events. A text runs from after the key to the last quote of its line, so it must be the
// line's last quoted value.
std::vector<std::string> Said(const HeadlessRun& run) {
  const std::string key = R"("ev":"say","text":")";
  std::vector<std::string> said;
  for (const std::string& line : run.log) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) continue;
    const std::size_t start = at + key.size();
    said.push_back(line.substr(start, line.rfind('"') - start));
  }
  return said;
}

// Every fixture problem's key is B.
TEST(ProblemAnnouncements, EachMoveAndTheJudgementAreAnnounced) {
  const fs::path dir = FixtureDir("announcements");
  // The lists are compared whole, so an extra, missing or misplaced announcement fails. The
  // starting choice is not announced: Left from A says Answer D first, and three Rights then give
  // A, B and C. Ignored keys add nothing in between.
  const struct {
    const char* what;
    const char* keys;
    std::vector<std::string> said;
  } cases[] = {
      {"a right answer", "Right Enter", {"Answer B", "correct"}},
      {"answers wrap both ways; other keys say nothing",
       "Left Up Esc Right Right Right Enter",
       {"Answer D", "Answer A", "Answer B", "Answer C", "incorrect"}},
      {"Enter at once: no move, only the judgement", "Enter", {"incorrect"}},
      {"the button bar names each button it moves to",
       "Enter Left PgUp Right Right Enter",
       {"incorrect", "Go To Problem #", "Try Again", "Next Problem"}},
      {"the typed problem number, once Enter ends it",
       "Enter Left Enter 1 2 Enter",
       {"incorrect", "Go To Problem #", "12"}},
      {"an empty line at the prompt is not announced",
       "Enter Left Enter Enter 7 Enter",
       {"incorrect", "Go To Problem #", "7"}},
  };
  for (const auto& c : cases) {
    const ProblemRun r = RunProblem(dir, 5, c.keys);
    EXPECT_EQ(Said(r.run), c.said) << c.what << ": " << r.run.errors;
  }
}

}  // namespace
