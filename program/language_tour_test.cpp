// Every installed catalogue, toured: every screen a student can meet (each
// wrong answer of each problem with its feedback, each explanation, every
// lesson, every prediction answered rightly and wrongly with its result line)
// in each language the data directory holds; no translated block overflows
// the room its screen gives it. In the pseudo-locale, whose every message
// stands between brackets, no text screen shows a word outside them: a text
// that escapes the catalogue shows at once.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chapter/prediction.h"
#include "device/cp437.h"
#include "device/host/screen.h"
#include "device/messages.h"
#include "program/program.h"
#include "shell/language.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

int RightAnswer(const std::string& file) {
  std::ifstream in(std::string(KINETRA_DATA_DIR) + "/../" + file);
  int q = 0, e = 0, right = 0;
  in >> q >> e >> right;
  return right;
}

std::string Repeat(const std::string& key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += " " + key;
  return keys;
}

enum class Predicting { Off, Right, Wrong };

// The key script of tests/i18n/tour_keys.py: --every-answer, or
// --predict=right / --predict=wrong.
std::string TourKeys(Predicting predicting) {
  std::string keys = "Space Down Down Down Down Down Enter PgDn PgDn PgDn";
  for (int chapter = 1; chapter <= 2; ++chapter) {
    keys += " Down Enter Space";
    for (int lesson = 1; lesson <= 6; ++lesson) {
      keys += " PgDn";
      if (chapter == 1 && lesson == 1) continue;
      if (predicting != Predicting::Off) {
        const int k = RightAnswer("chapter/content/predict" + std::to_string(chapter) +
                                  std::to_string(lesson) + ".txt");
        const int choice = predicting == Predicting::Right ? k : k % 4 + 1;
        keys += Repeat("Right", choice - 1) + " Enter";
      }
      keys += " PgDn";
    }
  }
  keys += " Down Enter Space";
  const int k1 = RightAnswer("problems/content/text2A.txt");
  keys += Repeat("Right", k1 - 1) + " Enter Enter Home Enter Space";
  keys += Repeat("Right", k1 % 4) + " Enter Left Enter 1 Enter";
  for (int n = 0; n < 16; ++n) {
    const int k =
        RightAnswer(std::string("problems/content/text2") + static_cast<char>('A' + n) + ".txt");
    if (predicting == Predicting::Off) {
      for (int wrong = 1; wrong <= 4; ++wrong)
        if (wrong != k) keys += Repeat("Right", wrong - 1) + " Enter Enter";
      keys += Repeat("Right", k - 1) + " Enter Enter Space";
    } else {
      keys += Repeat("Right", k % 4) + " Enter" + Repeat("Right", 8) + " Enter Space";
    }
  }
  return keys + " Down Enter";
}

// The character a text cell shows.
char32_t CellCharacter(const device::TextCell& cell) {
  return device::CharacterOfTextGlyph(cell.ch);
}

bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F);
}

// The words of two or more letters a text screen shows outside brackets, in
// reading order (a message may run over several rows).
std::set<std::string> WordsOutsideBrackets(const device::Screen& screen) {
  std::set<std::string> words;
  int depth = 0;
  std::string word;
  int letters = 0;
  auto end = [&] {
    if (letters >= 2) words.insert(word);
    word.clear();
    letters = 0;
  };
  for (int row = 0; row < device::kTextRows; ++row) {
    for (int col = 0; col < device::kTextCols; ++col) {
      const char32_t c = CellCharacter(screen.Cell(col, row));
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
  }
  return words;
}

// The text of a log line's "text" field (the view of a wait), JSON unescaped.
std::string ViewText(const std::string& line) { return lesson_run::LogLineText(line); }

// The wait a view line is of.
int ViewWait(const std::string& line) {
  const std::size_t at = line.find("\"wait\":");
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 7);
}

// Words of three or more letters with a vowel the pseudo-locale would have
// accented: English that never went through the catalogue. The tutorial's
// name and the notation of formulas are no messages.
std::set<std::string> UnaccentedWords(const std::string& text) {
  static const std::set<std::string> kNotMessages = {"Kinetra", "arctan"};
  std::set<std::string> words;
  std::string word;
  bool plainVowel = false;
  int letters = 0;
  auto end = [&] {
    if (letters >= 3 && plainVowel && !kNotMessages.contains(word)) words.insert(word);
    word.clear();
    letters = 0;
    plainVowel = false;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = cp437::NextCharacter(text, i);
    if (IsLetter(c)) {
      cp437::AppendUtf8(word, c);
      ++letters;
      plainVowel =
          plainVowel || std::u32string_view(U"aeiouAEIOU").find(c) != std::u32string_view::npos;
    } else {
      end();
    }
  }
  end();
  return words;
}

struct Tour {
  std::string language;
  Predicting predicting;
};

void PrintTo(const Tour& tour, std::ostream* out) {
  *out << tour.language
       << (tour.predicting == Predicting::Off     ? ", every answer"
           : tour.predicting == Predicting::Right ? ", predictions right"
                                                  : ", predictions wrong");
}

class LanguageTour : public ::testing::TestWithParam<Tour> {};

TEST_P(LanguageTour, EveryBlockFitsAndThePseudoLocaleLeavesNoTextOutsideItsBrackets) {
  const Tour tour = GetParam();
  SetPredictionsOn(tour.predicting != Predicting::Off);
  device::ForgetOverflows();
  bool loaded = false;
  const HeadlessRun run = RunHeadless(
      [&] {
        loaded = UseLanguage(tour.language);
        KinetraProgram();
      },
      {TourKeys(tour.predicting)});
  const std::vector<std::string> overflows = device::Overflows();
  UseLanguage("");
  SetPredictionsOn(false);
  ASSERT_TRUE(loaded) << "no catalogue " << tour.language << " in the data directory";
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  for (const std::string& context : overflows)
    ADD_FAILURE() << tour.language << ": " << context << " does not fit its room";
  if (tour.language != "qps") return;
  int textScreens = 0;
  for (std::size_t w = 0; w < run.waits.size(); ++w) {
    const device::Screen& screen = run.waits[w];
    if (screen.mode != device::DisplayMode::Text) continue;
    ++textScreens;
    std::string escaped;
    for (const std::string& word : WordsOutsideBrackets(screen)) escaped += " " + word;
    if (escaped.empty()) continue;
    std::string text;
    for (int row = 0; row < device::kTextRows; ++row) {
      for (int col = 0; col < device::kTextCols; ++col)
        cp437::AppendUtf8(text, CellCharacter(screen.Cell(col, row)));
      text += '\n';
    }
    ADD_FAILURE() << "wait " << w + 1 << " shows outside the catalogue:" << escaped << "\n" << text;
  }
  EXPECT_GT(textScreens, 100);
  // The graphics pages: their drawn texts and their descriptions, as the
  // log's views give them.
  int pictures = 0;
  for (const std::string& line : run.log) {
    if (line.find("\"ev\":\"view\"") == std::string::npos) continue;
    const int wait = ViewWait(line);
    if (wait < 1 || wait > static_cast<int>(run.waits.size()) ||
        run.waits[static_cast<std::size_t>(wait - 1)].mode != device::DisplayMode::Graphics)
      continue;
    ++pictures;
    std::string escaped;
    for (const std::string& word : UnaccentedWords(ViewText(line))) escaped += " " + word;
    EXPECT_TRUE(escaped.empty()) << "wait " << wait << " draws outside the catalogue:" << escaped
                                 << "\n"
                                 << ViewText(line);
  }
  EXPECT_GT(pictures, 10);
}

std::vector<Tour> Tours() {
  std::vector<Tour> tours;
  // The languages installed in the source tree's data directory (the build
  // makes them from po/ and the POT).
  const std::filesystem::path locale = std::filesystem::path(KINETRA_DATA_DIR) / "locale";
  std::set<std::string> codes{"es", "qps"};
  std::error_code error;
  for (std::filesystem::directory_iterator it(locale, error), end; !error && it != end;
       it.increment(error))
    codes.insert(it->path().filename().string());
  for (const std::string& code : codes)
    for (Predicting p : {Predicting::Off, Predicting::Right, Predicting::Wrong})
      tours.push_back({code, p});
  return tours;
}

std::string TourName(const ::testing::TestParamInfo<Tour>& info) {
  std::string name = info.param.language;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const char* kinds[] = {"EveryAnswer", "PredictionsRight", "PredictionsWrong"};
  return name + "_" + kinds[static_cast<int>(info.param.predicting)];
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LanguageTour, ::testing::ValuesIn(Tours()), TourName);

}  // namespace
