// The program's run: every device piece back to its state at power-on, the
// program's body, and its end, however it came.
#include <functional>
#if KINETRA_HALT_BY_LONGJMP
#include <csetjmp>
#include <cstdlib>
#endif

#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/picture_controls.h"
#include "device/progress.h"
#include "device/runtime_internal.h"

namespace device {

#if KINETRA_HALT_BY_LONGJMP
namespace {

std::jmp_buf* programEnd = nullptr;  // the running program's RunProgram
int haltCode = 0;

}  // namespace

void JumpToProgramEnd(int code) {
  if (programEnd == nullptr) std::abort();  // a Halt outside any program's run
  haltCode = code;
  std::longjmp(*programEnd, 1);
}
#endif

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
#if KINETRA_HALT_BY_LONGJMP
  std::jmp_buf end;
  std::jmp_buf* const outer = programEnd;
  if (setjmp(end) == 0) {
    programEnd = &end;
    body();
  } else {
    code = haltCode;
  }
  programEnd = outer;
#else
  try {
    body();
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
#endif
  host.SetTone(0);
  host.Report({DeviceEvent::Kind::Exit, code, TheScreen().mode, {}});
  return code;
}

}  // namespace device
