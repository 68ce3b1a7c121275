// The stroked-font loader on any file: the first byte picks the font and its
// size; the rest is that font's .CHR file. The loader parses it (its structure
// checks must hold on any bytes), then takes only the font the program ships:
// anything else leaves the default font, and every character is drawn at the
// size asked within the screen.
#include <cstdint>
#include <filesystem>

#include "device/graph.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kFontFiles[] = {"TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"};

// The driver and the real fonts, once, beside the font under test.
void CopyDataFiles() {
  static const bool copied = [] {
    const std::filesystem::path data = KINETRA_DATA_DIR;
    for (const char* name : {"VGA16.DRV", "TRIP.CHR", "LITT.CHR", "SANS.CHR", "GOTH.CHR"})
      std::filesystem::copy_file(data / name, fuzz::ScratchDir() / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CopyDataFiles();
  const int font = data[0] % 4 + TriplexFont;
  const int textSize = (data[0] >> 2) % 11;  // 0 (the natural size) to 10
  fuzz::WriteScratchFile(kFontFiles[font - TriplexFont], data + 1, size - 1);
  const std::string dir = fuzz::ScratchDir().string() + "/";
  const int code = fuzz::RunWithKeys(
      [&] {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, CpString::FromBytes(dir));
        FUZZ_CHECK(GraphResult() == grOk);
        SetTextStyle(font, HorizDir, textSize);
        CpString all;
        for (int c = 1; c < 256; ++c) all.Append(static_cast<std::uint8_t>(c));
        constexpr int kVertical[] = {TopText, 1, BottomText};  // 1: centred
        for (int justify = LeftText; justify <= RightText; ++justify) {
          SetTextJustify(justify, kVertical[justify]);
          OutTextXY(320, 240, all);
          OutTextXY(-30000, 30000, "Wg"_cp);
        }
        FUZZ_CHECK(TextWidth(""_cp) == 0);
        FUZZ_CHECK(TextHeight("M"_cp) >= 0);
        CloseGraph();
      },
      {});
  FUZZ_CHECK(code == 0);
  return 0;
}
