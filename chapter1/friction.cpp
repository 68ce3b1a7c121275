// Placeholder until the lesson is written: shows nothing and turns the page.
#include "chapter1/lessons.h"

void FrictionLesson(std::int16_t& page) { ++page; }
