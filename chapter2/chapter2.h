// Chapter 2: rotational motion and rigid body.
#pragma once

#include "chapter/chapter.h"

extern const ChapterInfo kChapter2;
