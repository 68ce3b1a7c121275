// Chapter 2: rotation motion and rigid body.
#pragma once

#include "chapter/chapter.h"

extern const ChapterInfo kChapter2;
