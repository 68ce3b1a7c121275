// The high-contrast palette, measured: every text cell of every text screen of
// a whole tour (the menu with each item highlighted, the introduction, every
// lesson's text page, every problem answered wrongly with each button of the
// bar highlighted, the number prompt, a right answer, the explanations) meets a
// contrast of 4.5:1 between the two colours its pixels show; the standard
// palette, measured the same way, does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "device/host/screen.h"
#include "program/program.h"
#include "tests/support/headless_run.h"

namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(device::Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(device::Rgb a, device::Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The right answer of problem n (1 = A), the third number of its file's first line.
int RightAnswer(int n) {
  std::ifstream file(std::string(KINETRA_DATA_DIR) + "/text2" + static_cast<char>('A' + n - 1) +
                     ".tex");
  int a = 0, b = 0, right = 0;
  file >> a >> b >> right;
  return right;
}

std::string TourKeys() {
  std::string keys = "Space Down Down Down Down Down";  // every menu item highlighted
  keys += " Enter PgDn PgDn PgDn";                      // the introduction
  for (int chapter = 1; chapter <= 2; ++chapter) {
    keys += " Down Enter Space";
    for (int page = chapter == 1 ? 11 : 12; page > 0; --page) keys += " PgDn";
  }
  keys += " Down Enter Space";  // problem 1
  auto answer = [&](int choice) {
    for (int i = 1; i < choice; ++i) keys += " Right";
    keys += " Enter";
  };
  // Problem 1 right (its screen after a right answer), then the number prompt.
  answer(RightAnswer(1));
  keys += " Home Enter Space";  // the menu keeps item 4: the overview, problem 1
  answer(RightAnswer(1) % 4 + 1);
  keys += " Left Enter 1 Enter";
  for (int n = 1; n <= 16; ++n) {
    answer(RightAnswer(n) % 4 + 1);                  // wrong
    keys += " Right Right Right Right Right Right";  // each button highlighted, back to Try Again
    keys += " Right Right Enter Space";              // Correct Answer: the explanation, then on
  }
  return keys + " Down Enter";  // past 16 the menu (item 4): Quit
}

struct Measured {
  int screens = 0;
  long cells = 0;
  double lowest = 100;
  std::string where;
};

Measured MeasureTour(bool highContrast) {
  device::UseHighContrastColours(highContrast);
  const HeadlessRun run = RunHeadless(KinetraProgram, {TourKeys()});
  device::UseHighContrastColours(false);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  Measured m;
  auto rgb =
      std::make_unique<std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>>();
  for (std::size_t w = 0; w < run.waits.size(); ++w) {
    const device::Screen& screen = run.waits[w];
    if (screen.mode != device::DisplayMode::Text) continue;
    device::UseHighContrastColours(highContrast);
    device::RenderRgb(screen, *rgb);
    device::UseHighContrastColours(false);
    ++m.screens;
    for (int row = 0; row < device::kTextRows; ++row) {
      for (int col = 0; col < device::kTextCols; ++col) {
        const device::TextGlyph ch = screen.Cell(col, row).ch;
        if (ch == ' ' || ch == 0 || ch == 255) continue;
        // The colours the cell's 8 x 16 pixels show: its glyph's and its background's.
        std::vector<device::Rgb> colours;
        for (int y = row * 16; y < row * 16 + 16; ++y) {
          for (int x = col * 8; x < col * 8 + 8; ++x) {
            const device::Rgb c = (*rgb)[y * device::kScreenWidthPx + x];
            if (std::none_of(colours.begin(), colours.end(),
                             [&](device::Rgb o) { return o.r == c.r && o.g == c.g && o.b == c.b; }))
              colours.push_back(c);
          }
        }
        if (colours.size() < 2) continue;
        ++m.cells;
        const double ratio = Contrast(colours[0], colours[1]);
        if (ratio < m.lowest) {
          m.lowest = ratio;
          m.where = "wait " + std::to_string(w + 1) + ", column " + std::to_string(col + 1) +
                    ", row " + std::to_string(row + 1);
        }
      }
    }
  }
  return m;
}

TEST(HighContrastPalette, EveryTextCellOfAWholeTourMeetsFourAndAHalfToOne) {
  const Measured high = MeasureTour(true);
  EXPECT_GT(high.screens, 100);
  EXPECT_GT(high.cells, 100000);
  EXPECT_GE(high.lowest, 4.5) << "at " << high.where;
  // The standard palette, measured the same way, has text below it (yellow on
  // cyan, black on red).
  const Measured standard = MeasureTour(false);
  EXPECT_EQ(standard.cells, high.cells);
  EXPECT_LT(standard.lowest, 3.0) << "at " << standard.where;
  std::printf(
      "high contrast: %ld text cells on %d screens, lowest %.2f:1 (%s); standard palette lowest "
      "%.2f:1 (%s)\n",
      high.cells, high.screens, high.lowest, high.where.c_str(), standard.lowest,
      standard.where.c_str());
}

TEST(HighContrastPalette, KeepsTheSixteenColoursApart) {
  const auto& colours = device::kHighContrastColours;
  for (int a = 0; a < 16; ++a) {
    for (int b = a + 1; b < 16; ++b) {
      const int distance =
          std::max({std::abs(colours[a].r - colours[b].r), std::abs(colours[a].g - colours[b].g),
                    std::abs(colours[a].b - colours[b].b)});
      EXPECT_GE(distance, 40) << "colours " << a << " and " << b;
    }
  }
  device::UseHighContrastColours(true);
  EXPECT_EQ(&device::ScreenColours(), &device::kHighContrastColours);
  device::UseHighContrastColours(false);
  EXPECT_EQ(&device::ScreenColours(), &device::kStandardColours);
}

}  // namespace
