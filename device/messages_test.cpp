// The catalogue reader and the choice of language.
#include "device/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace {

// A .mo file of the given entries (sorted by id, as msgfmt writes them), in
// either byte order.
std::string MoFile(const std::map<std::string, std::string>& entries, bool bigEndian = false) {
  // Appends one 32-bit word, the most significant byte first when bigEndian is set.
  auto word = [&](std::string& out, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
      out += static_cast<char>(bigEndian ? (w >> (8 * (3 - i))) & 0xFF : (w >> (8 * i)) & 0xFF);
  };
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  // The header is seven words, 28 bytes, and each table takes 8 bytes an entry: with two entries
  // the tables start at 28 and 44 and the strings at 60.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t strings = translations + 8 * n;
  std::string head, tables, text;
  word(head, 0x950412de);
  word(head, 0);
  word(head, n);
  word(head, originals);
  word(head, translations);
  word(head, 0);
  word(head, 0);
  std::string ids, strs;
  for (const auto& [id, s] : entries) {
    word(ids, static_cast<std::uint32_t>(id.size()));
    // The offset is taken before the string is appended, so it names the string's first byte. The
    // translations go into the same buffer after all the ids, which is why the two loops must run
    // in this order.
    word(ids, strings + static_cast<std::uint32_t>(text.size()));
    text += id + '\0';
  }
  for (const auto& [id, s] : entries) {
    // The stored length leaves out the NUL, which the reader expects to find just after it.
    word(strs, static_cast<std::uint32_t>(s.size()));
    word(strs, strings + static_cast<std::uint32_t>(text.size()));
    text += s + '\0';
  }
  return head + ids + strs + text;
}

TEST(Catalogue, ReadsEitherByteOrderWithContextsAndLeavesOutTheHeader) {
  // The separator is added as a character of its own: within one literal, a hex escape would
  // swallow the digits that follow, as in "\x045. QUIT".
  const std::map<std::string, std::string> entries = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {std::string("problem 1/answer C") + '\x04' + "0.33 m/s²", "0,33 m/s²"},
      {std::string("main menu/item 5") + '\x04' + "5. QUIT", "5. SALIR"},
      {"Try Again", "Reintentar"},
      {std::string("menu") + '\x04' + "untranslated", ""},
  };
  for (bool big : {false, true}) {
    device::Catalogue catalogue;
    ASSERT_TRUE(device::ParseCatalogue(MoFile(entries, big), catalogue)) << big;
    // Five entries less the header and the one with an empty translation.
    EXPECT_EQ(catalogue.messages.size(), 3u);
    // ParseCatalogue fills only the messages; the caller sets the language.
    catalogue.language = "es";
    device::UseCatalogue(catalogue);
    EXPECT_EQ(device::CurrentLanguage(), "es");
    // An ASSERT, so that the test stops before the next line dereferences a null pointer.
    ASSERT_NE(device::FindTranslation("problem 1/answer C", "0.33 m/s²"), nullptr);
    EXPECT_EQ(*device::FindTranslation("problem 1/answer C", "0.33 m/s²"), "0,33 m/s²");
    EXPECT_EQ(device::Translate("main menu/item 5", "5. QUIT"), "5. SALIR");
    EXPECT_EQ(device::Translate("", "Try Again"), "Reintentar");
    // Another context, an untranslated entry, an unknown id: the English.
    EXPECT_EQ(device::FindTranslation("main menu/item 4", "5. QUIT"), nullptr);
    EXPECT_EQ(device::Translate("menu", "untranslated"), "untranslated");
    EXPECT_EQ(device::Translate("menu", "unknown"), "unknown");
  }
  // The catalogue in force outlives a test, so it is put back to the empty one.
  device::UseCatalogue({});
  EXPECT_EQ(device::CurrentLanguage(), "");
  EXPECT_EQ(device::FindTranslation("", "Try Again"), nullptr);
}

TEST(Catalogue, RefusesWhatIsNoCatalogueWithoutReadingOutOfBounds) {
  // 70 bytes: a header of 28, two tables of 16 and 10 of strings. Cut to 69, it still holds "dd"
  // at offset 67 but not its NUL, so even the longest cut must fail.
  const std::string good = MoFile({{"a", "b"}, {"cc", "dd"}});
  device::Catalogue catalogue;
  ASSERT_TRUE(device::ParseCatalogue(good, catalogue));
  // Every cut of a good file, a wrong magic, a count far too large, an
  // offset past the end, a string without its NUL.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(device::ParseCatalogue(good.substr(0, n), catalogue)) << "cut at " << n;
  std::string bad = good;
  bad[0] = 'X';
  EXPECT_FALSE(device::ParseCatalogue(bad, catalogue));
  bad = good;
  // Bytes 8 and 9 are the low half of the count, which goes from 2 to 65535; 70 bytes allow no
  // more than 4.
  bad[8] = '\xFF';
  bad[9] = '\xFF';
  EXPECT_FALSE(device::ParseCatalogue(bad, catalogue));
  bad = good;
  // The offset's low byte goes from 60 to 240, past the end of the 70 bytes.
  bad[28 + 4] = '\xF0';  // the first id's offset
  EXPECT_FALSE(device::ParseCatalogue(bad, catalogue));
  bad = good;
  bad[good.size() - 1] = 'x';  // the last string's NUL
  EXPECT_FALSE(device::ParseCatalogue(bad, catalogue));
  // The good parse at the top filled this catalogue, so it is empty only because a failing parse
  // clears it.
  EXPECT_TRUE(catalogue.messages.empty());
}

TEST(Language, TheLocaleVariablesAsGettextReadsThem) {
  struct Case {
    std::map<std::string, std::string> env;
    std::vector<std::string> installed;
    std::string chosen;
  };
  const std::vector<std::string> es{"es"};
  // With pt_BR wanted, the installed list's order does not matter: the codes wanted are tried in
  // turn, pt_BR before pt. "../../etc" is cut at its first point, which leaves an empty code that
  // is dropped.
  const Case cases[] = {
      {{}, es, ""},
      {{{"LANG", "es_ES.UTF-8"}}, es, "es"},
      {{{"LANG", "es_MX"}}, es, "es"},
      {{{"LANG", "es"}}, es, "es"},
      {{{"LANG", "de_DE.UTF-8"}}, es, ""},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}}, es, ""},  // gettext ignores LANGUAGE in C
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "es:en"}}, es, "es"},
      {{{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "en_US:es"}}, es, ""},  // English asked first
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_AR.UTF-8"}}, es, "es"},
      {{{"LC_MESSAGES", "de_DE"}, {"LC_ALL", "es_ES@euro"}}, es, "es"},
      {{{"LANG", "es_ES.UTF-8"}}, {}, ""},  // none installed
      {{{"LANG", "pt_BR.UTF-8"}}, {"pt", "pt_BR"}, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, {"pt", "pt_BR"}, "pt"},
      {{{"LANG", "../../etc"}}, es, ""},
  };
  for (const Case& c : cases) {
    // Stands in for the process's environment, so the variables set on the machine running the
    // test have no effect; a missing name reads as empty, that is, unset.
    const auto wanted = device::LocaleLanguages([&](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    });
    std::string where;
    for (const auto& [k, v] : c.env) where += k + "=" + v + " ";
    EXPECT_EQ(device::ChooseLanguage(wanted, c.installed), c.chosen) << where;
  }
}

TEST(Language, ACodeIsAPlainNameNeverAPath) {
  for (const char* code : {"es", "es_MX", "sr@latin", "zh-Hans", "qps"})
    EXPECT_TRUE(device::IsLanguageCode(code)) << code;
  // A slash, a backslash or a space fails the character test; ".." and ".hidden" fail on their
  // leading point.
  for (const char* code : {"", "..", "../es", "es/../../x", "es es", ".hidden", "a\\b"})
    EXPECT_FALSE(device::IsLanguageCode(code)) << code;
  EXPECT_EQ(device::CatalogueFile("es"), "locale/es/kinetra.mo");
}

}  // namespace

namespace {

TEST(Placeholders, FilledInOrderOrByNumberAndLeftWhenMissing) {
  struct Case {
    const char* text;
    std::initializer_list<std::string_view> values;
    const char* filled;
  };
  // In "%s and %s" with one value the second placeholder asks for index 1 of 1 and is copied
  // unchanged. A percent sign at the very end has nothing after it to read and is copied too.
  const Case cases[] = {
      {"Runtime error %d", {"106"}, "Runtime error 106"},
      {"the start directory '%s' (nor does '%s')",
       {"/a", "/b"},
       "the start directory '/a' (nor does '/b')"},
      {"ni '%2$s' ni '%1$s'", {"/a", "/b"}, "ni '/b' ni '/a'"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"%s and %s", {"one"}, "one and %s"},
      {"%x stays, %", {"v"}, "%x stays, %"},
      {"%0$s stays", {"v"}, "%0$s stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(device::FillIn(c.text, c.values), c.filled) << c.text;
}

TEST(Placeholders, ADeviceMessageIsItsTranslationInForce) {
  device::Catalogue catalogue;
  catalogue.language = "es";
  // Built by hand in the form the lookup uses: context, the \x04 byte, then the id.
  catalogue.messages[std::string("runtime error/line") + '\x04' + "Runtime error %d"] =
      "Error de ejecución %d";
  device::UseCatalogue(catalogue);
  EXPECT_EQ(device::DeviceMessage("runtime error/line", "Runtime error %d"),
            "Error de ejecución %d");
  // No entry has this key, so the English comes back, its %s still unfilled: DeviceMessage leaves
  // that to FillIn.
  EXPECT_EQ(device::DeviceMessage("runtime error/file", "File: %s"), "File: %s");
  device::UseCatalogue({});
  EXPECT_EQ(device::DeviceMessage("runtime error/line", "Runtime error %d"), "Runtime error %d");
}

// Numbers follow the language: the catalogue's decimal separator, the point
// in English; whole numbers and negative ones alike.
TEST(Placeholders, NumbersTakeTheLanguagesDecimalSeparator) {
  struct Case {
    double value;
    int decimals;
    const char* english;
    const char* spanish;
  };
  // 12 with no decimals has no point to replace, so both languages print it alike.
  const Case cases[] = {{9.8, 1, "9.8", "9,8"},
                        {0.65, 2, "0.65", "0,65"},
                        {-2.45, 2, "-2.45", "-2,45"},
                        {12, 0, "12", "12"}};
  device::Catalogue spanish;
  spanish.language = "es";
  // The separator is an ordinary message whose id is the English point.
  spanish.messages[std::string("number/decimal separator") + '\x04' + "."] = ",";
  for (const Case& c : cases) {
    device::UseCatalogue({});
    EXPECT_EQ(device::FormatNumber(c.value, c.decimals), c.english);
    // Passed as a copy, because the next case needs the same catalogue again.
    device::UseCatalogue(spanish);
    EXPECT_EQ(device::FormatNumber(c.value, c.decimals), c.spanish);
  }
  device::UseCatalogue({});
}

}  // namespace
