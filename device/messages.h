// Message catalogues: the program's texts in the student's language.
//
// English is the source language: a message's id is its English text (UTF-8)
// as the student reads it, under a context naming the screen and the place.
// A catalogue is GNU gettext's compiled form (.mo), read by the program itself
// (the C library's gettext is missing on Windows and unsafe in the browser), from
// the data directory's locale/CODE/kinetra.mo, so that a translator's catalogue
// is seen without rebuilding. With no catalogue, or an untranslated message,
// the English stands exactly as the program lays it out by hand.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace device {

// The translations of one language, keyed by context "\x04" id (the id alone
// for a message without a context), as the .mo file keys them.
struct Catalogue {
  std::string language;  // the code it was loaded for, e.g. "es"
  std::unordered_map<std::string, std::string> messages;
};

// Reads the bytes of a .mo file (either byte order). False, the catalogue
// left empty, when they are not one: a short or cut file, a table or string
// out of bounds. The header (the empty id) and untranslated entries are left
// out; of a plural entry the singular is kept.
bool ParseCatalogue(std::string_view bytes, Catalogue& catalogue);

// The catalogue in force from now on; an empty one (the default) is English.
void UseCatalogue(Catalogue catalogue);
// The code of the language in force, "" for English.
const std::string& CurrentLanguage();
// The translation of `id` in `context`, or nullptr for English or an
// untranslated message.
const std::string* FindTranslation(std::string_view context, std::string_view id);
// The translation, or the id itself.
std::string Translate(std::string_view context, std::string_view id);

// A text of the device layer's and the hosts' own (a notice on standard error,
// a status line, --help) in the language in force: Translate's answer, kept
// apart so that tools/extract_messages.py finds these calls, and the
// `// Translators:` comment lines above them, for the POT.
std::string DeviceMessage(std::string_view context, std::string_view english);
// `text` with its placeholders filled in from `values`: each %s or %d takes
// the next value, %N$s or %N$d the Nth (as a translation may reorder them),
// %% is a percent sign. A placeholder without a value stays as it is.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);
// A number as the language in force writes it, with `decimals` places: its
// decimal separator is the catalogue's "number/decimal separator" (a comma in
// Spanish: 9,8), a point in English. For every value drawn or spoken; the
// logs and reports keep the point.
std::string FormatNumber(double value, int decimals);

// The catalogues' file under a data directory: locale/CODE/kinetra.mo.
std::string CatalogueFile(std::string_view code);
// A language code as the programs take it (--lang, LANGUAGE): letters, digits,
// '_', '-', '@', '.'; at most 32 characters, not empty.
bool IsLanguageCode(std::string_view code);

// The languages the user's locale asks for, most wanted first, each with its
// country dropped as a second choice: LANGUAGE's list (unless the locale is C
// or POSIX), then the first set of LC_ALL, LC_MESSAGES, LANG. "es_MX.UTF-8"
// gives "es_MX", "es". `getenv` reads one variable ("" when unset).
std::vector<std::string> LocaleLanguages(const std::function<std::string(const char*)>& getenv);
// The first of `wanted` that is English ("" then), or installed (the code);
// "" when none is.
std::string ChooseLanguage(const std::vector<std::string>& wanted,
                           const std::vector<std::string>& installed);

}  // namespace device

namespace device {
// A translated block that did not fit the room its screen gives it (the
// layout test's evidence): the block's context. Kept until forgotten.
void NoteOverflow(std::string_view context);
const std::vector<std::string>& Overflows();
void ForgetOverflows();
}  // namespace device
