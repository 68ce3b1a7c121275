// The lesson contract: how a text page ends and how a graphics page turns.
#include "chapter/lesson.h"

#include "chapter/picture_settings.h"
#include "chapter/prediction.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/picture_controls.h"
#include "device/progress.h"
#include "shell/text_page.h"

namespace {

// The chapter and lesson whose pages are shown; chapter 0 outside a chapter.
int lessonChapter = 0;
int lessonNumber = 0;
// R on a finished picture: the lesson is entered again and goes straight on
// to its picture, which plays from its first frame.
bool replayPicture = false;

// The picture's wait offers R besides the page keys.
constexpr device::KeyOffer kOfferFinishedPicture{.pgUp = true, .pgDn = true, .replay = true};

void ReportLessonPage(bool picture) {
  if (lessonChapter != 0) ReportProgress(LessonPageShown{lessonChapter, lessonNumber, picture});
}

NavKey ReadPageTurnKey() {
  for (;;) {
    const KeyEvent key = ReadKeyEvent(kOfferPageTurn);
    if (key.nav == navPgUp || key.nav == navPgDn) return key.nav;
  }
}

// A finished picture's wait: PgUp or PgDn, or R to see it again (navNone);
// S, V and G open its settings and show its vectors and graph, and Enter in
// the settings plays it again with their values (navNone).
NavKey ReadPictureKey() {
  for (;;) {
    const bool replay = device::PictureControlsEnabled();
    const KeyEvent key = ReadKeyEvent(replay ? kOfferFinishedPicture : kOfferPageTurn);
    if (key.nav == navPgUp || key.nav == navPgDn) return key.nav;
    if (replay && (key.ch == kReplayKeyUpper || key.ch == kReplayKeyLower)) return navNone;
    bool replayWithSettings = false;
    if (replay &&
        chapter_internal::ServePictureExtrasKey(key.ch, lessonChapter, lessonNumber,
                                                replayWithSettings) &&
        replayWithSettings)
      return navNone;
  }
}

// The lesson was entered again for its picture's replay: the text page it
// drew is not shown, nor waited on, nor reported.
bool ReplayingPicture() {
  if (!replayPicture) return false;
  replayPicture = false;
  return true;
}

// The lesson goes on to its picture, which moves under the picture controls;
// a prediction comes first when they are on (not for a replay).
bool GoOnToPicture(bool replay = false) {
  if (!replay) {
    if (lessonChapter != 0) {
      AskPrediction(lessonChapter, lessonNumber);
    } else {
      ForgetPrediction();
    }
  }
  BeginMovingPicture();
  return true;
}

}  // namespace

void SetLessonChapter(int chapter) {
  lessonChapter = chapter;
  replayPicture = false;
  chapter_internal::ForgetExtras();
}

bool EndTextPage(TextPageEnd kind, CpStr prompt, std::int16_t& page) {
  if (kind != tpeFooterTurn && ReplayingPicture()) return GoOnToPicture(true);
  lessonNumber = page;
  ReportLessonPage(false);
  switch (kind) {
    case tpeAnyKeyPrompt:
      // On the outer box's bottom border, in the page's own colours.
      Window(24, 24, 80, 25);
      GotoXY(1, 1);
      Write(prompt);
      ReadKeyEvent();
      return GoOnToPicture();
    case tpeFooterAnyKey:
      DrawPageFooter();
      ReadKeyEvent();
      return GoOnToPicture();
    case tpeFooterPageKey:
      DrawPageFooter();
      ReadPageTurnKey();
      return GoOnToPicture();
    case tpeFooterTurn:
      WaitPageKey(page);
      return false;
  }
  return false;
}

NavKey AwaitPageTurn() {
  EndMovingPicture();
  ReadFinishedPicture();
  ShowPredictionResult();
  ReportLessonPage(true);
  chapter_internal::ShowOverlays();
  chapter_internal::AnnounceOutcome();
  const NavKey key = ReadPictureKey();
  if (key == navNone) {
    replayPicture = true;
    chapter_internal::KeepExtrasForReplay();
    if (SettingsChanged() && lessonChapter != 0) {
      const std::string settings = chapter_internal::SettingsSummary();
      ReportProgress(PictureReplayed{lessonChapter, lessonNumber, settings});
    }
  } else {
    chapter_internal::ForgetExtras();
    ForgetPrediction();
  }
  return key;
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
