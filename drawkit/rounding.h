// Rounding of computed geometry to whole pixels.
#pragma once

#include <cmath>
#include <cstdint>

// v rounded to the nearest integer, halves away from zero.
inline std::int16_t RoundHalfAway(double v) { return static_cast<std::int16_t>(std::round(v)); }
