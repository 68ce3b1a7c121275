// The introduction loader on any file: the first byte picks the page, the
// rest is its file. The page shows and turns with PgDn whatever the file
// holds (lines of any length, control characters, Ctrl-Z, no line ends).
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "intro/introduction.h"
#include "shell/data_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int page = data[0] % 3 + 1;
  static const char* const kFiles[3] = {"intr1.tex", "intr2.tex", "intr3.tex"};
  fuzz::WriteScratchFile(kFiles[page - 1], data + 1, size - 1);
  std::int16_t turned = static_cast<std::int16_t>(page);
  const std::string dir = fuzz::ScratchDir().string();
  const int code = fuzz::RunWithKeys(
      [&] {
        DataPath = CpString::FromBytes(dir + "/");
        if (page == 1) IntroPage1(turned);
        if (page == 2) IntroPage2(turned);
        if (page == 3) IntroPage3(turned);
        fuzz::CheckScreen();
      },
      fuzz::Keys({"PgDn"}));
  FUZZ_CHECK(code == 0);
  FUZZ_CHECK(turned == page + 1);
  return 0;
}
