// Test support: draws on a fresh graphics screen of the headless host and
// measures what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "device/graph.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"

// Enters graphics mode (full-screen viewport, black background), runs `draw`
// and returns the screen as it left it.
inline std::unique_ptr<device::Screen> DrawOnFreshScreen(const std::function<void()>& draw) {
  auto shot = std::make_unique<device::Screen>();
  HeadlessRun run = RunHeadless(
      [&] {
        int driver = Detect;
        int mode = 0;
        InitGraph(driver, mode, ""_cp);
        EXPECT_EQ(GraphResult(), grOk);
        draw();
        *shot = device::TheScreen();
      },
      {});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return shot;
}

inline int PixelAt(const device::Screen& screen, int x, int y) {
  return screen.pixels[y * device::kScreenWidthPx + x];
}

// The smallest screen rectangle holding every pixel that is not colour 0.
struct PixelBox {
  int left = device::kScreenWidthPx, right = -1, top = device::kScreenHeightPx, bottom = -1;
  bool Empty() const { return right < left; }
};

inline PixelBox DrawnBox(const device::Screen& screen) {
  PixelBox box;
  for (int y = 0; y < device::kScreenHeightPx; ++y)
    for (int x = 0; x < device::kScreenWidthPx; ++x)
      if (PixelAt(screen, x, y) != 0) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}
