// Chapter 2: rotation motion and rigid body.
#pragma once

#include "chapter1/chapter.h"

extern const ChapterInfo kChapter2;
