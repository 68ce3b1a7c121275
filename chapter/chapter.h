// A chapter: its title page and the page loop over its six lessons.
#pragma once

#include <array>

#include "chapter/lesson.h"

struct ChapterInfo {
  int number;  // as the progress reports name the chapter
  CpStr heading;
  std::array<CpStr, 4> intro;
  CpStr prompt;
  std::array<LessonProc, 6> lessons;
};

// Shows the chapter's title page, then runs its lessons from page 1 until the
// page number leaves 1 to 6.
void RunChapter(const ChapterInfo& chapter);
