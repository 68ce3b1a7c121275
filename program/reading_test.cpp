// What a reader hears beyond the brief announcements: a problem's question
// and answers as it opens, each answer moved to with its text, the
// explanation, a prediction page, a lesson's picture as it starts and as it
// ends with the prediction's result sentence. The headless runner logs these
// only when asked (logReading); without it the log is as it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapter/prediction.h"
#include "program/program.h"
#include "tests/support/headless_run.h"

namespace {

std::vector<std::string> Lines(const HeadlessRun& run, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : run.log)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

// The log without what logReading adds: its "read" lines and "full" members.
std::vector<std::string> WithoutReading(const HeadlessRun& run) {
  std::vector<std::string> log;
  for (std::string line : run.log) {
    if (line.find("\"ev\":\"read\"") != std::string::npos) continue;
    if (const std::size_t at = line.find(",\"full\":"); at != std::string::npos)
      line = line.substr(0, at) + "}";
    log.push_back(line);
  }
  return log;
}

struct Runs {
  HeadlessRun plain, reading;
};

Runs RunBoth(const std::string& keys, bool predictions) {
  SetPredictionsOn(predictions);
  Runs runs{RunHeadless(KinetraProgram, {keys}),
            RunHeadless(KinetraProgram, {keys, KINETRA_DATA_DIR, true})};
  SetPredictionsOn(false);
  return runs;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(Reading, AProblemItsAnswersAndItsExplanation) {
  // Problem 1: Right to answer B (right), Enter for the explanation.
  const Runs r = RunBoth("Space Down Down Down Enter Space Right Enter Enter", false);
  const std::vector<std::string> read = Lines(r.reading, "\"ev\":\"read\"");
  ASSERT_EQ(read.size(), 2u) << r.reading.errors;
  EXPECT_TRUE(Has(read,
                  "\"what\":\"screen\",\"text\":\"Problem 1. A box of mass 4 kg rests on a "
                  "smooth, level floor."));
  EXPECT_TRUE(Has(read,
                  "What is the acceleration of the box? The possible answers are: A: 48 "
                  "m/s²; B: 3 m/s²; C: 0.33 m/s²; D: 16 m/s².\"}"));
  EXPECT_TRUE(Has(read, "\"text\":\"The explanation is: Newton's second law:"));
  EXPECT_TRUE(
      Has(Lines(r.reading, "\"ev\":\"say\""), R"("text":"Answer B","full":"Answer B: 3 m/s²")"));
  EXPECT_TRUE(Lines(r.plain, "\"ev\":\"read\"").empty());
  EXPECT_TRUE(Lines(r.plain, "\"full\"").empty());
  EXPECT_EQ(WithoutReading(r.reading), r.plain.log);
}

TEST(Reading, APredictionAndTheLessonsPictureAsItStartsAndEnds) {
  // Chapter 1, lesson 2: its text page, the prediction (B, right), the picture.
  const Runs r = RunBoth("Space Down Enter Space PgDn Space Right Enter", true);
  const std::vector<std::string> read = Lines(r.reading, "\"ev\":\"read\"");
  ASSERT_EQ(read.size(), 3u) << r.reading.errors;
  EXPECT_TRUE(Has({read[0]}, "\"text\":\"Predict, then watch. A box rests"));
  EXPECT_TRUE(Has({read[0]},
                  "A: It moves off forward together with the car. B: It stays where "
                  "it was; the car leaves it behind. C:"));
  EXPECT_EQ(
      read[1].substr(read[1].find("\"ev\"")),
      R"("ev":"read","what":"picture start","text":"A car with a box resting loose on its roof, on a straight road."})");
  EXPECT_TRUE(
      Has({read[2]},
          "\"what\":\"picture end\",\"text\":\"Seen from the road, a car drives off to the right"));
  EXPECT_TRUE(Has(Lines(r.reading, "\"ev\":\"say\""),
                  R"("text":"prediction right","full":"Right: No force pushed the box forward)"));
  // In order: the start before the picture's wait, the end and the result before it.
  const auto at = [&](const std::string& part) {
    for (std::size_t i = 0; i < r.reading.log.size(); ++i)
      if (r.reading.log[i].find(part) != std::string::npos) return i;
    return r.reading.log.size();
  };
  EXPECT_LT(at("picture start"), at("\"moving\",\"on\":false"));
  EXPECT_LT(at("picture end"), at("prediction right"));
  EXPECT_LT(at("prediction right"), r.reading.log.size() - 2);
  EXPECT_EQ(WithoutReading(r.reading), r.plain.log);
}

}  // namespace
