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

// The number the heading ends with ("Chapter 2": 2), 0 when it ends otherwise.
int ChapterNumber(const ChapterInfo& chapter) {
  const std::string_view heading = chapter.heading.bytes();
  std::size_t start = heading.size();
  while (start > 0 && heading[start - 1] >= '0' && heading[start - 1] <= '9') --start;
  int number = 0;
  for (std::size_t i = start; i < heading.size() && number < 1000; ++i)
    number = number * 10 + (heading[i] - '0');
  return number;
}

}  // namespace

void RunChapter(const ChapterInfo& chapter) {
  ShowTitlePage(chapter);
  // The lessons' pages count as this chapter's until it ends, or the program
  // ends inside it.
  SetLessonChapter(ChapterNumber(chapter));
  struct LeaveChapter {
    ~LeaveChapter() { SetLessonChapter(0); }
  } leave;
  std::int16_t page = kFirstPage;
  while (page >= kFirstPage && page <= kLastPage) chapter.lessons[page - 1](page);
}
