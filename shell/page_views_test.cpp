// The text view of the two kinds of page every section builds on: a framed
// text page with its footer, and the lesson page frame with its captions.
#include <gtest/gtest.h>

#include <string>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/text_view.h"
#include "shell/data_path.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/text_page.h"
#include "tests/support/headless_run.h"

namespace {

TEST(PageViews, ATextPageReadsWithoutItsFramesOrTrailingBlanks) {
  std::string view;
  const HeadlessRun run = RunHeadless(
      [&] {
        SetTextColors(Yellow, Blue);
        Window(1, 1, 80, 25);
        ClrScr();
        DrawTextBox(2, 1, 80, 24);
        DrawTextBox(10, 3, 71, 8);
        Window(1, 1, 80, 25);
        // The title overwrites part of the outer box's top edge, so row 1 mixes frame characters
        // with text.
        GotoXY(30, 1);
        Write("Mass and Weight"_cp);
        Window(12, 4, 80, 24);
        // The three blanks at the end must not reach the view.
        WriteLn("The weight of a body is W = m*g.   "_cp);
        WriteLn();
        WriteLn("On the Moon g is about 1.6 m/s²."_cp);
        // Lands on row 24, over the bottom edge of the outer box.
        DrawPageFooter();
        view = device::TextView();
        ReadKeyEvent(kOfferPageTurn);
      },
      {"PgDn"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The indents keep the screen columns: text at column 30 has 29 blanks before it, and text at
  // column 12 has 11. Rows with nothing but frame characters or blanks are left out, including the
  // empty line between the two sentences.
  EXPECT_EQ(view, std::string(29, ' ') + "Mass and Weight\n" + std::string(11, ' ') +
                      "The weight of a body is W = m*g.\n" + std::string(11, ' ') +
                      "On the Moon g is about 1.6 m/s².\n" + std::string(11, ' ') +
                      "Use PgUp key go to last page; use PgDn key go to next page");
}

TEST(PageViews, ALessonPageReadsItsTextsInScreenOrderThenItsDescription) {
  std::string view;
  const HeadlessRun run = RunHeadless(
      [&] {
        // Must come first, because OpenGraphics looks for the driver in DataPath.
        InitDataPath();
        OpenGraphics();
        OpenLessonPage("Mass and Weight"_cp);
        SetTextStyle(TriplexFont, HorizDir, 2);
        OutTextXY(100, 50, "On the Earth"_cp);
        // At the same height as the caption before it, so the two are read from left to right; the
        // final blank is dropped.
        OutTextXY(400, 50, "On the Moon "_cp);
        // Drawn three times in one place, as an animation would redraw it, yet expected only once
        // in the view.
        for (int step = 0; step < 3; ++step) OutTextXY(200, 300, "W = m*g"_cp);
        DescribePicture(u8"The same box is weighed on the Earth and on the Moon.");
        view = device::TextView();
        ReadKeyEvent(kOfferPageTurn);
        CloseGraph();
      },
      {"PgDn"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The footer is drawn first but read last, after the captions above it.
  EXPECT_EQ(view,
            "Mass and Weight\n"
            "On the Earth\n"
            "On the Moon\n"
            "W = m*g\n"
            "Use PgUp key go to last page; use PgDn key go to next page\n"
            "The same box is weighed on the Earth and on the Moon.");
  // The runner logs the same view right after the wait line.
  bool logged = false;
  // Stops one entry early, because the body looks at the entry after the wait line.
  for (std::size_t i = 0; i + 1 < run.log.size(); ++i) {
    if (run.log[i].find(R"("ev":"wait","n":1,"mode":"graphics","keys":"PgUp PgDn")") ==
        std::string::npos)
      continue;
    // In this raw string \n is a backslash and an n, the way the log escapes a line break inside a
    // text.
    logged = run.log[i + 1].find(R"("ev":"view","wait":1,"text":"Mass and Weight\n)") !=
             std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
