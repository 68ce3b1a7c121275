// Placeholder until the chapter loop is written.
#include "chapter1/chapter.h"

#include "chapter1/lessons.h"

// The array is indexed by page number less one, so the order of the lessons is the order of the
// pages.
const ChapterInfo kChapter1{"Chapter 1"_cp,
                            {},
                            "Press any key for page 1"_cp,
                            {NewtonsLawsLesson, FirstLawExampleLesson, MassAndWeightLesson,
                             GravitationLesson, FrictionLesson, ActionReactionLesson}};

// A lesson moves page by one, or leaves it so that the same lesson runs again; page 0 or 7 ends
// the chapter.
void RunChapter(const ChapterInfo& chapter) {
  std::int16_t page = 1;
  while (page >= 1 && page <= 6) chapter.lessons[page - 1](page);
}
