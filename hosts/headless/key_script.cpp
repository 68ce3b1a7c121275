#include "hosts/headless/key_script.h"

#include <optional>

#include "device/cp437.h"
#include "device/runtime_internal.h"

namespace device::headless {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The CP437 codes of UTF-8 text; nullopt when a character has none (or the text
// is not UTF-8).
std::optional<std::vector<std::uint8_t>> ToCp437(std::string_view text) {
  std::vector<std::uint8_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const int extra = b0 < 0x80             ? 0
                      : (b0 & 0xE0) == 0xC0 ? 1
                      : (b0 & 0xF0) == 0xE0 ? 2
                      : (b0 & 0xF8) == 0xF0 ? 3
                                            : -1;
    if (extra < 0 || i + extra >= text.size()) return std::nullopt;
    char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    const int code = cp437::FromUnicode(c);
    if (code < 0) return std::nullopt;
    codes.push_back(static_cast<std::uint8_t>(code));
  }
  return codes;
}

// The keys of one token (without its early: prefix); empty when it names none.
std::vector<HostKey> KeysOf(std::string_view token) {
  for (const NamedKey& named : NamedKeys())
    if (named.name == token) return {named.key};
  constexpr std::string_view kType = "type:";
  const bool typed = token.substr(0, kType.size()) == kType;
  if (typed) token.remove_prefix(kType.size());
  const auto codes = ToCp437(token);
  if (!codes || codes->empty() || (!typed && codes->size() != 1)) return {};
  std::vector<HostKey> keys;
  for (std::uint8_t code : *codes) {
    if (code < 32 || code == 127) return {};
    keys.push_back(CharacterKey(code));
  }
  return keys;
}

// pause:MS, MS a whole number of milliseconds (1 to 3600000): an early P
// whose pause lasts MS.
bool ParsePause(std::string_view body, ScriptToken& token) {
  constexpr std::string_view kPause = "pause:";
  if (body.substr(0, kPause.size()) != kPause) return false;
  body.remove_prefix(kPause.size());
  if (body.empty() || body.size() > 7) return false;
  long ms = 0;
  for (char c : body) {
    if (c < '0' || c > '9') return false;
    ms = ms * 10 + (c - '0');
  }
  if (ms < 1 || ms > 3600000) return false;
  token.early = true;
  token.pauseMs = ms;
  token.keys = {CharacterKey('p')};
  return true;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    ScriptToken token;
    token.text = std::string(text.substr(i, end - i));
    i = end;
    std::string_view body = token.text;
    if (ParsePause(body, token)) {
      script.tokens.push_back(std::move(token));
      continue;
    }
    constexpr std::string_view kEarly = "early:";
    if (body.substr(0, kEarly.size()) == kEarly) {
      token.early = true;
      body.remove_prefix(kEarly.size());
    }
    token.keys = KeysOf(body);
    if (token.keys.empty()) {
      script.tokens.clear();
      script.error = "headless: unknown key token '" + token.text + "'";
      return script;
    }
    script.tokens.push_back(std::move(token));
  }
  return script;
}

}  // namespace device::headless
