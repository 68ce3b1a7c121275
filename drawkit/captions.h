// Captions of a lesson picture: lines of text placed at their points, written
// in the current colour, text style and justification (on lesson pages each is
// centred on its x, blanks included).
#pragma once

#include <span>

#include "device/cp437.h"

struct Caption {
  int x = 0;
  int y = 0;
  CpStr text;
};

void DrawCaptions(std::span<const Caption> captions);
