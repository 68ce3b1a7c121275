// The feedback of the sixteen problems in the data directory: every wrong
// answer has its two lines and its tag, the right answer none, every line fits
// its row, and no feedback gives the right answer away.
#include "problems/answer_feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/textfile.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "shell/problem_file.h"

namespace {

struct Problem {
  std::string question;  // its lines joined by blanks
  std::vector<std::string> answers;
  int key = 0;
};

Problem ReadProblem(std::int16_t n) {
  TextFile file;
  OpenTextFile(file, (std::filesystem::path(KINETRA_DATA_DIR) / ProblemFileName(n)).string());
  Problem problem;
  const int q = ReadTextNumber(file);
  ReadTextNumber(file);
  problem.key = ReadTextNumber(file);
  SkipTextLine(file);
  for (int i = 0; i < q; ++i) problem.question += ReadProblemLine(file).bytes() + " ";
  for (int i = 0; i < 4; ++i) problem.answers.push_back(ReadProblemLine(file).bytes());
  CloseTextFile(file);
  return problem;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The numbers a text states: "1 470" and "6 400 000" are one number each, "3"
// of "3R" is one, the indices of "m1" and "m2" are none. As values, so that
// 0.50 and 0.5 are the same.
std::set<double> Numbers(const std::string& text) {
  std::set<double> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i]) || (i > 0 && (IsLetter(text[i - 1]) || text[i - 1] == '.'))) {
      ++i;
      continue;
    }
    std::string digits;
    while (i < text.size()) {
      if (IsDigit(text[i])) {
        digits += text[i++];
      } else if (text[i] == ' ' && i + 3 < text.size() && IsDigit(text[i + 1]) &&
                 IsDigit(text[i + 2]) && IsDigit(text[i + 3]) &&
                 (i + 4 == text.size() || !IsDigit(text[i + 4])) &&
                 digits.find('.') == std::string::npos) {
        ++i;  // a blank between groups of three digits
      } else if (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1]) &&
                 digits.find('.') == std::string::npos) {
        digits += text[i++];
      } else {
        break;
      }
    }
    numbers.insert(std::strtod(digits.c_str(), nullptr));
  }
  return numbers;
}

// Whether the text holds `part` as it stands, not as the end of a longer
// number or word ("0.33 m/s²" does not hold "3 m/s²").
bool Contains(const std::string& text, const std::string& part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    const char before = at == 0 ? ' ' : text[at - 1];
    if (!IsDigit(before) && before != '.' && !IsLetter(before)) return true;
  }
  return false;
}

// The words of five letters or more, in lower case.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsLetter(text[i])) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
      continue;
    }
    if (word.size() >= 5) words.insert(word);
    word.clear();
  }
  return words;
}

TEST(AnswerFeedbackContent, NumbersAndWordsAreFoundAsTheTestReadsThem) {
  EXPECT_EQ(Numbers("1 470 N adds 0.50 to 6 400 000 m, G·m1·m2 / r², 3R and 2F/9"),
            (std::set<double>{1470, 0.5, 6400000, 3, 2, 9}));
  EXPECT_EQ(Numbers("12 N to 4 kg"), (std::set<double>{12, 4}));
  EXPECT_EQ(Words("Along the tangent, at that point"),
            (std::set<std::string>{"along", "tangent", "point"}));
}

TEST(AnswerFeedbackContent, EveryWrongAnswerHasFeedbackThatFitsAndKeepsTheAnswerBack) {
  DataPath = CpString::FromBytes(std::string(KINETRA_DATA_DIR) + "/");
  std::map<std::string, int> tagsUsed;
  for (std::int16_t n = 1; n <= ProblemCount; ++n) {
    const Problem problem = ReadProblem(n);
    const std::string right = problem.answers[static_cast<std::size_t>(problem.key - 1)];
    // Words only the right answer has: in no other answer and not in the question.
    std::set<std::string> rightWords = Words(right);
    for (const std::string& other : problem.answers)
      if (other != right)
        for (const std::string& w : Words(other)) rightWords.erase(w);
    for (const std::string& w : Words(problem.question)) rightWords.erase(w);

    for (int answer = 1; answer <= 4; ++answer) {
      const std::string what =
          "problem " + std::to_string(n) + " answer " + static_cast<char>('A' + answer - 1);
      const std::optional<AnswerFeedback> feedback = ReadAnswerFeedback(n, answer);
      if (answer == problem.key) {
        EXPECT_FALSE(feedback) << what << ": the right answer has no feedback";
        continue;
      }
      ASSERT_TRUE(feedback) << what;
      EXPECT_TRUE(IsFeedbackTag(feedback->tag)) << what << ": tag \"" << feedback->tag << "\"";
      ++tagsUsed[feedback->tag];
      EXPECT_GT(feedback->lines[0].size(), 0u) << what;
      std::string text;
      for (const CpString& line : feedback->lines) {
        EXPECT_LE(line.size(), kFeedbackWidth) << what << ": " << line.bytes();
        text += line.bytes() + " ";
      }
      const std::string& chosen = problem.answers[static_cast<std::size_t>(answer - 1)];
      EXPECT_FALSE(Contains(text, right)) << what << " names " << right;
      // A number of the right answer only where the chosen answer has it too.
      const std::set<double> shown = Numbers(chosen);
      for (double number : Numbers(right)) {
        if (!shown.contains(number)) {
          EXPECT_FALSE(Numbers(text).contains(number))
              << what << " names " << number << ": " << text;
        }
      }
      for (const std::string& w : Words(text))
        EXPECT_FALSE(rightWords.contains(w)) << what << " names \"" << w << "\": " << text;
    }
  }
  // Every tag of the list is used: the list holds no kind the set never meets.
  for (const FeedbackTag& tag : kFeedbackTags)
    EXPECT_GT(tagsUsed[std::string(tag.name)], 0) << tag.name;
}

// Each feedback file holds its four tags and two lines for each tagged
// answer, nothing beyond, and every tag is letters only.
TEST(AnswerFeedbackContent, TheFilesHoldNothingBeyondTheirEntries) {
  for (std::int16_t n = 1; n <= ProblemCount; ++n) {
    const std::string name = FeedbackFileName(n);
    TextFile file;
    OpenTextFile(file, (std::filesystem::path(KINETRA_DATA_DIR) / name).string());
    const std::string first = ReadTextLine(file).bytes();
    int tagged = 0;
    std::size_t words = 0;
    for (std::size_t i = 0; i < first.size();) {
      while (i < first.size() && first[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < first.size() && first[i] != ' ') ++i;
      if (i == start) continue;
      ++words;
      const std::string tag = first.substr(start, i - start);
      if (tag == "-") continue;
      ++tagged;
      EXPECT_TRUE(std::all_of(tag.begin(), tag.end(), IsLetter)) << name << ": " << tag;
    }
    EXPECT_EQ(words, 4u) << name;
    EXPECT_EQ(tagged, 3) << name;
    for (int i = 0; i < 2 * tagged; ++i) ReadTextLine(file);
    EXPECT_EQ(file.pos, file.text.size()) << name << ": lines beyond the entries";
    CloseTextFile(file);
  }
}

}  // namespace
