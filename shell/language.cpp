/*
 * Finds the message catalogues under the data directory and puts one of them in force.
 * StartInLanguage takes a code from the option or the environment, matches it against
 * InstalledLanguages and hands it to UseLanguage, which replaces the current catalogue. File names
 * are built from DataPath, so InitDataPath must have run first.
 */
#include "shell/language.h"

#include <algorithm>
#include <cstdlib>

#include "device/file_system.h"
#include "device/messages.h"
#include "device/textfile.h"
#include "shell/data_path.h"
#include "shell/message.h"

std::vector<std::string> InstalledLanguages() {
  std::vector<std::string> codes;
  const std::string dir = DataFileName("locale");
  for (const std::string& code : device::DirectoryEntries(dir)) {
    device::FileStatus status;
    // The name is checked before it becomes part of a path, and a folder without a regular
    // kinetra.mo is passed over.
    if (device::IsLanguageCode(code) &&
        device::StatusOf(dir + "/" + code + "/kinetra.mo", status) && status.regular)
      codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

namespace {
// A catalogue of every message is a few hundred kilobytes.
constexpr std::size_t kMaxCatalogueBytes = 16u << 20;
}  // namespace

bool UseLanguage(std::string_view code) {
  device::Catalogue catalogue;
  if (code.empty() || code == "en") {
    device::UseCatalogue(catalogue);
    return true;
  }
  std::string bytes;
  if (!device::IsLanguageCode(code) ||
      !ReadRegularFile(DataFileName(device::CatalogueFile(code).c_str()), bytes,
                       kMaxCatalogueBytes) ||
      !device::ParseCatalogue(bytes, catalogue)) {
    // A fresh catalogue, since a failed parse may have partly filled the other one; the language
    // used before does not stay in force.
    device::UseCatalogue(device::Catalogue{});
    return false;
  }
  catalogue.language = std::string(code);
  device::UseCatalogue(std::move(catalogue));
  return true;
}

std::string LanguageName() {
  // Translators: the language's own name, shown on the main menu's last row
  // ("Español"), in at most 20 columns.
  return Message("language/name", "English"_cp).Utf8().bytes();
}

std::string StartInLanguage(const std::string* option) {
  if (option) {
    // es_MX, es-MX, es_MX.UTF-8 are Spanish where no es_MX catalogue is.
    const std::string& asked = *option;
    const std::string base = asked.substr(0, asked.find_first_of("_-.@"));
    if (asked.empty() || base == "en" || asked == "C" || asked == "POSIX") {
      UseLanguage("");
      return "";
    }
    const std::vector<std::string> installed = InstalledLanguages();
    // From the most exact code to the least: es_MX.UTF-8 tries itself, then es_MX, then es. A code
    // whose catalogue does not load falls through to the next.
    for (const std::string& code : {asked, asked.substr(0, asked.find_first_of(".@")), base}) {
      if (std::find(installed.begin(), installed.end(), code) != installed.end() &&
          UseLanguage(code))
        return "";
    }
    UseLanguage("");
    std::string notice = "no catalogue for the language '" + *option + "' (";
    // With es and fr installed this reads "installed: en, es, fr".
    notice += installed.empty() ? "none is installed" : "installed: en";
    for (const std::string& code : installed) notice += ", " + code;
    return notice + "); the tutorial is in English";
  }
  const std::vector<std::string> wanted = device::LocaleLanguages([](const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives a null pointer, which a std::string must not be built from.
    return std::string(value ? value : "");
  });
  // The result is not needed: on failure UseLanguage has already put English in force, and no
  // notice is given.
  UseLanguage(device::ChooseLanguage(wanted, InstalledLanguages()));
  return "";
}
