// Placeholder until the lesson is written: shows nothing and turns the page.
#include "chapter1/lessons.h"

void ActionReactionLesson(std::int16_t& page) { ++page; }
