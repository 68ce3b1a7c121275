// The browser program: the tutorial in a web page. The data directory is
// packaged with the program at /data, where the program starts.
#include <filesystem>

#include "device/host/host.h"
#include "device/web/web_host.h"
#include "shell/app/program.h"

int main() {
  std::error_code error;
  std::filesystem::current_path("/data", error);
  web::WebHost host;
  device::InstallHost(&host);
  const int code = device::RunProgram(KinetraProgram);
  host.PresentLastFrame();
  device::InstallHost(nullptr);
  web::ReportProgramEnd(code);
  return code;
}
