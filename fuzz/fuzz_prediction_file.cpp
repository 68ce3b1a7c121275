// The prediction reader on any file: the counts line (question lines, result
// lines, the right answer), the restored lines, files cut short, counts far
// beyond the lines or below zero. The first byte picks the lesson and the
// answer given; the rest is the file. The page must end with a runtime error
// for a malformed count or with the answer given and its result line drawn on
// a graphics page, the screen intact.
#include <cstdint>
#include <string>

#include "chapter/prediction.h"
#include "device/graph.h"
#include "fuzz/fuzz_support.h"
#include "shell/data_path.h"

namespace {

// The driver, once, beside the file under test, for the result line's page.
void CopyDriver() {
  static const bool copied = [] {
    std::filesystem::copy_file(std::filesystem::path(KINETRA_DATA_DIR) / "VGA16.DRV",
                               fuzz::ScratchDir() / "VGA16.DRV",
                               std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CopyDriver();
  const int chapter = data[0] & 1 ? 2 : 1;
  const int lesson = (data[0] >> 1) % 6 + 1;
  const int rights = (data[0] >> 4) % 4;  // how many times Right before Enter
  fuzz::WriteScratchFile(PredictionFileName(chapter, lesson), data + 1, size - 1);
  std::vector<device::HostKey> keys;
  for (int i = 0; i < rights; ++i) keys.push_back(fuzz::Named("Right"));
  keys.push_back(fuzz::Named("Enter"));
  const std::string dir = fuzz::ScratchDir().string() + "/";
  SetPredictionsOn(true);
  const int code = fuzz::RunWithKeys(
      [&] {
        DataPath = CpString::FromBytes(dir);
        AskPrediction(chapter, lesson);
        fuzz::CheckScreen();
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, DataPath);
        FUZZ_CHECK(GraphResult() == grOk);
        ShowPredictionResult();
        CloseGraph();
        ForgetPrediction();
      },
      keys);
  // 106: a malformed count (chapter 1's first lesson, with no moving
  // picture, reads no file at all).
  FUZZ_CHECK(code == 0 || code == 106);
  fuzz::CheckScreen();
  return 0;
}
