// Every picture of chapter 1 played with values, in the student's language:
// with V and G on, every text its finished picture shows and says (and what
// it says as it starts) comes from the catalogue (in the pseudo-locale each
// stands between brackets), and the Spanish fits its room (no text noted as
// overflowing) and is Spanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/describe.h"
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

// Every text a chapter 1 picture draws stays whole in its room: within the
// picture's columns (the viewport's, screen 1 to 638) and, unless it is one
// of the footer's (from screen row 456: the page keys, the settings), above
// the footer's rows, where the open settings would cover it. Each text's box
// is taken at every frame (a replay's values) and on the finished picture:
// in English and Spanish, today's pictures and ones played with values, with
// the settings open on them.
TEST(WhatIfInTheLanguage, EveryTextStaysWithinThePictureAboveItsFooter) {
  constexpr int kFooterTop = 456;
  const struct {
    const char* picture;
    lesson_run::Lesson lesson;
    std::int16_t page;
    const char* keys;  // the text page's key, then on the finished picture
    const char* language;
    int left, top, right, bottom;  // a text that must be among them, screen pixels
  } cases[] = {
      // The landed box's speed, by the right edge after the sudden stop.
      {"car and box today, V", FirstLawExampleLesson, 2, "Space V", "", 500, 243, 638, 347},
      {"car and box today, V, Spanish", FirstLawExampleLesson, 2, "Space V", "es", 500, 243, 638,
       347},
      {"car and box, a start of 6 m/s² and a sudden stop, V through the replay",
       FirstLawExampleLesson, 2, "Space V S Left Left Left Left Left Enter", "", 500, 243, 638,
       347},
      {"the same in Spanish", FirstLawExampleLesson, 2, "Space V S Left Left Left Left Left Enter",
       "es", 500, 243, 638, 347},
      {"car and box today, Spanish, the settings open", FirstLawExampleLesson, 2, "Space S", "es",
       1, 360, 638, 455},
      // The conditions' captions under the planes.
      {"friction today, Spanish", FrictionLesson, 5, "PgDn", "es", 1, 340, 319, 455},
      {"friction today, Spanish, the settings open", FrictionLesson, 5, "PgDn S", "es", 320, 340,
       638, 455},
      {"friction today, English, the settings open", FrictionLesson, 5, "PgDn S", "", 1, 340, 319,
       455},
      {"friction played, Spanish, V and G", FrictionLesson, 5, "PgDn V G S Right Enter", "es", 1,
       390, 638, 455},
      // The jumps' captions and grounds' names, and their weights.
      {"mass and weight today, Spanish, the settings open", MassAndWeightLesson, 3, "PgDn S", "es",
       1, 60, 638, 140},
      {"mass and weight at Jupiter, 100 kg, Spanish, V", MassAndWeightLesson, 3,
       "PgDn S Right Right Down Right Right Right Right Right Right Right Right Right Right Enter "
       "V",
       "es", 1, 380, 638, 455},
      {"gravitation today, Spanish, the settings open", GravitationLesson, 4, "PgDn S", "es", 1,
       380, 638, 455},
      {"action and reaction today, Spanish, the settings open", ActionReactionLesson, 6, "PgDn S",
       "es", 150, 60, 638, 300},
  };
  for (const auto& c : cases) {
    std::vector<device::DrawnTextBox> boxes;
    const auto keep = [&] {
      for (const device::DrawnTextBox& box : device::DrawnTextBoxes())
        if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) boxes.push_back(box);
    };
    std::int16_t at = c.page;
    const HeadlessRun run = lesson_run::RunWithFrames(
        [&] {
          // A run its key script cut short on a finished picture leaves
          // that picture's extras (its clean copy under V and G).
          chapter_internal::ForgetExtras();
          UseLanguage(c.language);
          SetLessonChapter(1);
          while (at == c.page) c.lesson(at);
        },
        {.keyScript = c.keys}, [&](const device::Screen&) { keep(); });
    // The finished picture's, as the key script ran out on it.
    keep();
    SetLessonChapter(0);
    UseLanguage("");
    EXPECT_EQ(run.exitCode, 3) << c.picture << run.errors;
    bool looked = false;
    for (const device::DrawnTextBox& box : boxes) {
      const std::string where = std::string(c.picture) + ": the text at (" + std::to_string(box.x) +
                                ", " + std::to_string(box.y) + "), " + std::to_string(box.w) +
                                " x " + std::to_string(box.h);
      EXPECT_GE(box.x, 1) << where;
      EXPECT_LE(box.x + box.w, 639) << where;
      if (box.y < kFooterTop) {
        EXPECT_LE(box.y + box.h, kFooterTop) << where;
      }
      looked = looked || (box.x >= c.left && box.y >= c.top && box.x + box.w <= c.right + 1 &&
                          box.y <= c.bottom);
    }
    EXPECT_TRUE(looked) << c.picture << ": no text drawn where the case looks";
  }
}

}  // namespace
