// Bodies that fall in a picture: dropped from rest, they speed up as a real
// falling body does.
#pragma once

#include "drawkit/rounding.h"

// The rows a body falling from rest has dropped after `step` of the `steps`
// steps in which it falls `rows` rows: uniform acceleration, the drop growing
// with the square of the time.
inline int FallenRows(int step, int steps, int rows) {
  return RoundHalfAway(static_cast<double>(rows) * step * step / (steps * steps));
}
