// The feedback reader on any file: the tags line, the restored lines, files
// cut short, more or fewer tags than answers. The first byte picks the
// problem and the wrong answer asked for; the rest is the file. The reader
// must give no feedback or one whose lines fit a screen row, and a tag only
// from the known list.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "problems/answer_feedback.h"
#include "shell/data_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int16_t n = static_cast<std::int16_t>((data[0] & 15) + 1);
  const int answer = (data[0] >> 4) % 6;  // 0 and 5: no answer at all
  fuzz::WriteScratchFile(FeedbackFileName(n), data + 1, size - 1);
  const std::string dir = fuzz::ScratchDir().string();
  const int code = fuzz::RunWithKeys(
      [&] {
        DataPath = CpString::FromBytes(dir + "/");
        const auto feedback = ReadAnswerFeedback(n, answer);
        if (answer < 1 || answer > 4) FUZZ_CHECK(!feedback);
        if (feedback) {
          for (const CpString& line : feedback->lines) FUZZ_CHECK(line.size() <= 255);
          FUZZ_CHECK(feedback->tag.empty() || IsFeedbackTag(feedback->tag));
        }
      },
      {});
  FUZZ_CHECK(code == 0);
  return 0;
}
