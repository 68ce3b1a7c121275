#include "device/window/window_host.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(WindowHost, FallbackDriversAreNoDisplay) {
  EXPECT_TRUE(ShowsOnADisplay("x11", nullptr));
  EXPECT_TRUE(ShowsOnADisplay("wayland", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("offscreen", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("dummy", nullptr));
  EXPECT_FALSE(ShowsOnADisplay(nullptr, nullptr));
  // Asked for by name (for example to run the window host in a test), it counts.
  EXPECT_TRUE(ShowsOnADisplay("offscreen", "offscreen"));
}

}  // namespace
}  // namespace window
