#include "problems/answer_feedback.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "device/textfile.h"
#include "shell/data_path.h"
#include "shell/problem_file.h"

namespace {

constexpr std::string_view kNoFeedback = "-";

// Separators in a row count as one, and a blank line gives no words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsNumberSeparator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsNumberSeparator(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

bool IsFeedbackTag(std::string_view name) {
  return std::any_of(std::begin(kFeedbackTags), std::end(kFeedbackTags),
                     [&](const FeedbackTag& tag) { return tag.name == name; });
}

// 64 + n is the letter's ASCII code: 1 gives 65, 'A', and 16 gives 80, 'P'. The range is not
// checked.
std::string FeedbackFileName(std::int16_t n) {
  return std::string("fb2") + static_cast<char>(64 + n) + ".tex";
}

std::optional<AnswerFeedback> ReadAnswerFeedback(std::int16_t n, int answer) {
  if (answer < 1 || answer > 4) return std::nullopt;
  // A missing feedback file is no error: the problem has no feedback. One
  // that is there but cannot be read ends the program as any text file does,
  // named with its reason.
  TextFile file;
  const std::string name = DataFileName(FeedbackFileName(n).c_str());
  ReadFailure why = ReadFailure::None;
  std::string bytes;
  if (!ReadRegularFile(name, bytes, static_cast<std::size_t>(-1), &why)) {
    if (why == ReadFailure::Missing) return std::nullopt;
    OpenTextFile(file, name);  // reads again and ends the program with the reason
  }
  file.name = name;
  file.text = std::move(bytes);
  const std::size_t end = file.text.find(kEndOfText);
  if (end != std::string::npos) file.text.resize(end);

  std::vector<std::string> tags = Words(ReadTextLine(file).bytes());
  tags.resize(4, std::string(kNoFeedback));
  for (int a = 1; a <= 4; ++a) {
    const std::string& tag = tags[static_cast<std::size_t>(a - 1)];
    if (tag == kNoFeedback) continue;
    AnswerFeedback feedback;
    for (CpString& line : feedback.lines) line = ReadProblemLine(file);
    if (a == answer) {
      if (IsFeedbackTag(tag)) feedback.tag = tag;
      return feedback;
    }
  }
  return std::nullopt;
}
