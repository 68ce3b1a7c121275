/*
 * Turns the renderer option, an OpenGL renderer string and two environment variables into the
 * facts for choosing how to draw. EnvironmentFacts reuses the name table of IsSoftwareRasteriser,
 * and WorthTryingAccelerated combines its result with what the display reports.
 */
#include "hosts/window/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace window {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// Matches exactly, case included; anything else, the empty string too, gives nullopt.
std::optional<RendererOption> ParseRendererOption(std::string_view value) {
  if (value == "software") return RendererOption::Software;
  if (value == "accelerated") return RendererOption::Accelerated;
  if (value == "auto") return RendererOption::Automatic;
  return std::nullopt;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  // Entries must be lower case, since they are searched for within the lowered name.
  constexpr std::array<std::string_view, 6> kSoftware = {"llvmpipe",    "softpipe",
                                                         "swrast",      "software rasterizer",
                                                         "swiftshader", "basic render driver"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

bool WorthTryingAccelerated(const DisplayFacts& facts) {
  return facts.directRendering && !facts.softwareForced;
}

DisplayFacts EnvironmentFacts() {
  DisplayFacts facts;
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  // Any non-empty value but "0" counts as forced, even "false".
  facts.softwareForced = (always && *always && std::string_view(always) != "0") ||
                         (gallium && IsSoftwareRasteriser(gallium));
  return facts;
}

}  // namespace window
