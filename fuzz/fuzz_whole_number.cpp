// The whole-number reader against a plain model: the text splits into tokens
// at blanks and control characters; each token must be a signed 16-bit
// decimal number with an optional sign, or the read ends the program with
// runtime error 106. Past the end numbers read 0.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "device/textfile.h"
#include "fuzz/fuzz_support.h"

namespace {

std::optional<std::int16_t> ModelNumber(std::string_view token) {
  if (token.empty()) return std::nullopt;
  std::string_view digits = token;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // Leading zeros are allowed; from_chars does not take a '+'.
  std::string_view parse = token.front() == '+' ? digits : token;
  std::int16_t value = 0;
  const auto [end, error] = std::from_chars(parse.data(), parse.data() + parse.size(), value);
  if (error != std::errc() || end != parse.data() + parse.size()) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The token reader alone.
  FUZZ_CHECK(ParseWholeNumber(bytes) == ModelNumber(bytes));

  // The file reader: the text up to its first Ctrl-Z, split into tokens.
  const std::string_view text = bytes.substr(0, bytes.find(kEndOfText));
  std::vector<std::optional<std::int16_t>> expected;
  for (std::size_t i = 0; i < text.size();) {
    if (IsNumberSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsNumberSeparator(text[end])) ++end;
    expected.push_back(ModelNumber(text.substr(i, end - i)));
    i = end;
  }
  const std::string name = fuzz::WriteScratchFile("numbers.tex", data, size);
  std::vector<std::int16_t> got;
  const int code = fuzz::RunWithKeys(
      [&] {
        TextFile file;
        OpenTextFile(file, name);
        for (std::size_t i = 0; i < expected.size() + 2; ++i) got.push_back(ReadTextNumber(file));
        CloseTextFile(file);
      },
      {});
  std::size_t valid = 0;
  while (valid < expected.size() && expected[valid]) ++valid;
  if (valid < expected.size()) {
    FUZZ_CHECK(code == 106);
    FUZZ_CHECK(got.size() == valid);
  } else {
    FUZZ_CHECK(code == 0);
    FUZZ_CHECK(got.size() == expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) FUZZ_CHECK(got[i] == *expected[i]);
    FUZZ_CHECK(got[expected.size()] == 0 && got[expected.size() + 1] == 0);
  }
  return 0;
}
