/*
 * Checks option parsing, the recognition of software rasterisers by name and the decision to try
 * acceleration. All inputs are literals, so no display or OpenGL driver is needed;
 * EnvironmentFacts is not called.
 */
#include "hosts/window/renderer_choice.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(RendererChoice, OptionValues) {
  EXPECT_EQ(ParseRendererOption("software"), RendererOption::Software);
  EXPECT_EQ(ParseRendererOption("accelerated"), RendererOption::Accelerated);
  EXPECT_EQ(ParseRendererOption("auto"), RendererOption::Automatic);
  EXPECT_EQ(ParseRendererOption("gpu"), std::nullopt);
  EXPECT_EQ(ParseRendererOption(""), std::nullopt);
}

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererString) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // Mixed case and added version text exercise the lowering and the substring search. One hardware
  // string contains "LLVM", so a search for that alone would wrongly match.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Microsoft Basic Render Driver", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST(RendererChoice, AcceleratedIsTriedOnlyWithDirectRendering) {
  // The braces give directRendering first, then softwareForced; the last case shows that forcing
  // software outweighs direct rendering.
  EXPECT_TRUE(WorthTryingAccelerated({true, false}));
  EXPECT_FALSE(WorthTryingAccelerated({false, false}));  // Xvfb, a VM without 3D
  EXPECT_FALSE(WorthTryingAccelerated({true, true}));    // LIBGL_ALWAYS_SOFTWARE=1
}

}  // namespace
}  // namespace window
