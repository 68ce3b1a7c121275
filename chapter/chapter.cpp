// A chapter's title page and its page loop.
#include "chapter/chapter.h"

#include <array>
#include <string>

#include "device/graph.h"
#include "device/messages.h"
#include "drawkit/captions.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/message.h"

namespace {

constexpr std::int16_t kFirstPage = 1;
constexpr std::int16_t kLastPage = 6;

// Light green, the heading in red gothic letters, the introduction in red
// triplex, the prompt in blue; any key goes on.
void ShowTitlePage(const ChapterInfo& chapter) {
  OpenGraphics();
  SetBkColor(LightGreen);
  SetTextStyle(GothicFont, HorizDir, 10);
  SetColor(Red);
  const std::string context = "chapter " + std::to_string(chapter.number) + " title page/";
  const ShownText heading = Message(context + "heading", chapter.heading);
  // A translated heading too wide for the page takes smaller letters.
  for (int size = 9; heading.IsTranslated() && 40 + TextWidth(heading) > 636 && size >= 4; --size)
    SetTextStyle(GothicFont, HorizDir, size);
  if (40 + TextWidth(heading) > 636) device::NoteOverflow(context + "heading");
  OutTextXY(40, 40, heading);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(Red);
  std::array<Caption, 4> lines;
  for (std::size_t k = 0; k < lines.size(); ++k)
    lines[k] = {80, static_cast<int>(220 + 40 * k), chapter.intro[k]};
  DrawCaptionBlock(context + "introduction", lines, CaptionAlign::Left);
  SetTextStyle(TriplexFont, HorizDir, 2);
  SetColor(Blue);
  const ShownText prompt = Message(context + "prompt", chapter.prompt);
  if (prompt.IsTranslated() && 160 + TextWidth(prompt) > 636)
    device::NoteOverflow(context + "prompt");
  OutTextXY(160, 440, prompt);
  ReadKeyEvent();
  CloseGraph();
}

}  // namespace

void RunChapter(const ChapterInfo& chapter) {
  ShowTitlePage(chapter);
  // The lessons' pages count as this chapter's until it ends, or the program
  // ends inside it.
  SetLessonChapter(chapter.number);
  struct LeaveChapter {
    ~LeaveChapter() { SetLessonChapter(0); }
  } leave;
  std::int16_t page = kFirstPage;
  while (page >= kFirstPage && page <= kLastPage) chapter.lessons[page - 1](page);
}
