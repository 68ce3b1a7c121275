// The browser program: the tutorial in a web page. The data directory is
// packaged with the program at /data, where the program starts.
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "chapter/prediction.h"
#include "device/host/host.h"
#include "hosts/web/web_host.h"
#include "program/program.h"
#include "shell/language.h"

int main(int argc, char** argv) {
  // (chdir, not std::filesystem: its error reporting alone is 10 KB of wasm.)
  if (::chdir("/data") != 0) return 1;
  // The page gives --lang CODE (web/language.js), having put the language's
  // catalogue in the data directory.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--lang") {
      const std::string code = argv[i + 1];
      StartInLanguage(&code);
    }
  // On the heap: the host keeps two whole frames, more than a wasm stack holds.
  const auto host = std::make_unique<web::WebHost>();
  device::InstallHost(host.get());
  SetPredictionsOn(web::PagePredictions());
  const int code = device::RunProgram(KinetraProgram);
  // The program's last screen, then the page's end message.
  web::ReportProgramEnd(code);
  device::InstallHost(nullptr);
  return code;
}
