/*
 * Places a 4:3 picture in a window and fills that place from a smaller or larger source. Both
 * public scalers run the same Scale template and differ only in how they fetch a pixel. Scale
 * doesn't clip, so the rectangle must lie inside the target; one from FitPicture does when the
 * target has the window's size.
 */
#include "device/window/picture_fit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/host/screen.h"

namespace window {

namespace {

constexpr int kWidth = device::kScreenWidthPx;
constexpr int kHeight = device::kScreenHeightPx;

// One pass over the target: each row that starts a new source row is built
// pixel by pixel, each row that repeats one is a copy of the row above.
template <typename Fetch>
void Scale(Fetch fetch, int sourceRows, std::uint32_t* target, int pitchPx, PictureRect rect) {
  if (rect.w <= 0 || rect.h <= 0 || sourceRows <= 0) return;
  const int factor = rect.w / kWidth;
  // Other widths need a column table: at 960 the factor is 1 but 640 is not 960, and columns 0 to
  // 3 read source pixels 0, 0, 1, 2.
  const bool whole = factor >= 1 && rect.w == factor * kWidth;
  std::vector<int> columns;
  if (!whole) {
    columns.resize(rect.w);
    for (int x = 0; x < rect.w; ++x)
      columns[x] = static_cast<int>(static_cast<long long>(x) * kWidth / rect.w);
  }
  // Matches no source row, so the first row is built and the copy below never reads above the
  // rectangle.
  int previous = -1;
  for (int y = 0; y < rect.h; ++y) {
    const int sourceRow = static_cast<int>(static_cast<long long>(y) * sourceRows / rect.h);
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(rect.y + y) * pitchPx + rect.x;
    if (sourceRow == previous) {
      std::memcpy(row, row - pitchPx, static_cast<std::size_t>(rect.w) * 4);
      continue;
    }
    previous = sourceRow;
    const std::size_t base = static_cast<std::size_t>(sourceRow) * kWidth;
    if (!whole) {
      for (int x = 0; x < rect.w; ++x) row[x] = fetch(base + columns[x]);
    } else if (factor == 1) {
      for (int x = 0; x < kWidth; ++x) row[x] = fetch(base + x);
    } else {
      std::uint32_t* out = row;
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t c = fetch(base + x);
        for (int k = 0; k < factor; ++k) *out++ = c;
      }
    }
  }
}

}  // namespace

PictureRect FitPicture(int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {};
  // The largest 4:3 picture the window holds.
  int w, h;
  // Cross-multiplied to compare the shapes without rounding.
  if (windowW * 3 >= windowH * 4) {
    h = windowH;
    w = h * 4 / 3;
  } else {
    w = windowW;
    h = w * 3 / 4;
  }
  const int factor = std::min(windowW / kWidth, windowH / kHeight);
  // In 1920 x 1080, w is 1440 and the factor 2: 1280 * 5 = 6400 reaches 1440 * 4 = 5760, so 2x is
  // taken.
  if (factor >= 1 && factor * kWidth * 5 >= w * kWholeFactorFifths) {
    w = factor * kWidth;
    h = factor * kHeight;
  }
  // A window one pixel wide rounds to a height of 0.
  if (w <= 0 || h <= 0) return {};
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

void ScaleIndexed(const std::uint8_t* source, int sourceRows,
                  const std::array<std::uint32_t, 16>& colours, std::uint32_t* target, int pitchPx,
                  PictureRect rect) {
  Scale([&](std::size_t i) { return colours[source[i] & 15]; }, sourceRows, target, pitchPx, rect);
}

void ScaleArgb(const std::uint32_t* source, int sourceRows, std::uint32_t* target, int pitchPx,
               PictureRect rect) {
  Scale([&](std::size_t i) { return source[i]; }, sourceRows, target, pitchPx, rect);
}

void FillBorders(std::uint32_t* target, int pitchPx, int width, int height, PictureRect rect,
                 std::uint32_t colour) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitchPx;
    if (y < rect.y || y >= rect.y + rect.h || rect.w <= 0) {
      std::fill(row, row + width, colour);
      continue;
    }
    // Clamped so that a rectangle reaching past the buffer's sides can't push a fill outside its
    // row.
    std::fill(row, row + std::clamp(rect.x, 0, width), colour);
    std::fill(row + std::clamp(rect.x + rect.w, 0, width), row + width, colour);
  }
}

}  // namespace window
