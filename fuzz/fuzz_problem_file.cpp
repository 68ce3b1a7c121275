// The problem-file loader on any file: the counts line, the restored lines,
// files cut short, counts far beyond the lines or below zero. The first byte
// picks the problem number and the keys pressed on the page; the rest is the
// file. The page must end with a runtime error for a malformed count or with
// the next problem number by the rules of the page, the screen intact.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "problems/problem_file.h"
#include "problems/problems.h"
#include "shell/data_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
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
