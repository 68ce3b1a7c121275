// The texts of chapter 2's pictures played with their settings, in another
// language: every one goes through the catalogue (in the pseudo-locale, whose
// every message stands between brackets, the finished picture's texts and its
// description show no English word outside them), and in Spanish each fits
// the room the picture gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chapter2/lessons.h"
#include "device/cp437.h"
#include "device/messages.h"
#include "shell/language.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

// The text of the last view line of a run's log (what the finished picture
// drew and says), JSON unescaped.
std::string LastView(const std::vector<std::string>& log) {
  std::string line;
  for (const std::string& l : log)
    if (l.find("\"ev\":\"view\"") != std::string::npos) line = l;
  const std::string key = "\"text\":\"";
  const std::size_t at = line.find(key);
  std::string text;
  if (at == std::string::npos) return text;
  for (std::size_t i = at + key.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\' || i + 1 >= line.size()) {
      text += line[i];
      continue;
    }
    const char e = line[++i];
    if (e == 'n') {
      text += '\n';
    } else if (e == 'u' && i + 4 < line.size()) {
      cp437::AppendUtf8(text,
                        static_cast<char32_t>(std::stoul(line.substr(i + 1, 4), nullptr, 16)));
      i += 4;
    } else {
      text += e;
    }
  }
  return text;
}

// Words of three or more ASCII letters with a vowel outside brackets: English
// the pseudo-locale (which accents every vowel) never saw.
std::set<std::string> EnglishOutsideBrackets(std::string_view text) {
  std::set<std::string> words;
  int depth = 0;
  std::string word;
  bool vowel = false;
  auto end = [&] {
    if (word.size() >= 3 && vowel) words.insert(word);
    word.clear();
    vowel = false;
  };
  for (char c : text) {
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    // An accented letter (a byte of its UTF-8) is part of a word.
    const bool letter =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    if (depth == 0 && letter) {
      word += c;
      vowel = vowel || std::string_view("aeiouAEIOU").find(c) != std::string_view::npos;
    } else {
      end();
    }
  }
  end();
  return words;
}

std::string Repeat(const char* key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += std::string(" ") + key;
  return keys;
}

struct WhatIf {
  const char* name;
  Lesson lesson;
  std::int16_t page;
  std::string keys;  // from the finished picture
};

const std::vector<WhatIf>& Cases() {
  static const std::vector<WhatIf> cases = {
      {"coaster round, V and G", EffectiveWeightLesson, 3, "S Right Enter V G"},
      {"coaster at the top's zero push", EffectiveWeightLesson, 3,
       "S" + Repeat("Left", 6) + " Enter"},
      {"coaster leaving the track", EffectiveWeightLesson, 3,
       "S" + Repeat("Left", 14) + " Enter V G"},
      {"coaster today's values", EffectiveWeightLesson, 3, "V G"},
      {"satellite lowest, V", CircularMotionLesson, 2, "S" + Repeat("Left", 10) + " Enter V"},
      {"satellite widest, V", CircularMotionLesson, 2, "S" + Repeat("Right", 19) + " Enter V"},
      {"satellite today's values", CircularMotionLesson, 2, "V"},
      {"boat, strongest torque, V", TorqueLesson, 6,
       "S Right Right Right Down Right Right Right Right Enter V"},
      {"boat, V after a replay", TorqueLesson, 6, "S Down Left Left Left Left Enter V R"},
      {"boat today's values", TorqueLesson, 6, "V"},
      {"race at 35 degrees, V", MomentOfInertiaLesson, 5, "S" + Repeat("Right", 7) + " Enter V"},
      {"race at 5 degrees, replayed with V", MomentOfInertiaLesson, 5, "S Right Enter V R"},
  };
  return cases;
}

// The run of a case in a language, and the overflows it noted.
struct LanguageRun {
  HeadlessRun run;
  std::vector<std::string> overflows;
  bool loaded = false;
};

LanguageRun RunIn(const std::string& language, const WhatIf& c) {
  device::ForgetOverflows();
  LanguageRun out;
  out.run = RunHeadless(
      [&] {
        out.loaded = UseLanguage(language);
        std::int16_t page = c.page;
        // Any key leaves the text page; the picture plays, then the keys.
        while (page == c.page) c.lesson(page);
      },
      {"PgDn " + c.keys});
  out.overflows = device::Overflows();
  UseLanguage("");
  return out;
}

TEST(Chapter2WhatIfTexts, GoThroughTheCatalogueAndFitInSpanish) {
  for (const WhatIf& c : Cases()) {
    const LanguageRun pseudo = RunIn("qps", c);
    ASSERT_TRUE(pseudo.loaded) << "no pseudo-locale catalogue in the data directory";
    const std::string view = LastView(pseudo.run.log);
    ASSERT_FALSE(view.empty()) << c.name << pseudo.run.errors;
    for (const std::string& word : EnglishOutsideBrackets(view))
      ADD_FAILURE() << c.name << ": \"" << word << "\" escapes the catalogue in\n" << view;

    const LanguageRun spanish = RunIn("es", c);
    ASSERT_TRUE(spanish.loaded) << "no Spanish catalogue in the data directory";
    for (const std::string& context : spanish.overflows)
      ADD_FAILURE() << c.name << ": " << context << " does not fit in Spanish";
    EXPECT_EQ(LastView(spanish.run.log).find(" the "), std::string::npos)
        << c.name << ":\n"
        << LastView(spanish.run.log);
  }
}

}  // namespace
