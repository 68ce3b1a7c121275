#include "tools/problem_codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every committed problem file (text2A to text2P) and feedback file (fb2A to
// fb2P) is exactly what its source encodes to, and no stored byte of a text
// line can be taken for a line end or the end of the text. The predictions
// before the lessons' pictures are stored the same way.
TEST(ProblemCodecTest, CommittedFilesAreTheEncodedSources) {
  std::vector<std::string> sources;
  for (char letter = 'A'; letter <= 'P'; ++letter)
    for (const char* kind : {"text2", "fb2"})
      sources.push_back(std::string("problems/content/") + kind + letter);
  for (const char* lesson : {"12", "13", "14", "15", "16", "21", "22", "23", "24", "25", "26"})
    sources.push_back(std::string("chapter/content/predict") + lesson);
  for (const std::string& path : sources) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string source = ReadAll(std::string(KINETRA_SOURCE_DIR) + "/" + path + ".txt");
    const std::string stored = ReadAll(std::string(KINETRA_DATA_DIR) + "/" + name + ".tex");
    std::string error;
    EXPECT_EQ(EncodeProblemSource(source, error), stored) << name;
    EXPECT_EQ(error, "") << name;
    EXPECT_EQ(DecodeProblemFile(stored), source) << name;

    std::size_t lineStart = 0;
    while (lineStart < stored.size()) {
      const std::size_t end = stored.find("\r\n", lineStart);
      ASSERT_NE(end, std::string::npos) << name << ": every line ends in CR LF";
      for (std::size_t i = lineStart; i < end; ++i) {
        const char c = stored[i];
        EXPECT_TRUE(c != 10 && c != 13 && c != 26) << name << " byte " << i;
      }
      lineStart = end + 2;
    }
  }
}

TEST(ProblemCodecTest, RefusesTextTheFilesCannotHold) {
  struct Case {
    const char* what;
    std::string source;
  };
  const Case cases[] = {
      {"a character stored as LF", "1 0 1\nè\n"},
      {"a character stored as CR", "1 0 1\nì\n"},
      {"a character stored as Ctrl-Z", "1 0 1\nÜ\n"},
      {"a character CP437 lacks", "1 0 1\nω\n"},
      {"a control character", "1 0 1\na\tb\n"},
      {"a first line that is not plain", "1 0 1 µ\nq\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(EncodeProblemSource(c.source, error), "") << c.what;
    EXPECT_NE(error, "") << c.what;
  }
  std::string error;
  const std::string stored = EncodeProblemSource("1 0 2\nv² = 2·a·s, µ ≥ 0\n", error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(stored.substr(0, 7), "1 0 2\r\n");
  EXPECT_EQ(static_cast<unsigned char>(stored[7]), static_cast<unsigned char>('v' + 128));
  EXPECT_EQ(DecodeProblemFile(stored), "1 0 2\nv² = 2·a·s, µ ≥ 0\n");
}

}  // namespace
