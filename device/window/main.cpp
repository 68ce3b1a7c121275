// The desktop program: the tutorial in a window.
#include <cstdio>
#include <string>

#include "device/host/host.h"
#include "device/window/window_host.h"
#include "shell/app/program.h"

int main(int, char**) {
  int code;
  {
    window::WindowHost host;
    std::string error;
    if (!host.Open(error)) {
      std::fprintf(stderr, "kinetra: %s\n", error.c_str());
      return 1;
    }
    device::InstallHost(&host);
    code = device::RunProgram(KinetraProgram);
    // Uninstalled while the host still exists, so no pointer to it outlives the block, whose end
    // closes the window before the exit code is returned.
    device::InstallHost(nullptr);
  }
  return code;
}
