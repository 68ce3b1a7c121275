// Placeholder until the lesson is written: shows nothing and turns the page.
#include "chapter2/lessons.h"

void CircularMotionLesson(std::int16_t& page) { ++page; }
