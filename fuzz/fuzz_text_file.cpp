// The text-file line reader on any file: every line read is at most 255
// characters, holds no line end and no Ctrl-Z, and reading always moves on
// until the end of the text, where lines read empty and numbers read 0.
#include <cstdint>

#include "device/textfile.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = fuzz::WriteScratchFile("fixture.tex", data, size);
  fuzz::RunWithKeys(
      [&] {
        TextFile file;
        OpenTextFile(file, name);
        FUZZ_CHECK(file.text.size() <= size);
        FUZZ_CHECK(file.text.find(kEndOfText) == std::string::npos);
        // One line per pass at least: a line end or a character is used up.
        for (std::size_t lines = 0;; ++lines) {
          FUZZ_CHECK(lines <= file.text.size() + 1);
          const std::size_t before = file.pos;
          const bool atEnd = file.pos >= file.text.size();
          const CpString line = ReadTextLine(file);
          FUZZ_CHECK(line.size() <= kMaxLineLength);
          for (std::uint8_t c : line.bytes()) FUZZ_CHECK(c != '\r' && c != '\n' && c != 26);
          if (atEnd) {
            FUZZ_CHECK(line.empty() && file.pos == before);
            break;
          }
          FUZZ_CHECK(file.pos > before && file.pos <= file.text.size());
        }
        CloseTextFile(file);
        // Then the same text as the first line of a problem file: three
        // numbers, the rest of the line skipped, the lines after it.
        OpenTextFile(file, name);
        for (int i = 0; i < 3; ++i) ReadTextNumber(file);
        SkipTextLine(file);
        while (file.pos < file.text.size()) {
          const std::size_t before = file.pos;
          ReadTextLine(file);
          FUZZ_CHECK(file.pos > before);
        }
        FUZZ_CHECK(ReadTextNumber(file) == 0);
        CloseTextFile(file);
      },
      {});
  return 0;
}
