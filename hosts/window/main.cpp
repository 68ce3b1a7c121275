// The desktop program: the tutorial in a window.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#define SDL_MAIN_HANDLED  // this main is the program's entry, not SDL's
#include <SDL.h>          // SDL_GetBasePath: where the program is
#endif

#include "chapter/prediction.h"
#include "device/command_line.h"
#include "device/cp437.h"
#include "device/data_dir.h"
#include "device/end_signals.h"
#include "device/file_system.h"
#include "device/host/host.h"
#include "device/messages.h"
#include "device/runtime_internal.h"
#include "device/shown_text.h"
#include "hosts/window/console.h"
#include "hosts/window/ending.h"
#include "hosts/window/window_host.h"
#include "kinetra_version.h"
#include "program/program.h"
#include "shell/language.h"

namespace {

#ifdef KINETRA_WINDOW_ICON
// The icon of the desktop entry, scaled at build time from packaging/kinetra.png.
// (On Windows the program file's own icon serves the window.)
constexpr int kIconSize = 64;
// 64 x 64 = 4096 pixels, one 32-bit value each, filled from the generated list; more values than
// that would not compile, and fewer would leave zeros at the end.
constexpr std::uint32_t kIcon[kIconSize * kIconSize] = {
#include "window_icon.inc"
};
#endif

// Returned for a bad option and also for a data directory that cannot be entered.
constexpr int kUsageError = 2;

// The help, in the language in force.
void ShowHelp() {
  // Translators: kinetra --help, on standard output: lines of at most 79
  // columns; keep the options, their values (DIR, CODE, software|accelerated|
  // auto), the key names and the file names as they are, and the options'
  // descriptions lined up in their column.
  const std::string help = device::DeviceMessage(
      "kinetra/--help",
      "Usage: kinetra [--fullscreen] [--data DIR]\n"
      "               [--renderer software|accelerated|auto] [--high-contrast]\n"
      "               [--predict] [--lang CODE]\n"
      "A self-paced tutorial on classical mechanics: Newton's laws, rotation and\n"
      "rigid bodies, with animated examples and sixteen problems.\n"
      "\n"
      "Options (a value may also follow '=', as in --data=DIR):\n"
      "  --data DIR    read the tutorial's files from DIR\n"
      "  --fullscreen  start full screen (F11 or Alt+Enter switches back)\n"
      "  --renderer software|accelerated|auto\n"
      "                draw straight into the window, or through the GPU; auto, the\n"
      "                default: the GPU where the display has one (OpenGL that renders\n"
      "                on the CPU counts as none); the choice is logged at start-up\n"
      "  --high-contrast\n"
      "                show the screens in the high-contrast palette, in which every\n"
      "                text meets a contrast of 4.5:1 with its background\n"
      "  --predict     ask a prediction before each lesson's moving picture (P on the\n"
      "                main menu switches it on and off)\n"
      "  --lang CODE   speak the language CODE (es, en, ...) whatever the locale\n"
      "                (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); L on the main menu\n"
      "                changes it\n"
      "  --help        show this help and exit\n"
      "  --version     show the version and exit\n"
      "\n"
      "Data directory: the graphics driver VGA16.DRV, the fonts and the text files\n"
      "are read from the --data directory; without --data, from the directory the\n"
      "program was started in if the driver is there, else from share/kinetra under\n"
      "the prefix the program is installed in (/usr/share/kinetra from the Debian\n"
      "package). Where the driver is missing the program says so on standard error\n"
      "and asks for the directory.\n"
      "\n"
      "Exit codes:\n"
      "  0    the user chose Quit or closed the window\n"
      "  1    no display, the display was lost, or graphics mode could not be entered\n"
      "  2    a bad option, or a missing data file (Runtime error 2)\n"
      "  106  a malformed number in a data file (Runtime error 106)\n"
      "  129, 130, 143  ended by SIGHUP, SIGINT or SIGTERM (128 + its number)\n");
  // Translators: the last lines of --help, on standard output: the first %s
  // is where bugs are reported, the second the home page (web addresses).
  const std::string reports = device::FillIn(
      device::DeviceMessage("--help/reports", "\nReport bugs to <%s>.\nHome page: <%s>\n"),
      {KINETRA_BUG_REPORTS, KINETRA_HOMEPAGE});
  std::fputs(help.c_str(), stdout);
  std::fputs(reports.c_str(), stdout);
}

struct Options {
  bool fullscreen = false;
  bool predict = false;
  bool help = false;                    // --help: the help is shown in the language chosen
  std::optional<std::string> language;  // --lang's code; none: the locale's
  std::string dataDir;                  // empty: the start directory
  window::RendererOption renderer = window::RendererOption::Automatic;
};

// Reads the options. Returns -1 to go on, else the exit code (after --help,
// --version, or a bad option or stray argument with its message on stderr).
int ReadOptions(int argc, const char* const* argv, Options& options) {
  static constexpr device::KnownOption kOptions[] = {
      {"--data", true},           {"--renderer", true}, {"--fullscreen", false},
      {"--high-contrast", false}, {"--predict", false}, {"--lang", true},
      {"--help", false},          {"-h", false},        {"--version", false}};
  const device::CommandLine line = device::ParseCommandLine(argc, argv, kOptions);
  for (const device::GivenOption& option : line.options) {
    if (option.name == "--help" || option.name == "-h") {
      options.help = true;
    } else if (option.name == "--version" && !options.help) {
      std::fputs("kinetra " KINETRA_VERSION "\n" KINETRA_VERSION_NOTICE, stdout);
      return 0;
    } else if (option.name == "--predict") {
      options.predict = true;
    } else if (option.name == "--lang") {
      options.language = option.value;
    } else if (option.name == "--fullscreen") {
      options.fullscreen = true;
    } else if (option.name == "--high-contrast") {
      device::UseHighContrastColours(true);
    } else if (option.name == "--data") {
      options.dataDir = option.value;
    } else if (option.name == "--renderer") {
      const auto renderer = window::ParseRendererOption(option.value);
      if (!renderer && !options.help) {
        window::SayToUser("--renderer takes software, accelerated or auto, not '" +
                          device::ShownText(option.value) + "'");
        return kUsageError;
      }
      if (renderer) options.renderer = *renderer;
    }
  }
  if (!line.error.empty() && !options.help) {
    window::SayToUser(line.error + (line.unknown ? " (kinetra --help lists them)" : ""));
    return kUsageError;
  }
  return -1;
}

#ifdef _WIN32
// After an error whose file name the screen cannot show whole (a letter
// CP437 has not got), the message in a box, as standard error has it.
void SayErrorTheScreenCannotShow(window::WindowHost& host, const std::string& error) {
  bool whole = true;
  std::size_t start = 0;
  while (whole && start <= error.size()) {
    const std::size_t end = std::min(error.find('\n', start), error.size());
    device::Cp437FromUtf8(std::string_view(error).substr(start, end - start), &whole);
    start = end + 1;
  }
  if (whole) return;
  host.PumpEvents();  // the error screen shows behind the box
  window::SayToUser(error, true);
}
#endif

int Main(int argc, const char* const* argv) {
  Options options;
  if (const int done = ReadOptions(argc, argv, options); done >= 0) return done;
  // Without --data: the start directory, else the data installed beside the
  // program (share/kinetra under the prefix of its libexec/kinetra/).
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path installed;
  if (options.dataDir.empty()) {
#ifdef _WIN32
    // The data folder beside the program, as the zip and the installer lay it out.
    if (char* base = SDL_GetBasePath()) {
      installed = device::PathFromUtf8(base) / "data";
      SDL_free(base);
    }
#else
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!executable.empty()) installed = device::InstalledDataDir(executable, 2);
#endif
  }
  const fs::path start = fs::current_path(error);
  const device::DataDirChoice data =
      device::ChooseDataDir(device::PathFromUtf8(options.dataDir), start, installed);
  if (data.dir != start) {
    fs::current_path(data.dir, error);
    if (error && !options.help) {
      window::SayToUser("cannot enter data directory '" +
                        device::ShownText(device::Utf8FromPath(data.dir)) +
                        "': " + error.message());
      return kUsageError;
    }
  }
  // The language is read from the data directory; the notices are said in it.
  const std::string notice = StartInLanguage(options.language ? &*options.language : nullptr);
  if (options.help) {
    ShowHelp();
    return 0;
  }
  const std::string dataNotice = device::DataDirNotice(data);
  if (!dataNotice.empty()) std::fprintf(stderr, "kinetra: %s\n", dataNotice.c_str());
  if (!notice.empty()) std::fprintf(stderr, "kinetra: %s\n", notice.c_str());
  device::CatchEndSignals("kinetra");
  int code;
  {
    window::WindowHost host;
    window::EndSignalWatch signals([&host] { host.RequestEnd(); });
    std::string error;
    window::WindowLook look;
    look.windowClass = KINETRA_APP_ID;
#ifdef KINETRA_WINDOW_ICON
    look.iconArgb = kIcon;
    look.iconSize = kIconSize;
#endif
    // Before the window opens: a server lost while the connection is new
    // is named in the program's own line too, not Xlib's.
    window::EndOnLostDisplay();
    if (!host.Open(error, {options.renderer, options.fullscreen}, look)) {
      window::SayCannotOpen(error);
      return device::EndSignalExitCode(1);
    }
    device::InstallHost(&host);
    SetPredictionsOn(options.predict);
#ifdef _WIN32
    // No standard error that the user reads: the screen names the file.
    device::ShowErrorFileOnScreen(true);
#endif
    code = device::RunProgram(KinetraProgram);
#ifdef _WIN32
    if (code != 0 && device::EndSignal() == 0) SayErrorTheScreenCannotShow(host, host.ErrorText());
#endif
    // An error's message stays on the screen until the user has seen it.
    if (code != 0 && device::EndSignal() == 0) device::HoldFinalScreen();
    device::InstallHost(nullptr);
  }
  return device::EndSignalExitCode(code);
}

}  // namespace

#ifdef _WIN32
// Windows hands over the arguments in UTF-16 (wmain, linked with -municode):
// any path arrives whole, as UTF-8.
int wmain(int argc, wchar_t** argv) {
  window::UseStartingConsole();
  const std::vector<std::string> arguments = device::Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return Main(argc, pointers.data());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
