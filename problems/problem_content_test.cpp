#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "device/textfile.h"
#include "problems/problems.h"
#include "shell/problem_file.h"

namespace {

// The sixteen problem files of the data directory fit the problem page.
TEST(ProblemContentTest, EveryProblemFitsThePage) {
  std::set<int> keys;
  bool threeLineQuestion = false;
  bool growingBox = false;
  for (std::int16_t n = 1; n <= ProblemCount; ++n) {
    const std::string name = ProblemFileName(n);
    TextFile file;
    OpenTextFile(file, (std::filesystem::path(KINETRA_DATA_DIR) / name).string());
    const int q = ReadTextNumber(file);
    const int e = ReadTextNumber(file);
    const int k = ReadTextNumber(file);
    SkipTextLine(file);
    // A ninth question line would stand on row 12, under the explanation box.
    EXPECT_TRUE(q >= 1 && q <= 8) << name;
    EXPECT_TRUE(e >= 1 && e <= 10) << name;
    EXPECT_TRUE(k >= 1 && k <= 4) << name;
    keys.insert(k);
    threeLineQuestion = threeLineQuestion || q == 3;
    growingBox = growingBox || q >= 6;
    // Question text from column 11 to 69, answers from 20 to 69, explanation
    // from 9 to 71: inside their boxes.
    for (int i = 0; i < q; ++i) {
      const CpString line = ReadProblemLine(file);
      EXPECT_GT(line.size(), 0u) << name << " question " << i + 1;
      EXPECT_LE(line.size(), 59u) << name << " question " << i + 1;
    }
    for (int i = 0; i < 4; ++i) {
      const CpString line = ReadProblemLine(file);
      EXPECT_GT(line.size(), 0u) << name << " answer " << i + 1;
      EXPECT_LE(line.size(), 50u) << name << " answer " << i + 1;
    }
    for (int i = 0; i < e; ++i) {
      const CpString line = ReadProblemLine(file);
      EXPECT_LE(line.size(), 63u) << name << " explanation " << i + 1;
    }
    EXPECT_EQ(file.pos, file.text.size()) << name << ": lines beyond the counts";
    CloseTextFile(file);
  }
  EXPECT_EQ(keys, (std::set<int>{1, 2, 3, 4}));
  EXPECT_TRUE(threeLineQuestion);
  EXPECT_TRUE(growingBox);
}

}  // namespace
