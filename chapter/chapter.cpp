// A chapter's title page and its page loop.
#include "chapter/chapter.h"

#include "device/graph.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"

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
  OutTextXY(40, 40, chapter.heading);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(Red);
  int y = 220;
  for (CpStr line : chapter.intro) {
    OutTextXY(80, y, line);
    y += 40;
  }
  SetTextStyle(TriplexFont, HorizDir, 2);
  SetColor(Blue);
  OutTextXY(160, 440, chapter.prompt);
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
