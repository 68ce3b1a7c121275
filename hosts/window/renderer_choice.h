// Which way the window host draws: through the GPU (SDL's accelerated renderer)
// or straight into the window's own pixels. A GPU scales the picture for free;
// without one, OpenGL is a software rasteriser (llvmpipe and its kin) that costs
// many times the direct way in time, memory and threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace window {

enum class RendererOption { Automatic, Software, Accelerated };

// The value of --renderer=VALUE: "software", "accelerated" or "auto".
std::optional<RendererOption> ParseRendererOption(std::string_view value);

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// What the display says about a GPU, found without loading any OpenGL driver.
struct DisplayFacts {
  bool directRendering = false;  // X11: DRI3, DRI2 or NVIDIA's GLX; Wayland: a render node
  bool softwareForced = false;   // LIBGL_ALWAYS_SOFTWARE or a software GALLIUM_DRIVER
};

// Whether the automatic choice tries the accelerated renderer at all (it is
// then kept only if it does not turn out to be a software rasteriser).
bool WorthTryingAccelerated(const DisplayFacts& facts);

// The facts of the environment's OpenGL settings (the display's own are
// filled in by the host).
DisplayFacts EnvironmentFacts();

}  // namespace window
