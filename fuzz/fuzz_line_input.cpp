// The console's line input under any keys, as the driver-directory prompt and
// the problem-number prompt use it. Each byte is one key: most are the
// character of that code (control characters included: Backspace, Enter,
// Esc, NUL), the top ones name keys without a character (F1, PgUp, Alt+X).
// The first byte picks the prompt.
#include <cstdint>
#include <string>

#include "device/graph.h"
#include "device/textfile.h"
#include "fuzz/fuzz_support.h"
#include "problems/choosers.h"
#include "shell/data_path.h"
#include "shell/graphics_page.h"

namespace {

std::vector<device::HostKey> KeysOf(const std::uint8_t* data, std::size_t size) {
  const auto named = device::NamedKeys();
  std::vector<device::HostKey> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] >= 0xF0)
      keys.push_back(named[(data[i] - 0xF0) * 7 % named.size()].key);
    else
      keys.push_back(device::CharacterKey(data[i]));
  }
  return keys;
}

// A typed path's length in characters: it holds them as UTF-8.
std::size_t TypedLength(const CpString& path) {
  std::size_t n = 0;
  for (const char c : path.bytes()) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int prompt = data[0] % 3;
  const std::vector<device::HostKey> keys = KeysOf(data + 1, size - 1);
  const std::string missing = (fuzz::ScratchDir() / "no-driver-here").string() + "/";
  int code = 0;
  switch (prompt) {
    case 0:  // one line as typed
      code = fuzz::RunWithKeys(
          [] {
            const CpString line = ReadLn();
            FUZZ_CHECK(line.size() <= kMaxLineLength);
            for (std::uint8_t c : line.bytes()) FUZZ_CHECK(c >= 32);
            fuzz::CheckScreen();
          },
          keys);
      break;
    case 1:  // the driver-directory prompt, until the keys run out
      code = fuzz::RunWithKeys(
          [&] {
            DataPath = CpString::FromBytes(missing);
            OpenGraphics();
            // Only a typed directory that holds the driver gets here.
            FUZZ_CHECK(TypedLength(DataPath) <= kMaxPathLength + 1);
            CloseGraph();
          },
          keys);
      FUZZ_CHECK(TypedLength(DataPath) <= kMaxPathLength + 1);
      break;
    default:  // the problem-number prompt
      code = fuzz::RunWithKeys(
          [] {
            Window(17, 24, 80, 24);
            ReadProblemNumber();
            fuzz::CheckScreen();
          },
          keys);
      break;
  }
  FUZZ_CHECK(code == 0 || code == 3);
  fuzz::CheckScreen();
  return 0;
}
