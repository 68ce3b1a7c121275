// Where the 640 x 480 picture goes in a window of any size, and the scaler that
// writes it there: whole-number factors where they fill the window well,
// otherwise the largest 4:3 picture that fits, every pixel a copy of its
// nearest source pixel (no smoothing). The text screen's 400 lines fill the same
// 4:3 frame, as on a VGA monitor.
#pragma once

#include <array>
#include <cstdint>

namespace window {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// A whole-number factor is taken when its picture is at least this many fifths of the
// largest 4:3 picture the window holds (2x in 1920 x 1080, 4x in 3840 x 2160,
// but not 1x in 1000 x 700).
inline constexpr int kWholeFactorFifths = 4;

// The picture's place in a window of `windowW` x `windowH` pixels, centred.
PictureRect FitPicture(int windowW, int windowH);

// Writes a 640-pixel-wide source of `sourceRows` rows into `rect` of a 32-bit
// pixel buffer `pitchPx` pixels wide (the borders are left alone). Indexed
// pixels go through `colours` (index & 15); ARGB rows are copied as they are.
void ScaleIndexed(const std::uint8_t* source, int sourceRows,
                  const std::array<std::uint32_t, 16>& colours, std::uint32_t* target, int pitchPx,
                  PictureRect rect);
void ScaleArgb(const std::uint32_t* source, int sourceRows, std::uint32_t* target, int pitchPx,
               PictureRect rect);

// Fills everything of a `width` x `height` buffer outside `rect` with `colour`.
void FillBorders(std::uint32_t* target, int pitchPx, int width, int height, PictureRect rect,
                 std::uint32_t colour);

}  // namespace window
