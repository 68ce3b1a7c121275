// The problem-file loader on any file: the counts line, the restored lines,
// files cut short, counts far beyond the lines or below zero. The first byte
// picks the problem number and the keys pressed on the page; the rest is the
// file. The page must end with a runtime error for a malformed count or with
// the next problem number by the rules of the page, the screen intact.
#include <cstdint>
#include <string>
#include <string_view>

#include "device/textfile.h"
#include "fuzz/fuzz_support.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "shell/problem_file.h"

namespace {

// Counts of hundreds of lines take a good part of a second each under the
// sanitizers (every line scrolls its window); the bad-input tests run the
// extremes (32767, -32768) instead, and the fuzzer spends its time on counts
// that fit a page several times over.
bool CountsWithinReach(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int count = 0; count < 3; ++count) {
    std::size_t start = 0;
    while (start < text.size() && IsNumberSeparator(text[start]) && text[start] != kEndOfText)
      ++start;
    std::size_t end = start;
    while (end < text.size() && !IsNumberSeparator(text[end])) ++end;
    const auto value = ParseWholeNumber(text.substr(start, end - start));
    if (value && (*value > 100 || *value < -100)) return false;
    text.remove_prefix(end);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || !CountsWithinReach(data + 1, size - 1)) return 0;
  const std::int16_t n = static_cast<std::int16_t>((data[0] & 15) + 1);
  const int keysChoice = (data[0] >> 4) % 4;
  fuzz::WriteScratchFile(ProblemFileName(n), data + 1, size - 1);
  std::vector<device::HostKey> keys;
  switch (keysChoice) {
    case 0:  // A; after a correct answer the explanation, else Try Again
      keys = fuzz::Keys({"Enter", "Enter", "Space"});
      break;
    case 1:  // A; after a wrong answer Correct Answer, then PgUp at the explanation
      keys = fuzz::Keys({"Enter", "Right", "Right", "Enter", "PgUp"});
      break;
    case 2:  // D, then Home
      keys = fuzz::Keys({"Left", "Enter", "Home", "Left", "Left", "Enter"});
      break;
    default:  // B, then Go To Problem # with 12
      keys = fuzz::Keys({"Right", "Enter", "Left", "Enter", "1", "2", "Enter"});
      break;
  }
  std::int16_t next = n;
  const std::string dir = fuzz::ScratchDir().string();
  const int code = fuzz::RunWithKeys(
      [&] {
        DataPath = CpString::FromBytes(dir + "/");
        ShowProblem(next);
        fuzz::CheckScreen();
      },
      keys);
  FUZZ_CHECK(code == 0 || code == 3 || code == 106);
  if (code == 0) {
    FUZZ_CHECK(next == n - 1 || next == n || next == n + 1 || next == 20 || next == 21 ||
               next == 12);
  }
  fuzz::CheckScreen();
  return 0;
}
