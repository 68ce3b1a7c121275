#include "hosts/headless/key_script.h"

#include <cstdio>
#include <optional>
#include <span>
#include <utility>

#include "device/cp437.h"
#include "device/runtime_internal.h"
#include "device/shown_text.h"

namespace device::headless {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr std::string_view kPrefix = "kinetra-headless: ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest token a message repeats; the rest is cut.
constexpr std::size_t kShownTokenChars = 40;

// Other names of the table's keys, as keyboards and other programs (and this
// program's own screens: "Return") call them.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"Return", "Enter"},  {"Escape", "Esc"}, {"PageUp", "PgUp"},
    {"PageDown", "PgDn"}, {"Insert", "Ins"}, {"Delete", "Del"}};

// The byte offset of the first byte that is not well-formed UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = DecodeUtf8At(text, i).second;
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

// The CP437 codes of UTF-8 text; nullopt when a character has none.
std::optional<std::vector<std::uint8_t>> ToCp437(std::string_view text) {
  std::vector<std::uint8_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = DecodeUtf8At(text, i);
    if (length == 0) return std::nullopt;
    i += length;
    const int code = cp437::FromUnicode(c);
    if (code < 0) return std::nullopt;
    codes.push_back(static_cast<std::uint8_t>(code));
  }
  return codes;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// `token` without `prefix` (in any case), or nullopt when it does not start so.
std::optional<std::string_view> After(std::string_view token, std::string_view prefix) {
  if (token.size() < prefix.size() || !SameLetters(token.substr(0, prefix.size()), prefix))
    return std::nullopt;
  return token.substr(prefix.size());
}

// The keys of one token (without its early: prefix); empty when it names none.
// A name of more than one character is taken in any case; a single character
// is that character, so 'a' and 'A' stay two keys.
std::vector<HostKey> KeysOf(std::string_view token) {
  if (token.size() > 1) {
    for (const auto& [alias, name] : kAliases)
      if (SameLetters(token, alias)) token = name;
    for (const NamedKey& named : NamedKeys())
      if (SameLetters(named.name, token)) return {named.key};
  }
  const std::optional<std::string_view> typedText = After(token, "type:");
  const bool typed = typedText.has_value();
  if (typed) token = *typedText;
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

// The table's names, runs of numbered or lettered names shortened: F1..F10.
std::string ValidTokens() {
  const auto stem = [](std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    if (end == name.size()) {
      const std::size_t plus = name.find('+');
      end = plus == std::string_view::npos ? name.size() : plus + 1;
    }
    return name.substr(0, end);
  };
  const std::span<const NamedKey> keys = NamedKeys();
  std::string out;
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i + 1;
    const std::string_view s = stem(keys[i].name);
    while (s != keys[i].name && j < keys.size() && stem(keys[j].name) == s) ++j;
    if (!out.empty()) out += ' ';
    if (j - i >= 4) {
      out += std::string(keys[i].name) + ".." + std::string(keys[j - 1].name);
    } else {
      j = i + 1;
      out += keys[i].name;
    }
    i = j;
  }
  for (const auto& [alias, name] : kAliases) out += " " + std::string(alias);
  return out;
}

// A token as a message shows it: cut after a few dozen characters, with
// nothing in it that a terminal acts on.
std::string Shown(std::string_view token) { return ShownText(token, kShownTokenChars); }

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  // A byte-order mark, as some editors write at the start of a UTF-8 file.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (const std::size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
    char where[64];
    std::snprintf(where, sizeof where, " (byte %zu, 0x%02X)", bad + 1,
                  static_cast<unsigned char>(text[bad]));
    script.error = std::string(kPrefix) + "the key script is not valid UTF-8" + where;
    return script;
  }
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
    if (const std::optional<std::string_view> rest = After(body, "early:")) {
      token.early = true;
      body = *rest;
    }
    token.keys = KeysOf(body);
    if (token.keys.empty()) {
      script.tokens.clear();
      script.error = std::string(kPrefix) + "unknown key token '" + Shown(token.text) +
                     "' (key tokens, in any case: " + ValidTokens() +
                     "; one character; type:TEXT; early:TOKEN; pause:MS)";
      return script;
    }
    script.tokens.push_back(std::move(token));
  }
  return script;
}

}  // namespace device::headless
