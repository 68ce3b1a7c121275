// The desktop program: the tutorial in a window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "chapter/prediction.h"
#include "device/end_signals.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"
#include "hosts/window/ending.h"
#include "hosts/window/window_host.h"
#include "kinetra_version.h"
#include "program/program.h"

namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kRendererOption = "--renderer=";

constexpr const char* kHelp =
    "Usage: kinetra [--fullscreen] [--data DIR] [--high-contrast] [--predict]\n"
    "               [--renderer=software|accelerated]\n"
    "A self-paced tutorial on classical mechanics: Newton's laws, rotation and\n"
    "rigid bodies, with animated examples and sixteen problems.\n"
    "\n"
    "Options:\n"
    "  --data DIR    read the tutorial's files from DIR\n"
    "  --fullscreen  start full screen (F11 or Alt+Enter switches back)\n"
    "  --high-contrast\n"
    "                show the screens in the high-contrast palette, in which every\n"
    "                text meets a contrast of 4.5:1 with its background\n"
    "  --renderer=software|accelerated\n"
    "                draw straight into the window, or through the GPU; by default\n"
    "                the GPU where the display has one (OpenGL that renders on the\n"
    "                CPU counts as none); the choice is logged at start-up\n"
    "  --predict     ask a prediction before each lesson's moving picture (P on the\n"
    "                main menu switches it on and off)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Data directory: the graphics driver VGA16.DRV, the fonts and the text files\n"
    "are read from the --data directory, else from the directory the program was\n"
    "started in; without the driver there the program asks for the directory.\n"
    "The installed kinetra command gives the program its installed data directory,\n"
    "share/kinetra under the prefix (/usr/share/kinetra from the Debian package).\n"
    "\n"
    "Exit codes:\n"
    "  0    the user chose Quit or closed the window\n"
    "  1    no display, the display was lost, or graphics mode could not be entered\n"
    "  2    a bad option, or a missing data file (Runtime error 2)\n"
    "  106  a malformed number in a data file (Runtime error 106)\n"
    "  129, 130, 143  ended by SIGHUP, SIGINT or SIGTERM (128 + the signal's number)\n";

struct Options {
  bool fullscreen = false;
  bool predict = false;
  std::string dataDir;  // empty: the start directory
  window::RendererOption renderer = window::RendererOption::Automatic;
};

// Reads the options. Returns -1 to go on, else the exit code (after --help,
// --version, or a bad option with its message on stderr). Arguments that are
// not options are ignored, as they always were.
int ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("kinetra " KINETRA_VERSION);
      return 0;
    } else if (arg == "--predict") {
      options.predict = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--high-contrast") {
      device::UseHighContrastColours(true);
    } else if (arg == "--data") {
      if (i + 1 >= argc) {
        std::fputs("kinetra: option --data needs a value\n", stderr);
        return kUsageError;
      }
      options.dataDir = argv[++i];
    } else if (arg.starts_with(kRendererOption)) {
      const auto renderer = window::ParseRendererOption(arg.substr(kRendererOption.size()));
      if (!renderer) {
        std::fprintf(stderr, "kinetra: --renderer takes software, accelerated or auto, not '%s'\n",
                     argv[i] + kRendererOption.size());
        return kUsageError;
      }
      options.renderer = *renderer;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "kinetra: unknown option '%s' (kinetra --help lists them)\n", argv[i]);
      return kUsageError;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int done = ReadOptions(argc, argv, options); done >= 0) return done;
  if (!options.dataDir.empty()) {
    std::error_code error;
    std::filesystem::current_path(options.dataDir, error);
    if (error) {
      std::fprintf(stderr, "kinetra: cannot enter data directory '%s': %s\n",
                   options.dataDir.c_str(), error.message().c_str());
      return kUsageError;
    }
  }
  device::CatchEndSignals("kinetra");
  int code;
  {
    window::WindowHost host;
    window::EndSignalWatch signals([&host] { host.RequestEnd(); });
    std::string error;
    if (!host.Open(error, {options.renderer, options.fullscreen})) {
      window::SayCannotOpen(error);
      return device::EndSignalExitCode(1);
    }
    window::EndOnLostDisplay();
    device::InstallHost(&host);
    SetPredictionsOn(options.predict);
    code = device::RunProgram(KinetraProgram);
    // An error's message stays on the screen until the user has seen it.
    if (code != 0 && device::EndSignal() == 0) device::HoldFinalScreen();
    device::InstallHost(nullptr);
  }
  return device::EndSignalExitCode(code);
}
