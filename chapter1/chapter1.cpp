// Chapter 1: its title page texts and its six lessons.
#include "chapter1/chapter1.h"

#include "chapter1/lessons.h"

// The lessons stand in page order, since page n runs entry n - 1: ActionReactionLesson, the sixth,
// is page 6, and moving an entry renumbers pages.
const ChapterInfo kChapter1{
    1,
    "Chapter 1"_cp,
    {"In this part, we will study Newton's laws"_cp,
     "of motion. We also study concepts of weight"_cp,
     "and mass, universal gravitation, friction,"_cp, "action and reaction."_cp},
    "Press any key for page 1"_cp,
    {NewtonsLawsLesson, FirstLawExampleLesson, MassAndWeightLesson, GravitationLesson,
     FrictionLesson, ActionReactionLesson}};
