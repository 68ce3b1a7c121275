// The program's run: every device piece back to its state at power-on, the
// program's body, and its end, however it came.
#include <functional>

#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/picture_controls.h"
#include "device/progress.h"
#include "device/runtime_internal.h"

namespace device {

int RunProgram(const std::function<void()>& body) {
  Host& host = TheHost();
  ResetConsole();
  ResetKeyboard();
  ResetProgress();
  ResetPictureControls();
  gfx::ResetGraphics();
  ResetRuntime();
  host.SetTone(0);
  int code = 0;
  try {
    body();
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
  host.SetTone(0);
  host.Report({DeviceEvent::Kind::Exit, code, TheScreen().mode, {}});
  return code;
}

}  // namespace device
