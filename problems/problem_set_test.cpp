#include <gtest/gtest.h>

#include <string>

#include "device/graph.h"
#include "problems/problem_test_fixture.h"

namespace {

using namespace problem_test;

// The fixture problems with the graphics driver and fonts beside them.
fs::path ProblemSetDir(const std::string& name) {
  const fs::path dir = FixtureDir(name);
  for (const auto& entry : fs::directory_iterator(KINETRA_DATA_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".DRV" || ext == ".CHR")
      fs::copy_file(entry.path(), dir / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
  return dir;
}

HeadlessRun RunProblemSet(const fs::path& dir, const std::string& keys) {
  return RunHeadless(
      [] {
        InitDataPath();
        ShowProblems();
      },
      {keys, dir.string()});
}

// The problem heading of each text-mode wait, "" for a graphics one.
std::vector<std::string> Headings(const HeadlessRun& run) {
  std::vector<std::string> headings;
  for (const device::Screen& s : run.waits) {
    if (s.mode != device::DisplayMode::Text) {
      headings.push_back("");
      continue;
    }
    std::string heading = Text(s, 35, 3, 11);
    heading = heading.substr(0, heading.find(static_cast<char>(205)));
    headings.push_back(heading);
  }
  return headings;
}

TEST(ProblemSetTest, TheOverviewPage) {
  const HeadlessRun run = RunProblemSet(ProblemSetDir("overview"), "Esc Right Enter Home");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 4u);
  const device::Screen& s = run.waits[0];
  ASSERT_EQ(s.mode, device::DisplayMode::Graphics);
  EXPECT_EQ(s.palette[0], LightGreen);
  // Red writing in the title's band and in the four group lines' band, blue in
  // the key hint's, and nothing left of x = 80.
  auto count = [&](int colour, int y1, int y2, int x1 = 0, int x2 = 639) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += s.pixels[y * 640 + x] == colour;
    return n;
  };
  EXPECT_GT(count(Red, 40, 200), 500);
  for (int y : {220, 260, 300, 340}) EXPECT_GT(count(Red, y, y + 30), 200) << y;
  EXPECT_GT(count(Blue, 440, 479, 160), 100);
  EXPECT_EQ(count(Red, 0, 479, 0, 79), 0);
  EXPECT_EQ(count(Blue, 0, 439), 0);
  // The first group's title, as the page's text view gives it.
  bool named = false;
  for (const std::string& line : run.log)
    named |=
        line.find(
            R"("ev":"view","wait":1,"text":"Problems\nProblems 1-3: Second Law of Motion\n)") !=
        std::string::npos;
  EXPECT_TRUE(named);
  // Esc went on to problem 1, in text mode.
  EXPECT_EQ(Headings(run)[1], "Problem  1");
}

TEST(ProblemSetTest, TheProblemNumberRunsTheSet) {
  const fs::path dir = ProblemSetDir("set");
  struct Case {
    const char* what;
    const char* keys;                   // after the overview page
    std::vector<std::string> headings;  // of the problem pages shown, in turn
  };
  // Every fixture problem's answer is B (Right Enter); Enter alone answers A.
  const Case cases[] = {
      {"next after a correct answer, then Home",
       "Right Enter Space Right Enter Home",
       {"Problem  1", "Problem  2"}},
      {"Go To 16, then a correct answer and another key ends the set",
       "Enter Left Enter type:16 Enter Right Enter PgDn",
       {"Problem  1", "Problem  16"}},
      {"Go To 5, then Last Problem",
       "Enter Left Enter type:5 Enter Enter Left Left Enter Right Enter Home",
       {"Problem  1", "Problem  5", "Problem  4"}},
      {"Go To 0 ends the set", "Enter Left Enter type:0 Enter", {"Problem  1"}},
      {"Go To 17 ends the set", "Enter Left Enter type:17 Enter", {"Problem  1"}},
      {"Last Problem on 1 ends the set", "Enter Left Left Enter", {"Problem  1"}},
      {"To Menu", "Enter Right Right Right Enter", {"Problem  1"}},
      {"Try Again shows the same problem afresh",
       "Enter Enter Right Enter Home",
       {"Problem  1", "Problem  1"}},
      {"PgUp at the explanation of problem 1 ends the set",
       "Right Enter Enter PgUp",
       {"Problem  1"}},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = RunProblemSet(dir, std::string("Enter ") + c.keys);
    EXPECT_EQ(run.exitCode, 0) << c.what << run.errors;
    std::vector<std::string> shown;
    std::string previous;
    for (std::size_t i = 1; i < run.waits.size(); ++i) {
      const std::string heading = Headings(run)[i];
      // A page starts where the selector first waits on a freshly drawn page.
      if (Text(run.waits[i], 10, 22, 3) == "Use" && At(run.waits[i], 25, 24).fg == Yellow &&
          (i == 1 || Text(run.waits[i - 1], 10, 22, 3) != "Use"))
        shown.push_back(heading);
    }
    EXPECT_EQ(shown, c.headings) << c.what;
  }
}

TEST(ProblemSetTest, AMissingProblemFileEndsTheProgram) {
  const fs::path dir = ProblemSetDir("missing");
  fs::remove(ProblemPath(dir, 2));
  const HeadlessRun run = RunProblemSet(dir, "Enter Right Enter Space");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("text2B.tex"), std::string::npos) << run.errors;
}

}  // namespace
