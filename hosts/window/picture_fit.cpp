/*
 * Places the picture in the window and copies source pixels into it by one rule: target position
 * times source size, divided by target size, rounded down. FitPicture picks the rectangle, and
 * both public scalers run the same template with a different fetch. ChangedArea can narrow a
 * redraw to what differs; since the template inverts the same rule to find its target span, a
 * partial redraw writes the same pixels as a full one.
 */
#include "hosts/window/picture_fit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/host/screen.h"

namespace window {

namespace {

constexpr int kWidth = device::kScreenWidthPx;
constexpr int kHeight = device::kScreenHeightPx;

// The target columns [from, to) of `rect` whose source column lies in
// [sourceFrom, sourceTo) of `sourceCount` (target x takes source x * count / size).
void TargetSpan(int sourceFrom, int sourceTo, int sourceCount, int size, int& from, int& to) {
  // The first target position that shows source position s, which is the division rounded up. With
  // 640 columns on 960, source column 3 starts at 4.5, so 5, and column 4 at 6: neighbouring spans
  // meet without gap or overlap.
  auto first = [&](int s) {
    return static_cast<int>((static_cast<long long>(s) * size + sourceCount - 1) / sourceCount);
  };
  from = first(sourceFrom);
  to = std::min(size, first(sourceTo));
}

// One pass over the target area: each row that starts a new source row is built
// pixel by pixel, each row that repeats one is a copy of the row above.
template <typename Fetch>
PictureRect Scale(Fetch fetch, int sourceRows, std::uint32_t* target, int pitchPx, PictureRect rect,
                  SourceArea area) {
  if (rect.w <= 0 || rect.h <= 0 || sourceRows <= 0 || area.Empty()) return {};
  int x0, x1, y0, y1;
  TargetSpan(area.x0, area.x1, kWidth, rect.w, x0, x1);
  TargetSpan(area.y0, area.y1, sourceRows, rect.h, y0, y1);
  // When the picture shrinks, a narrow area may own no target pixel: at half size, source column 1
  // gives the span from 1 to 1.
  if (x0 >= x1 || y0 >= y1) return {};
  const int factor = rect.w / kWidth;
  // Only the width decides this. Rows go through the division below in either case, so 400 text
  // lines can fill 480 while columns are copied one to one.
  const bool whole = factor >= 1 && rect.w == factor * kWidth;
  std::vector<int> columns;
  if (!whole) {
    columns.resize(x1 - x0);
    for (int x = x0; x < x1; ++x)
      columns[x - x0] = static_cast<int>(static_cast<long long>(x) * kWidth / rect.w);
  }
  const std::size_t span = static_cast<std::size_t>(x1 - x0);
  // No source row is -1, so the first row is always built from the source and never copied from a
  // row outside this pass.
  int previous = -1;
  for (int y = y0; y < y1; ++y) {
    // With 400 rows on 480, targets 0 and 1 both give source row 0, and target 2 gives row 1.
    const int sourceRow = static_cast<int>(static_cast<long long>(y) * sourceRows / rect.h);
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(rect.y + y) * pitchPx + rect.x + x0;
    if (sourceRow == previous) {
      std::memcpy(row, row - pitchPx, span * 4);
      continue;
    }
    previous = sourceRow;
    const std::size_t base = static_cast<std::size_t>(sourceRow) * kWidth;
    if (!whole) {
      for (std::size_t i = 0; i < span; ++i) row[i] = fetch(base + columns[i]);
    } else if (factor == 1) {
      for (std::size_t i = 0; i < span; ++i) row[i] = fetch(base + x0 + i);
    } else {
      // x0 and x1 are multiples of the factor: whole source pixels.
      std::uint32_t* out = row;
      for (int sx = x0 / factor; sx < x1 / factor; ++sx) {
        const std::uint32_t c = fetch(base + sx);
        for (int k = 0; k < factor; ++k) *out++ = c;
      }
    }
  }
  return {rect.x + x0, rect.y + y0, x1 - x0, y1 - y0};
}

}  // namespace

PictureRect FitPicture(int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {};
  // The largest 4:3 picture the window holds.
  int w, h;
  if (windowW * 3 >= windowH * 4) {
    h = windowH;
    w = h * 4 / 3;
  } else {
    w = windowW;
    h = w * 3 / 4;
  }
  const int factor = std::min(windowW / kWidth, windowH / kHeight);
  // In 1920 x 1080 the largest picture is 1440 wide and the factor 2: 6400 >= 5760, so 1280 x 960
  // is taken. In 1000 x 700 it is 933 wide: 3200 < 3732, so the uneven scale stays.
  if (factor >= 1 && factor * kWidth * 5 >= w * kWholeFactorFifths) {
    w = factor * kWidth;
    h = factor * kHeight;
  }
  // A very thin window can round a side down to zero: 1 x 1 gives a height of 0.
  if (w <= 0 || h <= 0) return {};
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

PictureRect ScaleIndexed(const std::uint8_t* source, int sourceRows,
                         const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                         int pitchPx, PictureRect rect, SourceArea area) {
  // The negative mark stands for the whole source and is resolved here, where the row count is
  // known. An empty area has x1 at 0, so it stays empty and draws nothing.
  if (area.x1 < 0) area = {0, 0, kWidth, sourceRows};
  return Scale([&](std::size_t i) { return colours[source[i] & 15]; }, sourceRows, target, pitchPx,
               rect, area);
}

PictureRect ScalePixels(const std::uint32_t* source, int sourceRows, std::uint32_t* target,
                        int pitchPx, PictureRect rect, SourceArea area) {
  if (area.x1 < 0) area = {0, 0, kWidth, sourceRows};
  return Scale([&](std::size_t i) { return source[i]; }, sourceRows, target, pitchPx, rect, area);
}

SourceArea ChangedArea(const std::uint8_t* source, const std::uint8_t* before, int rows) {
  // Starts inside out, so the first differing row sets every edge through min and max, and
  // identical pictures leave it empty. Differences at column 10 of row 5 and column 200 of row 7
  // give columns 10 to 201, rows 5 to 8.
  SourceArea area{kWidth, rows, 0, 0};
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* a = source + static_cast<std::size_t>(y) * kWidth;
    const std::uint8_t* b = before + static_cast<std::size_t>(y) * kWidth;
    if (std::memcmp(a, b, kWidth) == 0) continue;
    // The two scans need no bounds check, because the comparison above has shown that the row
    // holds a differing byte.
    int first = 0, last = kWidth;
    while (a[first] == b[first]) ++first;
    while (a[last - 1] == b[last - 1]) --last;
    area.x0 = std::min(area.x0, first);
    area.x1 = std::max(area.x1, last);
    area.y0 = std::min(area.y0, y);
    area.y1 = y + 1;
  }
  if (area.Empty()) return {};
  return area;
}

void FillBorders(std::uint32_t* target, int pitchPx, int width, int height, PictureRect rect,
                 std::uint32_t colour) {
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitchPx;
    if (y < rect.y || y >= rect.y + rect.h || rect.w <= 0) {
      std::fill(row, row + width, colour);
      continue;
    }
    // Clamping keeps both fills inside the row when the rectangle reaches past the buffer's left
    // or right edge.
    std::fill(row, row + std::clamp(rect.x, 0, width), colour);
    std::fill(row + std::clamp(rect.x + rect.w, 0, width), row + width, colour);
  }
}

}  // namespace window
