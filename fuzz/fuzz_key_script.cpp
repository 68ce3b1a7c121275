// The headless runner's key-script parser on any text: it either names every
// token's keys or reports the token it cannot read, and never reads past the
// text (multi-byte characters cut at the end included).
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "hosts/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const device::headless::KeyScript script =
      device::headless::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.error.empty()) {
    FUZZ_CHECK(script.tokens.empty());
  } else {
    for (const device::headless::ScriptToken& token : script.tokens) {
      FUZZ_CHECK(!token.keys.empty());
      FUZZ_CHECK(!token.text.empty() && token.text.size() <= size);
    }
  }
  return 0;
}
