// The lesson contract: how a text page ends and how a graphics page turns.
#include "chapter/lesson.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chapter/picture_settings.h"
#include "chapter/prediction.h"
#include "device/crt.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/picture_controls.h"
#include "device/progress.h"
#include "device/text_layout.h"
#include "shell/message.h"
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
      Write(Message("text page/key prompt", prompt));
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

namespace {

// The context of a lesson's text page, its paragraphs and its title.
std::string PageContext(CpStr title, std::string_view place) {
  return cp437::ToUtf8(title.bytes()) + "/" + std::string(place);
}

// The room of a translated text page: its box may grow, inside the outer
// box, to 74 columns and 20 rows of text, so that every paragraph fits whole.
constexpr int kWidestText = 74;
constexpr int kTallestText = 20;
constexpr int kLowestBoxRow = 23;

struct TranslatedPage {
  LessonTextLayout layout;
  std::vector<std::string> rows;
};

// The paragraphs, each translated or in English, in rows of `width` cells,
// with the blank lines between them that the English has.
std::vector<std::string> PageRows(const std::vector<device::LaidParagraph>& paragraphs,
                                  const std::vector<std::string>& texts, int width, bool justify) {
  std::vector<std::string> rows;
  std::size_t lineAfter = 0;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0 && paragraphs[i].first > lineAfter) rows.emplace_back();
    const std::vector<std::string> wrapped =
        device::WrapText(texts[i], {width, paragraphs[i].indent, justify, paragraphs[i].hanging});
    rows.insert(rows.end(), wrapped.begin(), wrapped.end());
    lineAfter = paragraphs[i].first + paragraphs[i].count;
  }
  return rows;
}

// The page laid out in its own box when the rows fit there; else in a taller
// box (from the same top row while it fits above the outer box's last row),
// and wider (centred) when even the tallest is too short.
std::optional<TranslatedPage> LayOutTranslatedPage(CpStr title, const LessonTextLayout& english,
                                                   std::span<const CpStr> lines) {
  const std::vector<std::string> utf8 = Utf8Lines(lines);
  const std::vector<device::LaidParagraph> paragraphs = device::SplitParagraphs(utf8);
  const std::string context = PageContext(title, "text page");
  std::vector<std::string> texts;
  bool anyTranslated = false;
  for (const device::LaidParagraph& p : paragraphs) {
    std::optional<Utf8String> t = TranslatedMessage(context, p.message);
    anyTranslated = anyTranslated || t.has_value();
    texts.push_back(t ? t->bytes() : p.message);
  }
  if (!anyTranslated) return std::nullopt;
  const bool justify = device::LaidJustified(utf8);
  const int englishWidth = english.boxX2 - 1 - english.textColumn;
  const int englishRows = english.boxY2 - english.boxY1 - 1;
  TranslatedPage page{english, PageRows(paragraphs, texts, englishWidth, justify)};
  if (static_cast<int>(page.rows.size()) <= englishRows) return page;
  int width = englishWidth;
  while (static_cast<int>(page.rows.size()) > kTallestText && width < kWidestText) {
    width = std::min(kWidestText, width + 2);
    page.rows = PageRows(paragraphs, texts, width, justify);
  }
  const int rows = static_cast<int>(page.rows.size());
  LessonTextLayout& l = page.layout;
  if (width > englishWidth) {
    l.boxX1 = std::min(english.boxX1, (80 - (width + 2)) / 2 + 1);
    l.boxX2 = l.boxX1 + width + 2;
    l.textColumn = l.boxX1 + 1;
  }
  l.boxY2 = std::min(kLowestBoxRow, english.boxY1 + rows + 1);
  l.boxY1 = std::max(2, l.boxY2 - rows - 1);
  l.textRow = l.boxY1 + 1;
  return page;
}

}  // namespace

void DrawLessonTextPage(CpStr title, const LessonTextLayout& layout, std::span<const CpStr> lines) {
  if (std::optional<TranslatedPage> page = LayOutTranslatedPage(title, layout, lines)) {
    SetTextColors(Yellow, Blue);
    Window(1, 1, 80, 25);
    ClrScr();
    DrawTextBox(2, 1, 80, 24);
    const LessonTextLayout& l = page->layout;
    DrawTextBox(l.boxX1, l.boxY1, l.boxX2, l.boxY2);
    const ShownText shownTitle = Message(PageContext(title, "title"), title);
    Window(1, 1, 80, 25);
    GotoXY(std::max(3, 41 - shownTitle.Cells() / 2), 1);
    Write(shownTitle);
    Window(l.textColumn, l.textRow, 80, 24);
    for (const std::string& row : page->rows) {
      if (const std::optional<Utf8Str> text = Utf8Str::Validate(row)) WriteLn(*text);
    }
    return;
  }
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  DrawTextBox(layout.boxX1, layout.boxY1, layout.boxX2, layout.boxY2);
  Window(1, 1, 80, 25);
  GotoXY(layout.titleColumn, 1);
  const ShownText shownTitle = Message(PageContext(title, "title"), title);
  if (shownTitle.IsTranslated()) GotoXY(std::max(3, 41 - shownTitle.Cells() / 2), 1);
  Write(shownTitle);
  Window(layout.textColumn, layout.textRow, 80, 24);
  for (CpStr line : lines) WriteLn(line);
}
