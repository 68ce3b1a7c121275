// The graphics driver's check on any file: only the driver the program ships
// enters graphics mode; anything else (cut short, one byte changed, another
// file of the same size) is refused as damaged and the mode is not entered,
// whatever the bytes, and the program goes on to the driver prompt's answer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/graph.h"
#include "fuzz/fuzz_support.h"

namespace {

const std::string& ShippedDriver() {
  static const std::string bytes = [] {
    std::ifstream in(std::filesystem::path(KINETRA_DATA_DIR) / "VGA16.DRV", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratchFile("VGA16.DRV", data, size);
  const bool shipped = std::string(reinterpret_cast<const char*>(data), size) == ShippedDriver();
  const std::string dir = fuzz::ScratchDir().string() + "/";
  const int code = fuzz::RunWithKeys(
      [&] {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, CpString::FromBytes(dir));
        const int result = GraphResult();
        FUZZ_CHECK(shipped ? result == grOk : result != grOk);
        if (result == grOk) CloseGraph();
      },
      {});
  FUZZ_CHECK(code == 0);
  return 0;
}
