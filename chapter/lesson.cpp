// The lesson contract: how a text page ends and how a graphics page turns.
#include "chapter/lesson.h"

#include "device/crt.h"
#include "device/graph.h"
#include "device/progress.h"
#include "shell/text_page.h"

namespace {

// The chapter and lesson whose pages are shown; chapter 0 outside a chapter.
int lessonChapter = 0;
int lessonNumber = 0;

void ReportLessonPage(bool picture) {
  if (lessonChapter != 0) ReportProgress(LessonPageShown{lessonChapter, lessonNumber, picture});
}

NavKey ReadPageTurnKey() {
  for (;;) {
    const KeyEvent key = ReadKeyEvent(kOfferPageTurn);
    if (key.nav == navPgUp || key.nav == navPgDn) return key.nav;
  }
}

}  // namespace

void SetLessonChapter(int chapter) { lessonChapter = chapter; }

bool EndTextPage(TextPageEnd kind, CpStr prompt, std::int16_t& page) {
  lessonNumber = page;
  ReportLessonPage(false);
  switch (kind) {
    case tpeAnyKeyPrompt:
      // On the outer box's bottom border, in the page's own colours.
      Window(24, 24, 80, 25);
      GotoXY(1, 1);
      Write(prompt);
      ReadKeyEvent();
      return true;
    case tpeFooterAnyKey:
      DrawPageFooter();
      ReadKeyEvent();
      return true;
    case tpeFooterPageKey:
      DrawPageFooter();
      ReadPageTurnKey();
      return true;
    case tpeFooterTurn:
      WaitPageKey(page);
      return false;
  }
  return false;
}

NavKey AwaitPageTurn() {
  ReportLessonPage(true);
  return ReadPageTurnKey();
}

void TurnPage(NavKey key, std::int16_t& page) {
  if (key == navPgUp) --page;
  if (key == navPgDn) ++page;
}

void DrawLessonTextPage(CpStr title, const LessonTextLayout& layout, std::span<const CpStr> lines) {
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  DrawTextBox(layout.boxX1, layout.boxY1, layout.boxX2, layout.boxY2);
  Window(1, 1, 80, 25);
  GotoXY(layout.titleColumn, 1);
  Write(title);
  Window(layout.textColumn, layout.textRow, 80, 24);
  for (CpStr line : lines) WriteLn(line);
}
