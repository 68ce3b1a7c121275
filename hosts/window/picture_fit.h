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

// A part of the source picture: columns [x0, x1), rows [y0, y1).
struct SourceArea {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
// The whole source, whatever its height.
inline constexpr SourceArea kWholeSource{0, 0, -1, -1};

// Writes a 640-pixel-wide source of `sourceRows` rows, its pixels indices into
// `colours` (index & 15), into `rect` of a 32-bit pixel buffer `pitchPx` pixels
// wide: only the target pixels whose source lies in `area`, the borders left
// alone. Returns the target rectangle written (empty if none).
PictureRect ScaleIndexed(const std::uint8_t* source, int sourceRows,
                         const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                         int pitchPx, PictureRect rect, SourceArea area = kWholeSource);
// The same for a source of 32-bit pixels already in the target's form.
PictureRect ScalePixels(const std::uint32_t* source, int sourceRows, std::uint32_t* target,
                        int pitchPx, PictureRect rect, SourceArea area = kWholeSource);

// The smallest area that holds every pixel where two 640-pixel-wide pictures of
// `rows` rows differ (empty when they are the same).
SourceArea ChangedArea(const std::uint8_t* source, const std::uint8_t* before, int rows);

// Fills everything of a `width` x `height` buffer outside `rect` with `colour`.
void FillBorders(std::uint32_t* target, int pitchPx, int width, int height, PictureRect rect,
                 std::uint32_t colour);

}  // namespace window
