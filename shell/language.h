// The language the program speaks: its catalogue read from the data directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The languages whose catalogues the data directory holds (locale/CODE/
// kinetra.mo), sorted; English, which needs none, is not among them.
std::vector<std::string> InstalledLanguages();
// Makes `code` the language in force, reading its catalogue; "" or "en" is
// English. False, English then in force, when the catalogue is missing or is
// not one.
bool UseLanguage(std::string_view code);
// The language's own name, as its catalogue gives it ("Español"), for the
// menu; "English" for English.
std::string LanguageName();
// The language a program starts in: `option` (--lang's code) when given, else
// the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) among the installed
// languages, else English. Returns a notice for standard error when the code
// given has no catalogue (English is then in force), else "".
std::string StartInLanguage(const std::string* option);
