/*
 * Decodes a compiled gettext catalogue into a hash map, keeps one catalogue in force for the whole
 * namespace, and answers lookups from it, with the English id as the fallback. LocaleLanguages
 * turns environment variables into an ordered list of codes, which ChooseLanguage matches against
 * the installed ones. ParseCatalogue turns a file's bytes into messages, and UseCatalogue makes
 * them the ones the lookups and FormatNumber read. Translations come back with their placeholders
 * still in them; FillIn replaces those as a separate step.
 */
#include "device/messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace device {

namespace {

// Replaced whole by UseCatalogue, so a pointer from FindTranslation must not be kept across that
// call.
Catalogue inForce;

// Both are compared with the first four bytes read low byte first, so a big-endian file shows the
// reversed value.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

// The caller must have checked that four bytes exist at `at`. Swapped, the bytes 00 00 00 1C give
// 28.
std::uint32_t Word(std::string_view bytes, std::size_t at, bool swapped) {
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i) {
    // Made unsigned before widening: a signed char 0xDE would otherwise set all the higher bits
    // too.
    const auto b = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    w |= static_cast<std::uint32_t>(b) << (swapped ? 8 * (3 - i) : 8 * i);
  }
  return w;
}

// The string a table entry points at, or false when it lies outside the file
// or has no terminating NUL where its length says.
bool EntryString(std::string_view bytes, std::size_t table, std::uint32_t index, bool swapped,
                 std::string_view& out) {
  // Each entry is a length word and an offset word: index 2 of a table at 28 starts at 44.
  const std::size_t at = table + 8 * static_cast<std::size_t>(index);
  if (at + 8 > bytes.size()) return false;
  const std::size_t length = Word(bytes, at, swapped);
  const std::size_t offset = Word(bytes, at + 4, swapped);
  // The offset is tested first so that the subtraction cannot wrap, and >= keeps a byte for the
  // NUL: at offset 90 of 100 bytes the longest string is 9.
  if (offset > bytes.size() || length >= bytes.size() - offset) return false;
  if (bytes[offset + length] != '\0') return false;
  out = bytes.substr(offset, length);
  return true;
}

std::string Key(std::string_view context, std::string_view id) {
  std::string key;
  key.reserve(context.size() + 1 + id.size());
  if (!context.empty()) {
    key.append(context);
    key.push_back('\x04');
  }
  key.append(id);
  return key;
}

}  // namespace

bool ParseCatalogue(std::string_view bytes, Catalogue& catalogue) {
  // Cleared before the first check, so each failing return leaves no old messages; the language is
  // not touched.
  catalogue.messages.clear();
  if (bytes.size() < 28) return false;
  const std::uint32_t magic = Word(bytes, 0, false);
  if (magic != kMagic && magic != kMagicSwapped) return false;
  const bool swapped = magic == kMagicSwapped;
  // The shift binds before the comparison: majors 0 and 1 pass, whatever the minor half.
  if (Word(bytes, 4, swapped) >> 16 > 1) return false;  // an unknown major revision
  const std::uint32_t count = Word(bytes, 8, swapped);
  const std::size_t originals = Word(bytes, 12, swapped);
  const std::size_t translations = Word(bytes, 16, swapped);
  // A message takes 8 bytes in each table, so 160 bytes allow at most 10; a huge count stops here,
  // before the loop.
  if (count > bytes.size() / 16) return false;
  // Filled apart from the catalogue, so a bad entry halfway leaves nothing half loaded.
  std::unordered_map<std::string, std::string> messages;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!EntryString(bytes, originals, i, swapped, id) ||
        !EntryString(bytes, translations, i, swapped, text))
      return false;
    // A plural entry: "singular\0plural" and "form0\0form1...".
    id = id.substr(0, id.find('\0'));
    text = text.substr(0, text.find('\0'));
    if (id.empty() || text.empty()) continue;
    // emplace keeps the first of two entries with the same key.
    messages.emplace(std::string(id), std::string(text));
  }
  catalogue.messages = std::move(messages);
  return true;
}

void UseCatalogue(Catalogue catalogue) { inForce = std::move(catalogue); }

const std::string& CurrentLanguage() { return inForce.language; }

const std::string* FindTranslation(std::string_view context, std::string_view id) {
  if (inForce.messages.empty()) return nullptr;
  const auto found = inForce.messages.find(Key(context, id));
  return found == inForce.messages.end() ? nullptr : &found->second;
}

std::string Translate(std::string_view context, std::string_view id) {
  const std::string* text = FindTranslation(context, id);
  return text ? *text : std::string(id);
}

std::string DeviceMessage(std::string_view context, std::string_view english) {
  return Translate(context, english);
}

std::string FormatNumber(double value, int decimals) {
  char text[64];
  // printf takes a negative precision as absent and would print six places; the clamp makes it 0.
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 20), value);
  std::string out = text;
  // Translators: the decimal separator of the language's numbers, drawn and
  // spoken in every value (9.8 m/s² in English): one character, "," in Spanish.
  const std::string separator = DeviceMessage("number/decimal separator", ".");
  if (separator != ".") {
    const std::size_t at = out.find('.');
    if (at != std::string::npos) out.replace(at, 1, separator);
  }
  return out;
}

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> given(values);
  std::string out;
  // Counts only the unnumbered placeholders: in "%2$s %s" the second one takes the first value.
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    if (text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // k looks ahead while i stays on the percent sign, so a failed match copies that sign alone
    // and goes on with the next character.
    std::size_t k = i + 1;
    std::size_t number = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
      number = number * 10 + static_cast<std::size_t>(text[k++] - '0');
    const bool numbered = k > i + 1 && k < text.size() && text[k] == '$';
    if (numbered) ++k;
    // Digits without a $ are no placeholder: "%5d" is copied as it stands.
    if ((numbered || k == i + 1) && k < text.size() && (text[k] == 's' || text[k] == 'd')) {
      // For %0$s the subtraction wraps to the largest size_t, which fails the test below and
      // leaves the text alone.
      const std::size_t index = numbered ? number - 1 : next++;
      if (index < given.size()) {
        out += given[index];
        i = k;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string CatalogueFile(std::string_view code) {
  return "locale/" + std::string(code) + "/kinetra.mo";
}

bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 32) return false;
  if (code.front() == '.' || code.front() == '-') return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '@' || c == '.';
  });
}

std::vector<std::string> LocaleLanguages(const std::function<std::string(const char*)>& getenv) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = getenv(name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> asked;
  const bool plain =
      locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
  if (!plain) {
    const std::string list = getenv("LANGUAGE");
    std::size_t start = 0;
    // For "es:en" start goes 0, 3, 6 and stops past the size of 5; an empty item, as in "es::en",
    // is skipped.
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start) asked.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  if (!locale.empty()) asked.push_back(locale);
  std::vector<std::string> wanted;
  auto add = [&](std::string code) {
    if (!code.empty() && IsLanguageCode(code) &&
        std::find(wanted.begin(), wanted.end(), code) == wanted.end())
      wanted.push_back(std::move(code));
  };
  for (const std::string& entry : asked) {
    // language[_territory][.codeset][@modifier]
    const std::string code = entry.substr(0, entry.find_first_of(".@"));
    add(code);
    // A code without a country gives itself again, which add drops as a duplicate.
    add(code.substr(0, code.find_first_of("_-")));
  }
  return wanted;
}

std::string ChooseLanguage(const std::vector<std::string>& wanted,
                           const std::vector<std::string>& installed) {
  for (const std::string& code : wanted) {
    // English ends the search even when a later choice is installed, since it needs no catalogue.
    if (code == "C" || code == "POSIX" || code == "en" || code.rfind("en_", 0) == 0) return "";
    if (std::find(installed.begin(), installed.end(), code) != installed.end()) return code;
  }
  return "";
}

}  // namespace device

namespace device {

namespace {
std::vector<std::string> overflows;
}

void NoteOverflow(std::string_view context) { overflows.emplace_back(context); }

const std::vector<std::string>& Overflows() { return overflows; }

void ForgetOverflows() { overflows.clear(); }

}  // namespace device
