#include "problems/problems.h"

#include "device/graph.h"
#include "device/messages.h"
#include "device/progress.h"
#include "drawkit/captions.h"
#include "problems/choosers.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/message.h"

namespace {

// The light-green page that names the four groups of problems.
void ShowProblemsOverview() {
  OpenGraphics();
  SetBkColor(LightGreen);
  SetTextStyle(GothicFont, HorizDir, 10);
  SetColor(Red);
  // Translators: the problems' overview page, its heading in large gothic
  // letters from x = 80: at most 556 pixels.
  const ShownText heading = Message("problems overview/heading", "Problems"_cp);
  for (int size = 9; heading.IsTranslated() && 80 + TextWidth(heading) > 636 && size >= 4; --size)
    SetTextStyle(GothicFont, HorizDir, size);
  OutTextXY(80, 40, heading);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(Red);
  // Translators: a group of problems on the overview page, in triplex from
  // x = 80: at most 556 pixels.
  DrawCaptionBlock("problems overview/group 1",
                   {{80, 220, "Problems 1-3: Second Law of Motion      "_cp}}, CaptionAlign::Left);
  DrawCaptionBlock("problems overview/group 2",
                   {{80, 260, "Problems 4-8: Gravitation and Friction  "_cp}}, CaptionAlign::Left);
  DrawCaptionBlock("problems overview/group 3",
                   {{80, 300, "Problems 9-13: Circular Motion          "_cp}}, CaptionAlign::Left);
  DrawCaptionBlock("problems overview/group 4",
                   {{80, 340, "Problems 14-16: Rigid Body Problem      "_cp}}, CaptionAlign::Left);
  SetTextStyle(TriplexFont, HorizDir, 2);
  SetColor(Blue);
  // Translators: the overview page's prompt, from x = 160: at most 476 pixels.
  OutTextXY(160, 440, Message("problems overview/prompt", "Press any key for problem 1"_cp));
  ReadKeyEvent();
  CloseGraph();
}

// How the set ended, by the number it ended with: Home and To Menu leave their
// own numbers; on from the last problem 17, back from the first 0.
ProblemSetExit ProblemSetExitOf(std::int16_t n) {
  if (n == kMenuProblem || n == kHomeProblem) return ProblemSetExit::Menu;
  if (n == ProblemCount + 1) return ProblemSetExit::PastEnd;
  if (n == 0) return ProblemSetExit::BeforeStart;
  return ProblemSetExit::Number;
}

}  // namespace

void ShowProblems() {
  ShowProblemsOverview();
  std::int16_t n = 1;
  std::int16_t last = n;
  do {
    if (n >= 1 && n <= ProblemCount) {
      last = n;
      ShowProblem(n);
    }
  } while (n >= 1 && n <= ProblemCount);
  ReportProgress(ProblemSetLeft{last, ProblemSetExitOf(n)});
}
