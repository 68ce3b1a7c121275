// The lesson contract: how a text page ends and how a graphics page turns.
#include "chapter/lesson.h"

#include "device/crt.h"
#include "device/graph.h"
#include "shell/text_page.h"

bool EndTextPage(TextPageEnd kind, CpStr prompt, std::int16_t& page) {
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
      AwaitPageTurn();
      return true;
    case tpeFooterTurn:
      WaitPageKey(page);
      return false;
  }
  return false;
}

NavKey AwaitPageTurn() {
  for (;;) {
    const KeyEvent key = ReadKeyEvent(kOfferPageTurn);
    if (key.nav == navPgUp || key.nav == navPgDn) return key.nav;
  }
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
