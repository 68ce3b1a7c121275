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
  // The program's last screen, then the page's end message.
  web::ReportProgramEnd(code);
  device::InstallHost(nullptr);
  return code;
}
