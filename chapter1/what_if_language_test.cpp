// Every picture of chapter 1 played with values, in the student's language:
// with V and G on, every text its finished picture shows and says (and what
// it says as it starts) comes from the catalogue (in the pseudo-locale each
// stands between brackets), and the Spanish fits its room (no text noted as
// overflowing) and is Spanish.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/messages.h"
#include "shell/language.h"
#include "tests/support/lesson_run.h"

namespace {

// The text of the last log line that holds `event`: the last "view" is the
// finished picture as a reader gets it (its texts in screen order, then its
// description).
std::string LastText(const std::vector<std::string>& log, const std::string& event) {
  return lesson_run::LastLogText(log, event);
}

bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F);
}

// The words of two or more letters outside brackets (a message may run over
// several rows).
std::vector<std::string> WordsOutsideBrackets(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  int letters = 0;
  const auto end = [&] {
    if (letters >= 2) words.push_back(word);
    word.clear();
    letters = 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = cp437::NextCharacter(text, i);
    if (c == U'[') ++depth;
    if (c == U']' && depth > 0) --depth;
    if (depth == 0 && IsLetter(c)) {
      cp437::AppendUtf8(word, c);
      ++letters;
    } else {
      end();
    }
  }
  end();
  return words;
}

struct Played {
  std::string view;
  std::string start;  // what a reader heard as the last play started
  std::vector<std::string> overflows;
  int exitCode = 0;
};

// The lesson entered at its page in `language`, entered again while the
// page stays (a replay), as the chapter loop does.
Played Play(lesson_run::Lesson lesson, std::int16_t page, const std::string& keys,
            const std::string& language) {
  device::ForgetOverflows();
  std::int16_t at = page;
  const HeadlessRun run = RunHeadless(
      [&] {
        UseLanguage(language);
        SetLessonChapter(1);
        while (at == page) lesson(at);
        SetLessonChapter(0);
      },
      {.keyScript = keys, .logReading = true});
  Played played{LastText(run.log, "\"ev\":\"view\""),
                LastText(run.log, "\"what\":\"picture start\""), device::Overflows(), run.exitCode};
  UseLanguage("");
  return played;
}

struct Case {
  const char* picture;
  lesson_run::Lesson lesson;
  std::int16_t page;
  const char* keys;     // the text page's key, then the settings, V, G and a replay
  const char* spanish;  // a phrase of its Spanish outcome
};

const Case kCases[] = {
    {"car and box, a sudden start and stop", FirstLawExampleLesson, 2,
     "Space S Down Down Right Right Right Right Right Right Right Right Right Right Right Right "
     "Enter V G R",
     "la caja resbala hacia atrás"},
    {"car and box, a start static friction carries", FirstLawExampleLesson, 2,
     "Space S Left Left Left Left Left Left Left Left Left Down Left Left Left Left Left Down "
     "Right Right Right Right Right Right Right Right Right Right Enter V G",
     "el rozamiento estático arrastra la caja"},
    {"mass and weight at Jupiter", MassAndWeightLesson, 3,
     "PgDn S Right Right Down Right Enter V R", "nubes altas de Júpiter"},
    {"gravitation, e 0.70", GravitationLesson, 4,
     "PgDn S Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
     "Enter V R",
     "veces más rápido"},
    {"gravitation, a circle", GravitationLesson, 4,
     "PgDn S Left Left Left Left Left Left Left Left Left Left Left Left Left Left Enter",
     "una circunferencia"},
    {"friction, the block slides", FrictionLesson, 5, "PgDn S Right Enter V G R",
     "el bloque desliza"},
    {"friction, the block at rest", FrictionLesson, 5,
     "PgDn S Left Left Left Left Left Left Left Left Left Left Left Left Enter V G",
     "el bloque sigue en reposo"},
    {"action and reaction", ActionReactionLesson, 6, "PgDn S Right Enter V R",
     "trampolín sobre ella"},
};

TEST(WhatIfInTheLanguage, EveryTextOfAPicturePlayedWithValuesIsTranslatedAndFits) {
  for (const Case& c : kCases) {
    const Played pseudo = Play(c.lesson, c.page, c.keys, "qps");
    EXPECT_EQ(pseudo.exitCode, 3) << c.picture;
    ASSERT_FALSE(pseudo.view.empty()) << c.picture;
    for (const std::string& said : {pseudo.view, pseudo.start}) {
      EXPECT_FALSE(said.empty()) << c.picture;
      for (const std::string& word : WordsOutsideBrackets(said))
        ADD_FAILURE() << c.picture << ": \"" << word << "\" is not from the catalogue in\n" << said;
    }

    const Played spanish = Play(c.lesson, c.page, c.keys, "es");
    EXPECT_EQ(spanish.exitCode, 3) << c.picture;
    for (const std::string& context : spanish.overflows)
      ADD_FAILURE() << c.picture << ": " << context << " does not fit its room";
    EXPECT_NE(spanish.view.find(c.spanish), std::string::npos) << c.picture << "\n" << spanish.view;
  }
}

}  // namespace
