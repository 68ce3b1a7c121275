// Entering graphics mode, and the whole graphics device back to its state at
// the program's start: the driver and fonts the text loads (graph_text.cpp)
// and the state and screen the primitives keep (graph.cpp).
#include <cstdio>
#include <string>

#include "device/describe.h"
#include "device/graph_internal.h"
#include "device/host/screen.h"
#include "device/runtime_internal.h"
#include "device/textfile.h"

namespace device::gfx {

void ResetGraphics() {
  State() = GraphState{};
  ResetFontReports();
  Screen& screen = TheScreen();
  screen.mode = DisplayMode::Text;
  ResetScreenForGraphics();
  ResetText();
  MarkScreenChanged();
}

}  // namespace device::gfx

using device::DeviceEvent;
using device::DisplayMode;
using device::TheScreen;

void InitGraph(int& driver, int& mode, CpStr path) {
  device::gfx::GraphState& state = device::gfx::State();
  const std::string prefix(path.bytes());
  int result = grOk;
  switch (device::gfx::LoadDriver(prefix)) {
    case device::gfx::DriverLoad::Loaded:
      break;
    case device::gfx::DriverLoad::Missing:
      result = grFileNotFound;
      break;
    case device::gfx::DriverLoad::PermissionDenied:
      result = grIOerror;
      // The screen names the file; standard error says where it is.
      std::fprintf(stderr, "%s\n",
                   PermissionDeniedText(device::gfx::JoinPath(prefix, kDriverFileName)).c_str());
      std::fflush(stderr);
      break;
    case device::gfx::DriverLoad::Damaged:
      result = grInvalidDriver;
      break;
  }
  if (result != grOk) {
    state.result = result;
    driver = result;
    device::gfx::ReportEvent(DeviceEvent::Kind::InitGraph, result);
    return;
  }
  driver = 9;  // VGA
  mode = 2;    // 640 x 480, 16 colours
  state = device::gfx::GraphState{};
  state.active = true;
  device::Screen& screen = TheScreen();
  screen.mode = DisplayMode::Graphics;
  device::gfx::ResetScreenForGraphics();
  device::gfx::ResetText();
  device::gfx::LoadStrokedFonts(prefix);
  device::ClearPageWords();
  device::gfx::MarkScreenChanged();
  // The page's first picture is drawn in its first delay's time, as every
  // later one is in the delay after it: a stall while drawing it (the thread
  // waiting for a core on a busy machine) does not lengthen the page.
  device::StartDelayClockNow();
  device::gfx::ReportEvent(DeviceEvent::Kind::InitGraph, grOk);
}
