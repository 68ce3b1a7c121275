// The progress the problem set reports: each problem shown and answered (with
// its right answer and whether it was the first try), each explanation, and
// how the set was left; the headless runner's log carries them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problems/problem_test_fixture.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace problem_test;

// Sixteen problems whose right answers differ: problem n's is n % 4 + 1
// (1 B, 2 C, 3 D, 4 A ...), with the driver and fonts for the overview page.
fs::path ProgressDir() {
  const fs::path dir = FixtureDir("progress");
  for (const auto& entry : fs::directory_iterator(KINETRA_DATA_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".DRV" || ext == ".CHR")
      fs::copy_file(entry.path(), dir / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
  for (int n = 1; n <= 16; ++n)
    WriteFile(ProblemPath(dir, n), StoredProblem("1 1 " + std::to_string(n % 4 + 1),
                                                 {"question", "A", "B", "C", "D", "explanation"}));
  return dir;
}

std::string Shown(int n) { return "\"kind\":\"problem\",\"problem\":" + std::to_string(n); }

std::string Answer(int n, int answer, bool first) {
  const int correct = n % 4 + 1;
  return "\"kind\":\"answer\",\"problem\":" + std::to_string(n) +
         ",\"answer\":" + std::to_string(answer) + ",\"correct\":" + std::to_string(correct) +
         ",\"right\":" + (answer == correct ? "true" : "false") +
         ",\"first\":" + (first ? "true" : "false");
}

std::string Explanation(int n) {
  return "\"kind\":\"explanation\",\"problem\":" + std::to_string(n);
}

std::string Left(int n, const char* how) {
  return "\"kind\":\"left\",\"problem\":" + std::to_string(n) + ",\"how\":\"" + how + "\"";
}

TEST(ProblemProgress, ATourOfTheSetReportsEachStep) {
  const fs::path dir = ProgressDir();
  struct Case {
    const char* what;
    const char* keys;  // after the overview page
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"right at once (B), its explanation, Home there",
       "Right Enter Enter Home",
       {Shown(1), Answer(1, 2, true), Explanation(1), Left(1, "menu")}},
      {"wrong (A), Try Again, right: only the first answer is the first try; Home",
       "Enter Enter Right Enter Space Right Right Enter Home",
       {Shown(1), Answer(1, 1, true), Shown(1), Answer(1, 2, false), Shown(2), Answer(2, 3, true),
        Left(2, "menu")}},
      {"Correct Answer opens the explanation; PgUp there on problem 1 leaves before the start",
       "Left Enter Right Right Enter PgUp",
       {Shown(1), Answer(1, 4, true), Explanation(1), Left(1, "start")}},
      {"To Menu", "Enter Right Right Right Enter", {Shown(1), Answer(1, 1, true), Left(1, "menu")}},
      {"Go To Problem # 16, right there, on past the end",
       "Enter Left Enter type:16 Enter Enter Enter Space",
       {Shown(1), Answer(1, 1, true), Shown(16), Answer(16, 1, true), Explanation(16),
        Left(16, "end")}},
      {"a typed number outside 1 to 16",
       "Enter Left Enter type:30 Enter",
       {Shown(1), Answer(1, 1, true), Left(1, "number")}},
  };
  // Each run is a fresh program: its first answer to problem 1 is a first try
  // again, whatever the run before answered.
  for (const Case& c : cases) {
    const HeadlessRun run = RunHeadless(
        [] {
          InitDataPath();
          ShowProblems();
        },
        {std::string("Space ") + c.keys, dir.string()});
    EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.errors;
    EXPECT_EQ(lesson_run::ProgressLines(run.log), c.steps) << c.what;
  }
}

TEST(ProblemProgress, AProblemAnsweredBeforeInTheRunIsNoFirstTryAfterLeavingTheSet) {
  const HeadlessRun run = RunHeadless(
      [] {
        InitDataPath();
        ShowProblems();
        ShowProblems();
      },
      {"Space Enter Right Right Right Enter Space Right Enter Home", ProgressDir().string()});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(lesson_run::ProgressLines(run.log),
            (std::vector<std::string>{Shown(1), Answer(1, 1, true), Left(1, "menu"), Shown(1),
                                      Answer(1, 2, false), Left(1, "menu")}));
}

}  // namespace
