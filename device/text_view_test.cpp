/*
 * Checks the text view at two levels: the two builders on hand-made input, then TextView inside a
 * headless run that moves between text and graphics mode. The builder tests need no device, as
 * they fill a Screen or a list of texts themselves.
 */
#include "device/text_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "tests/support/headless_run.h"

namespace {

using device::GraphicsPageView;
using device::TextScreenView;

// Writes CP437 text into the screen's cells from a 1-based column and row.
void Put(device::Screen& s, int col, int row, CpStr text) {
  // Cells are 0-based and the arguments 1-based; the text must fit in its row, as nothing here
  // wraps it.
  for (std::size_t i = 0; i < text.size(); ++i)
    s.Cell(col - 1 + static_cast<int>(i), row - 1).ch = text[i];
}

TEST(TextScreenView, RowsWithoutFramesTrailingBlanksOrEmptyRows) {
  auto screen = std::make_unique<device::Screen>();
  device::Screen& s = *screen;
  Put(s, 2, 1, "╔════ Problem  3 ════╗"_cp);
  Put(s, 2, 2, "║ µ = 0.25, α = 30°  ║"_cp);
  Put(s, 2, 3, "║                    ║"_cp);
  Put(s, 2, 4, "╚═══╝ ┌─┐ │ ┼ ░▒▓█ ╝"_cp);
  Put(s, 5, 7, "a line at the foot"_cp);
  // The last column of the last row: its 79 leading blanks must survive, since only trailing ones
  // are dropped.
  Put(s, 80, 25, "x"_cp);
  // Frame characters leave blanks behind. The title starts at column 2 after five frame characters
  // and a blank, so 1 + 6 = 7 blanks come before "Problem". Row 3 holds only frames and blanks and
  // disappears.
  EXPECT_EQ(TextScreenView(s),
            "       Problem  3\n"
            "   µ = 0.25, α = 30°\n"
            "               ░▒▓█\n"
            "    a line at the foot\n" +
                std::string(79, ' ') + "x");
}

TEST(TextScreenView, ABlankScreenHasNoText) {
  auto screen = std::make_unique<device::Screen>();
  EXPECT_EQ(TextScreenView(*screen), "");
}

TEST(GraphicsPageView, EachTextOnceInDrawingOrderThenTheDescription) {
  const std::vector<CpString> drawn = {
      "Problems"_cp, "Problems 1-3: Second Law of Motions     "_cp,
      ""_cp,         "   "_cp,
      "µ = 0.25"_cp,
      "Problems"_cp,  // drawn again, in the background colour: once in the view
      "  F  "_cp,    "F"_cp,
  };
  EXPECT_EQ(GraphicsPageView(drawn, u8"A box slides down the plane."),
            "Problems\nProblems 1-3: Second Law of Motions\nµ = 0.25\nF\n"
            "A box slides down the plane.");
  // With no description the view ends at the last text, without a trailing line break.
  EXPECT_EQ(GraphicsPageView(drawn, u8""),
            "Problems\nProblems 1-3: Second Law of Motions\nµ = 0.25\nF");
  EXPECT_EQ(GraphicsPageView({}, u8"Only words."), "Only words.");
}

TEST(TextView, AGraphicsPageShowsWhatWasDrawnSinceGraphicsModeBegan) {
  std::vector<std::string> views;
  const HeadlessRun run = RunHeadless([&] {
    WriteLn("text screen"_cp);
    views.push_back(device::TextView());
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
    OutTextXY(10, 10, "Newton's laws"_cp);
    MoveTo(20, 40);
    OutText("Ω = 2 rad/s"_cp);
    // Erasing by drawing again in black is just another drawn text to the view: the repeat is
    // dropped and the first one stays.
    SetColor(Black);
    OutTextXY(10, 10, "Newton's laws"_cp);  // erased
    DescribePicture(u8"A wheel turns twice.");
    // Taken before CloseGraph, because TextView goes by the mode the screen is in when it is
    // called.
    views.push_back(device::TextView());
    CloseGraph();
    views.push_back(device::TextView());
    InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
    OutTextXY(10, 10, "second page"_cp);
    // The second page must show neither the first page's texts nor its description.
    views.push_back(device::TextView());
    CloseGraph();
  });
  // Stops here with the run's error text if the program ended early, as `views` would then be
  // short and the comparison would say little.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(views, (std::vector<std::string>{
                       "text screen",
                       "Newton's laws\nΩ = 2 rad/s\nA wheel turns twice.",
                       "",  // the text screen, cleared by leaving graphics mode
                       "second page",
                   }));
}

}  // namespace
