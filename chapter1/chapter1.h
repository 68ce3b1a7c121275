// Chapter 1: Newton's laws of motion.
#pragma once

#include "chapter/chapter.h"

extern const ChapterInfo kChapter1;
