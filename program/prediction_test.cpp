// The predictions before the pictures: the page, the result line on the
// finished picture (where it covers nothing the picture draws), the progress.
#include "chapter/prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "chapter2/lessons.h"
#include "device/graph.h"
#include "device/textfile.h"
#include "shell/problem_file.h"
#include "tests/support/lesson_run.h"

namespace {

struct Picture {
  int chapter, lesson;
  lesson_run::Lesson run;
  const char* textKey;  // the key that ends its text page
};

constexpr Picture kPictures[] = {
    {1, 2, FirstLawExampleLesson, "Space"}, {1, 3, MassAndWeightLesson, "PgDn"},
    {1, 4, GravitationLesson, "PgDn"},      {1, 5, FrictionLesson, "PgDn"},
    {1, 6, ActionReactionLesson, "PgDn"},   {2, 1, CurvilinearMotionLesson, "Space"},
    {2, 2, CircularMotionLesson, "Space"},  {2, 3, EffectiveWeightLesson, "Space"},
    {2, 4, RigidBodyLesson, "PgDn"},        {2, 5, MomentOfInertiaLesson, "Space"},
    {2, 6, TorqueLesson, "Space"},
};

struct Texts {
  int answers = 0, key = 0;
  std::string question;  // its lines joined by blanks, CP437
  CpString result;
};

Texts ReadTexts(int chapter, int lesson) {
  TextFile file;
  OpenTextFile(
      file,
      (std::filesystem::path(KINETRA_DATA_DIR) / PredictionFileName(chapter, lesson)).string());
  Texts t;
  const int q = ReadTextNumber(file);
  const int e = ReadTextNumber(file);
  t.key = ReadTextNumber(file);
  SkipTextLine(file);
  for (int i = 0; i < q + 4; ++i) {
    const CpString line = ReadProblemLine(file);
    if (i < q) t.question += (i > 0 ? " " : "") + std::string(line.bytes());
  }
  for (int i = 0; i < e; ++i) {
    const CpString line = ReadProblemLine(file);
    if (i == 0) t.result = line;
  }
  CloseTextFile(file);
  return t;
}

// Each prediction file fits its page: at most five question lines of 59
// characters in the question box, four different answers of at most 50
// characters, one result line, and a right answer from A to D.
TEST(Predictions, EveryPredictionFitsItsPage) {
  std::set<int> keys;
  for (const Picture& p : kPictures) {
    const std::string name = PredictionFileName(p.chapter, p.lesson);
    TextFile file;
    OpenTextFile(file, (std::filesystem::path(KINETRA_DATA_DIR) / name).string());
    const int q = ReadTextNumber(file);
    const int e = ReadTextNumber(file);
    const int k = ReadTextNumber(file);
    SkipTextLine(file);
    EXPECT_TRUE(q >= 1 && q <= 5) << name;
    EXPECT_EQ(e, 1) << name;
    EXPECT_TRUE(k >= 1 && k <= 4) << name;
    keys.insert(k);
    for (int i = 0; i < q; ++i) {
      const CpString line = ReadProblemLine(file);
      EXPECT_GT(line.size(), 0u) << name;
      EXPECT_LE(line.size(), 59u) << name << " question " << i + 1;
    }
    std::set<std::string> answers;
    for (int i = 0; i < 4; ++i) {
      const CpString line = ReadProblemLine(file);
      EXPECT_GT(line.size(), 0u) << name;
      EXPECT_LE(line.size(), 50u) << name << " answer " << i + 1;
      answers.insert(line.bytes());
    }
    EXPECT_EQ(answers.size(), 4u) << name;
    EXPECT_GT(ReadProblemLine(file).size(), 0u) << name << ": no result line";
    EXPECT_EQ(file.pos, file.text.size()) << name << ": lines beyond the counts";
    CloseTextFile(file);
  }
  // The right answer is not always in the same place.
  EXPECT_EQ(keys, (std::set<int>{1, 2, 3, 4}));
}

TEST(Predictions, EachResultLineStandsOnPlainBackground) {
  for (const Picture& p : kPictures) {
    const lesson_run::LessonRun plain = lesson_run::RunLesson(
        p.run, static_cast<std::int16_t>(p.lesson), std::string(p.textKey) + " PgDn");
    ASSERT_EQ(plain.run.exitCode, 0) << p.chapter << p.lesson << plain.run.errors;
    const device::Screen& picture = plain.run.waits.back();
    const Texts t = ReadTexts(p.chapter, p.lesson);
    const ResultLinePlace place = PredictionResultPlace(p.chapter, p.lesson);
    // "Not so: " is the longer prefix; one pixel around the line.
    const int width = static_cast<int>(t.result.size() + 8) * 8;
    const lesson_run::Box band{place.x - width / 2 - 1, place.y - 1, place.x + width / 2 + 1,
                               place.y + 8};
    EXPECT_GE(band.x1, 0) << p.chapter << p.lesson;
    EXPECT_LE(band.x2, lesson_run::kViewW - 1) << p.chapter << p.lesson;
    int drawn = 0;
    for (int c = 1; c < 16; ++c) drawn += lesson_run::CountIn(picture, band, {c});
    EXPECT_EQ(drawn, 0) << "chapter " << p.chapter << " lesson " << p.lesson
                        << ": the result line would cover the picture";
  }
}

// The friction planes' question has one right answer only when it gives what
// decides it: the coefficient of static friction and the two angles, which are
// the angles of the planes drawn (measured on the finished picture, from the
// foot of each plane to its top), with the block on the gentler plane held
// (tan α ≤ µs) and the one on the steeper plane sliding (tan ß > µs), B.
TEST(Predictions, FrictionQuestionGivesTheCoefficientAndTheAnglesDrawn) {
  const Texts t = ReadTexts(1, 5);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(t.question, m, std::regex(R"(= (0\.[0-9]+))"))) << t.question;
  const double mu = std::stod(m[1]);
  ASSERT_TRUE(
      std::regex_search(t.question, m, std::regex(R"(inclined at ([0-9]+).*one at ([0-9]+))")))
      << t.question;
  const double stated[2] = {std::stod(m[1]), std::stod(m[2])};

  const lesson_run::LessonRun plain = lesson_run::RunLesson(FrictionLesson, 5, "PgDn PgDn");
  ASSERT_EQ(plain.run.exitCode, 0) << plain.run.errors;
  const device::Screen& picture = plain.run.waits.back();
  // Each plane's top: the highest green pixel in the column of its upper end.
  constexpr int kBase = 250, kRun = 250;
  const int tops[2] = {300, 600};
  for (int k = 0; k < 2; ++k) {
    int y = 40;
    while (y < kBase && lesson_run::Px(picture, tops[k], y) != Green) ++y;
    const double angle = std::atan2(kBase - y, kRun) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(angle, stated[k], 0.5) << "plane " << k;
  }
  const auto tan_deg = [](double a) { return std::tan(a * 3.14159265358979 / 180.0); };
  EXPECT_LE(tan_deg(stated[0]), mu);
  EXPECT_GT(tan_deg(stated[1]), mu);
  EXPECT_EQ(t.key, 2);
}

// The right answer of a prediction, CP437.
std::string RightAnswer(int chapter, int lesson) {
  TextFile file;
  OpenTextFile(
      file,
      (std::filesystem::path(KINETRA_DATA_DIR) / PredictionFileName(chapter, lesson)).string());
  const int q = ReadTextNumber(file);
  ReadTextNumber(file);
  const int key = ReadTextNumber(file);
  SkipTextLine(file);
  std::string right;
  for (int i = 0; i < q + 4; ++i) {
    const CpString line = ReadProblemLine(file);
    if (i == q + key - 1) right = line.bytes();
  }
  CloseTextFile(file);
  return right;
}

// The orbit's right answer and result line give the reason the picture
// shows, the equal areas in equal times, with the angular momentum kept;
// neither ties the speed to the Sun's pull, the misconception the picture
// should undo. The jump's result line reasons from g: the same take-off
// speed against a sixth of g, six times as high, not from her weight.
TEST(Predictions, OrbitAndJumpGiveTheReasonsTheirPicturesShow) {
  const Texts orbit = ReadTexts(1, 4);
  const std::string orbitRight = RightAnswer(1, 4);
  for (const std::string& text : {orbitRight, std::string(orbit.result.bytes())}) {
    EXPECT_NE(text.find("equal areas in equal times"), std::string::npos) << text;
    EXPECT_EQ(text.find("pull"), std::string::npos) << text;
  }
  EXPECT_NE(orbitRight.find("Closest to the Sun"), std::string::npos) << orbitRight;
  EXPECT_NE(std::string(orbit.result.bytes()).find("angular momentum"), std::string::npos);

  const Texts jump = ReadTexts(1, 3);
  const std::string result = jump.result.bytes();
  for (const char* said : {"take-off speed", "a sixth of g", "six times as high"})
    EXPECT_NE(result.find(said), std::string::npos) << said << ": " << result;
  EXPECT_EQ(result.find("weight"), std::string::npos) << result;
  EXPECT_EQ(result.find("W = m*g"), std::string::npos) << result;
}

TEST(Predictions, RightAndWrongOnTheCarAndBox) {
  const Texts t = ReadTexts(1, 2);
  ASSERT_EQ(t.key, 2);
  SetPredictionsOn(true);
  for (const auto& [keys, answer, right] :
       {std::tuple{"Space Right Enter PgDn", 2, true}, std::tuple{"Space Enter PgDn", 1, false}}) {
    std::int16_t page = 2;
    const HeadlessRun run = lesson_run::RunWithFrames(
        [&] {
          SetLessonChapter(1);
          FirstLawExampleLesson(page);
          SetLessonChapter(0);
        },
        {keys}, {});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(page, 3);
    // Waits: the text page, the prediction page twice (B needs one Right),
    // then the finished picture.
    const device::Screen& ask = run.waits[1];
    EXPECT_EQ(lesson_run::Cells(ask, 31, 3, 21), " Predict, then watch ");
    EXPECT_EQ(lesson_run::Cells(ask, 12, 16, 3), "A: ");
    const std::vector<std::string> progress = lesson_run::ProgressLines(run.log);
    const std::string expected =
        "\"kind\":\"prediction\",\"chapter\":1,\"lesson\":2,\"answer\":" + std::to_string(answer) +
        ",\"correct\":2,\"right\":" + (right ? "true" : "false");
    EXPECT_NE(std::find(progress.begin(), progress.end(), expected), progress.end()) << keys;
    // The result line on the finished picture: its text as drawn, in white.
    const std::string line = (right ? "Right: " : "Not so: ") + t.result.bytes();
    EXPECT_TRUE(lesson_run::HasLine(run, "prediction " + std::string(right ? "right" : "wrong")));
    const device::Screen& picture = run.waits.back();
    const ResultLinePlace place = PredictionResultPlace(1, 2);
    const int width = static_cast<int>(line.size()) * 8;
    EXPECT_GT(
        lesson_run::CountIn(
            picture, {place.x - width / 2, place.y, place.x + width / 2, place.y + 7}, {White}),
        100);
  }
  SetPredictionsOn(false);
}

TEST(Predictions, OffByDefaultNoPageAndNoLine) {
  EXPECT_FALSE(PredictionsOn());
  const lesson_run::LessonRun r = lesson_run::RunLesson(FirstLawExampleLesson, 2, "Space PgDn");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
  EXPECT_EQ(r.run.waits.size(), 2u);
  EXPECT_EQ(lesson_run::CountIn(r.run.waits.back(), {0, 420, 637, 427}, {White}), 0);
}

}  // namespace
