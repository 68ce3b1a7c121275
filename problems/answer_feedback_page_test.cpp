// The problem page after a wrong answer that has feedback: the two lines under
// the judgement, read out after it, the answer's tag in its progress report;
// Try Again and the explanation clear them; an answer without feedback and a
// problem without a feedback file show the page as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/graph.h"
#include "problems/answer_feedback.h"
#include "problems/problem_test_fixture.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace problem_test;

const std::string kLineA1 = "A multiplies the force by the mass: F = m·a gives a = F / m.";
const std::string kLineA2 = "Check the units: N·kg is no acceleration.";
const std::string kLineC1 = "C forgets the square.";
// 70 characters: the row takes the first 66.
const std::string kLineD1 = std::string(60, 'd') + "0123456789";

// The CP437 bytes of a UTF-8 text.
std::string Cp(const std::string& utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();)
    bytes += static_cast<char>(cp437::FromUnicode(cp437::NextCharacter(utf8, i)));
  return bytes;
}

// Problem 3 of the fixture (right answer B) with feedback on A (two lines,
// tag units), C (one line, tag arithmetic) and D (a tag off the list, a line
// too long); written as the stored form holds it, the first line plain.
fs::path FeedbackDir(const std::string& name) {
  const fs::path dir = FixtureDir(name);
  WriteFile((dir / FeedbackFileName(3)).string(),
            StoredProblem("units - arithmetic sloppiness",
                          {Cp(kLineA1), Cp(kLineA2), Cp(kLineC1), "", kLineD1, ""}));
  return dir;
}

std::vector<std::string> Said(const HeadlessRun& run) {
  const std::string key = R"("ev":"say","text":")";
  std::vector<std::string> said;
  for (const std::string& line : run.log) {
    const std::size_t at = line.find(key);
    if (at != std::string::npos)
      said.push_back(line.substr(at + key.size(), line.rfind('"') - at - key.size()));
  }
  return said;
}

std::string Answer(int answer, const char* tag) {
  return "\"kind\":\"answer\",\"problem\":3,\"answer\":" + std::to_string(answer) +
         ",\"correct\":2,\"right\":false,\"first\":true" +
         (tag ? std::string(",\"tag\":\"") + tag + "\"" : "");
}

TEST(AnswerFeedbackPage, AWrongAnswerShowsItsFeedbackUnderTheJudgement) {
  const fs::path dir = FeedbackDir("feedback_page");
  struct Case {
    const char* what;
    const char* keys;  // up to the button bar's wait
    std::string row17, row18;
    std::vector<std::string> said;
    std::string progress;
  };
  const Case cases[] = {
      {"A: two lines, tag units",
       "Enter",
       Cp(kLineA1),
       Cp(kLineA2),
       {"incorrect", kLineA1 + " " + kLineA2},
       Answer(1, "units")},
      {"C: one line",
       "Left Left Enter",
       Cp(kLineC1),
       "",
       {"Answer D", "Answer C", "incorrect", kLineC1},
       Answer(3, "arithmetic")},
      {"D: a tag off the list is not reported; the long line is cut at the row's end",
       "Left Enter",
       kLineD1.substr(0, kFeedbackWidth),
       "",
       {"Answer D", "incorrect", kLineD1.substr(0, kFeedbackWidth)},
       Answer(4, nullptr)},
  };
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, 3, c.keys);
    ASSERT_FALSE(r.run.waits.empty()) << c.what << r.run.errors;
    const device::Screen& s = r.run.waits.back();  // the button bar's
    EXPECT_EQ(Row(s, 6, 15), "Sorry, your answer is incorrect.") << c.what;
    EXPECT_EQ(Row(s, 1, 16), "") << c.what;
    EXPECT_EQ(Row(s, 1, 17), std::string(5, ' ') + c.row17) << c.what;
    EXPECT_EQ(Row(s, 1, 18), c.row18.empty() ? "" : std::string(5, ' ') + c.row18) << c.what;
    EXPECT_EQ(At(s, 6, 17).fg, White) << c.what;
    EXPECT_EQ(At(s, 6, 17).bg, Blue) << c.what;
    for (int row = 19; row <= 23; ++row) EXPECT_EQ(Row(s, 1, row), "") << c.what << " row " << row;
    // The button bar stands as it does without feedback.
    EXPECT_EQ(Text(s, 17, 24, 48), "Use <- or -> key to select, then press [Return].") << c.what;
    EXPECT_EQ(Text(s, 3, 25, 9), "Try Again") << c.what;
    EXPECT_EQ(At(s, 3, 25).bg, Red) << c.what;
    EXPECT_EQ(Said(r.run), c.said) << c.what;
    const std::vector<std::string> progress = lesson_run::ProgressLines(r.run.log);
    ASSERT_EQ(progress.size(), 2u) << c.what;
    EXPECT_EQ(progress[1], c.progress) << c.what;
  }
}

TEST(AnswerFeedbackPage, TryAgainAndTheExplanationClearIt) {
  const fs::path dir = FeedbackDir("feedback_cleared");
  // Wrong (A), Try Again: the page is drawn afresh, exactly as at first; a
  // second wrong answer shows its feedback again.
  const HeadlessRun again = RunHeadless(
      [] {
        InitDataPath();
        std::int16_t n = 3;
        ShowProblem(n);
        if (n == 3) ShowProblem(n);
      },
      {"Enter Enter Enter", dir.string()});
  ASSERT_EQ(again.waits.size(), 4u) << again.errors;
  EXPECT_EQ(Row(again.waits[1], 6, 17), Cp(kLineA1));
  EXPECT_TRUE(again.waits[2].cells == again.waits[0].cells);
  EXPECT_EQ(Row(again.waits[3], 6, 17), Cp(kLineA1));

  // Wrong (A), Correct Answer: the explanation's rows hold no feedback.
  const ProblemRun explained = RunProblem(dir, 3, "Enter Right Right Enter Home");
  ASSERT_EQ(explained.run.waits.size(), 5u) << explained.run.errors;
  EXPECT_EQ(explained.next, 21);
  const device::Screen& s = explained.run.waits[4];
  EXPECT_EQ(Row(s, 9, 13), "explanation 3.1");
  for (int row = 16; row <= 23; ++row) EXPECT_EQ(Row(s, 1, row), "") << "row " << row;
}

TEST(AnswerFeedbackPage, WithoutFeedbackThePageIsAsBefore) {
  struct Case {
    const char* what;
    int problem;
    const char* keys;
  };
  // The fixture has feedback only for problem 3, and none for its answer B.
  const fs::path dir = FeedbackDir("feedback_none");
  const Case cases[] = {
      {"a problem without a feedback file", 4, "Enter"},
      {"the right answer", 3, "Right Enter"},
  };
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, c.problem, c.keys);
    ASSERT_FALSE(r.run.waits.empty()) << c.what << r.run.errors;
    for (int row = 16; row <= 23; ++row)
      EXPECT_EQ(Row(r.run.waits.back(), 1, row), "") << c.what << " row " << row;
    for (const std::string& line : lesson_run::ProgressLines(r.run.log))
      EXPECT_EQ(line.find("\"tag\""), std::string::npos) << c.what << ": " << line;
    const std::vector<std::string> said = Said(r.run);
    ASSERT_FALSE(said.empty()) << c.what;
    EXPECT_TRUE(said.back() == "incorrect" || said.back() == "correct") << c.what;
  }
}

}  // namespace
