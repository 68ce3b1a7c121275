// kinetra-headless: runs the program without a window, keys from a script.
//
//   kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT]
//                    [--snap-dir DIR] [--log FILE] [--realtime] [--frames-dir DIR]
//                    [--predict] [--high-contrast] [--log-reading] [--lang CODE]

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>  // GetModuleFileNameW: where the runner is; the console
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "chapter/prediction.h"
#include "device/command_line.h"
#include "device/data_dir.h"
#include "device/end_signals.h"
#include "device/file_system.h"
#include "device/messages.h"
#include "device/shown_text.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "kinetra_version.h"
#include "program/program.h"
#include "shell/language.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageError = 2;
// A key script is a few kilobytes; a file that goes on past this is not one
// (a device such as /dev/zero, or the wrong file).
constexpr std::streamsize kMaxKeyFileBytes = 1 << 20;

// The help, in the language in force.
void ShowHelp() {
  // Translators: kinetra-headless --help, on standard output: lines of at
  // most 79 columns; keep the options, their values (DIR, FILE, TEXT, CODE),
  // the key tokens, the file names and the log's words ("read", "full") as
  // they are, and the options' descriptions lined up in their column.
  const std::string help = device::DeviceMessage(
      "kinetra-headless/--help",
      "Usage: kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT]\n"
      "                        [--snap-dir DIR] [--frames-dir DIR] [--log FILE]\n"
      "                        [--realtime] [--predict] [--high-contrast]\n"
      "                        [--log-reading] [--lang CODE]\n"
      "Runs the Kinetra tutorial without a window, on a virtual clock, with its keys\n"
      "from a script.\n"
      "\n"
      "Options (a value may also follow '=', as in --data=DIR):\n"
      "  --data DIR         read the tutorial's files from DIR\n"
      "  --keys FILE        read the key script from FILE\n"
      "  --key-script TEXT  the key script itself, e.g. \"Space Down Enter\"\n"
      "  --snap-dir DIR     write the screen at every wait for input: NNNN.png, and\n"
      "                     for text screens NNNN.txt and NNNN.attr\n"
      "  --frames-dir DIR   write the screen at every delay: WWWW-FFFFF.png\n"
      "  --log FILE         write a JSON-lines log of tones, delays, waits and keys\n"
      "  --realtime         wait out the delays instead of using the virtual clock\n"
      "  --predict          ask a prediction before each lesson's moving picture\n"
      "  --high-contrast    draw the snapshots and frames in the high-contrast palette\n"
      "  --log-reading      log also what a reader hears in full: \"read\" lines and\n"
      "                     the \"full\" form of announcements\n"
      "  --lang CODE        speak the language CODE (es, en, ...) whatever the locale\n"
      "  --help             show this help and exit\n"
      "  --version          show the version and exit\n"
      "\n"
      "A key script is key tokens separated by blanks, in any case (Enter Esc PgUp\n"
      "PgDn Home End Up Down Left Right Ins Del Backspace Tab Space F1..F10 KP0..KP9\n"
      "Ctrl+H Ctrl+M Ctrl+[ Alt+A..Alt+Z, and Return, Escape, PageUp, PageDown,\n"
      "Insert, Delete; a single character; type:TEXT, early:TOKEN, pause:MS), with #\n"
      "comments, in UTF-8; see kinetra-headless(1).\n"
      "While a picture moves, Space or P pauses it, - slows it down, + speeds it up;\n"
      "R replays a finished picture.\n"
      "Paths are taken from the directory the runner was started in.\n"
      "\n"
      "Data directory: the graphics driver VGA16.DRV, the fonts and the text files\n"
      "are read from the --data directory; without --data, from the directory the\n"
      "runner was started in if the driver is there, else from share/kinetra under\n"
      "the prefix the runner is installed in (/usr/share/kinetra from the Debian\n"
      "package). Where the driver is missing the runner says so on standard error.\n"
      "\n"
      "Exit codes:\n"
      "  0    the program ended through Quit\n"
      "  1    graphics mode could not be entered\n"
      "  2    a bad option or key script, an output that cannot be written, or a\n"
      "       missing data file (Runtime error 2)\n"
      "  3    the key script ran out while the program waited for a key\n"
      "  106  a malformed number in a data file (Runtime error 106)\n"
      "  129, 130, 143  ended by SIGHUP, SIGINT or SIGTERM (128 + its number)\n");
  // Translators: the last lines of --help, on standard output: the first %s
  // is where bugs are reported, the second the home page (web addresses).
  const std::string reports = device::FillIn(
      device::DeviceMessage("--help/reports", "\nReport bugs to <%s>.\nHome page: <%s>\n"),
      {KINETRA_BUG_REPORTS, KINETRA_HOMEPAGE});
  std::cout << help << reports;
}

int Fail(const std::string& message) {
  std::cerr << "kinetra-headless: " << message << '\n';
  return kUsageError;
}

#ifndef _WIN32  // Windows has no FIFOs in its file system
// How long a key file that is a pipe or FIFO may stay silent: one with no
// writer would otherwise hold the runner for ever.
constexpr int kKeyPipeSilenceMs = 5000;

// Reads a FIFO or pipe until its writer closes it, waiting at most
// kKeyPipeSilenceMs for each piece.
bool ReadKeyPipe(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read key file '" + device::ShownText(path) + "': " + std::strerror(errno);
    return false;
  }
  text.clear();
  char piece[1 << 16];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int got = ::poll(&ready, 1, kKeyPipeSilenceMs);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {
      error = "key file '" + device::ShownText(path) +
              "' is a FIFO or pipe that nothing was written to for " +
              std::to_string(kKeyPipeSilenceMs / 1000) + " s (has it a writer?)";
    } else if (got > 0) {
      const ssize_t n = ::read(fd, piece, sizeof piece);
      if (n > 0) {
        text.append(piece, static_cast<std::size_t>(n));
        if (text.size() <= static_cast<std::size_t>(kMaxKeyFileBytes)) continue;
        error = "key file '" + device::ShownText(path) + "' goes on past 1 MiB: not a key script";
      } else if (n == 0) {
        ::close(fd);
        return true;  // the writer closed it
      } else if (errno == EAGAIN || errno == EINTR) {
        continue;
      } else {
        error = "cannot read key file '" + device::ShownText(path) + "': " + std::strerror(errno);
      }
    } else {
      error = "cannot read key file '" + device::ShownText(path) + "': " + std::strerror(errno);
    }
    ::close(fd);
    return false;
  }
}

#endif

// Reads the key file into `text`; on failure returns false with the reason in `error`.
bool ReadKeyFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code code;
  if (fs::is_directory(device::PathFromUtf8(path), code)) {
    error = "key file '" + device::ShownText(path) + "' is a directory";
    return false;
  }
#ifndef _WIN32
  if (fs::is_fifo(device::PathFromUtf8(path), code)) return ReadKeyPipe(path, text, error);
#endif
  std::ifstream in(device::PathFromUtf8(path), std::ios::binary);
  if (!in) {
    error = "cannot read key file '" + device::ShownText(path) + "': " + std::strerror(errno);
    return false;
  }
  text.resize(static_cast<std::size_t>(kMaxKeyFileBytes) + 1);
  in.read(text.data(), kMaxKeyFileBytes + 1);
  if (in.bad()) {
    error = "cannot read key file '" + device::ShownText(path) + "'";
    return false;
  }
  if (in.gcount() > kMaxKeyFileBytes) {
    error = "key file '" + device::ShownText(path) + "' goes on past 1 MiB: not a key script";
    return false;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// Creates an output directory and makes sure files can be written in it.
// Returns its absolute path, or an empty string with the reason in `error`.
std::string OutputDirectory(const std::string& dir, const char* what, std::string& error) {
  std::error_code code;
  const fs::path path = device::PathFromUtf8(dir);
  fs::create_directories(path, code);
  if (!code && !fs::is_directory(path, code))
    code = std::make_error_code(std::errc::not_a_directory);
  fs::path absolute;
  if (!code) absolute = fs::absolute(path, code);
  if (!code) {
    const fs::path probe = absolute / ".kinetra-headless-probe";
    if (std::ofstream(probe, std::ios::binary)) {
      std::error_code ignored;
      fs::remove(probe, ignored);
    } else {
      code = std::error_code(errno ? errno : EACCES, std::generic_category());
    }
  }
  if (code) {
    error = std::string("cannot create ") + what + " directory '" + device::ShownText(dir) +
            "': " + code.message();
    return {};
  }
  return device::Utf8FromPath(absolute);
}

// The data installed beside the runner (share/kinetra under the prefix of
// its bin/; on Windows, the data folder beside it), where there is one.
fs::path InstalledData() {
  fs::path installed;
  std::error_code ignored;
#ifdef _WIN32
  // The data folder beside the runner, as the zip and the installer lay it out.
  static wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length > 0 && length < sizeof path / sizeof path[0])
    installed = fs::path(path).parent_path() / "data";
#else
  const fs::path executable = fs::read_symlink("/proc/self/exe", ignored);
  if (!executable.empty()) installed = device::InstalledDataDir(executable, 1);
#endif
  return installed;
}

// --help: the help in the language of --lang or the locale, read from the
// data directory the runner would settle on (entered, and nothing said).
int HelpInLanguage(const std::string& dataDir, const std::optional<std::string>& language) {
  std::error_code error;
  const fs::path start = fs::current_path(error);
  const device::DataDirChoice data = device::ChooseDataDir(
      device::PathFromUtf8(dataDir), start, dataDir.empty() ? InstalledData() : fs::path());
  if (data.dir != start) fs::current_path(data.dir, error);
  StartInLanguage(language ? &*language : nullptr);
  ShowHelp();
  return 0;
}

int Main(int argc, const char* const* argv) {
  std::string dataDir, keysFile, keyScript, snapDir, logFile, framesDir;
  bool haveKeysFile = false, haveKeyScript = false, realtime = false, predict = false,
       logReading = false;
  static constexpr device::KnownOption kOptions[] = {{"--data", true},
                                                     {"--keys", true},
                                                     {"--key-script", true},
                                                     {"--snap-dir", true},
                                                     {"--log", true},
                                                     {"--frames-dir", true},
                                                     {"--realtime", false},
                                                     {"--predict", false},
                                                     {"--high-contrast", false},
                                                     {"--log-reading", false},
                                                     {"--lang", true},
                                                     {"--help", false},
                                                     {"-h", false},
                                                     {"--version", false}};
  const device::CommandLine line = device::ParseCommandLine(argc, argv, kOptions);
  std::optional<std::string> language;
  bool help = false;
  for (const device::GivenOption& option : line.options) {
    const std::string_view name = option.name;
    if (name == "--data") {
      dataDir = option.value;
    } else if (name == "--keys") {
      keysFile = option.value;
      haveKeysFile = true;
    } else if (name == "--key-script") {
      keyScript = option.value;
      haveKeyScript = true;
    } else if (name == "--snap-dir") {
      snapDir = option.value;
    } else if (name == "--log") {
      logFile = option.value;
    } else if (name == "--frames-dir") {
      framesDir = option.value;
    } else if (name == "--realtime") {
      realtime = true;
    } else if (name == "--predict") {
      predict = true;
    } else if (name == "--high-contrast") {
      device::UseHighContrastColours(true);
    } else if (name == "--log-reading") {
      logReading = true;
    } else if (name == "--lang") {
      language = option.value;
    } else if (name == "--help" || name == "-h") {
      help = true;
    } else if (name == "--version" && !help) {
      std::cout << "kinetra-headless " KINETRA_VERSION "\n" KINETRA_VERSION_NOTICE;
      return 0;
    }
  }
  if (help) return HelpInLanguage(dataDir, language);
  if (!line.error.empty())
    return Fail(line.error + (line.unknown ? " (kinetra-headless --help lists them)" : ""));
  if (haveKeysFile && haveKeyScript) return Fail("give either --keys or --key-script, not both");
  if (haveKeysFile) {
    std::string error;
    if (!ReadKeyFile(keysFile, keyScript, error)) return Fail(error);
  }
  device::headless::KeyScript script = device::headless::ParseKeyScript(keyScript);
  if (!script.error.empty()) {
    std::cerr << script.error << '\n';
    return kUsageError;
  }

  // Paths given on the command line are relative to where the runner started.
  std::error_code error;
  std::string problem;
  device::headless::HeadlessConfig config;
  config.script = std::move(script.tokens);
  config.realtime = realtime;
  config.logReading = logReading;
  if (!snapDir.empty()) {
    config.snapDir = OutputDirectory(snapDir, "snapshot", problem);
    if (config.snapDir.empty()) return Fail(problem);
  }
  if (!framesDir.empty()) {
    config.framesDir = OutputDirectory(framesDir, "frames", problem);
    if (config.framesDir.empty()) return Fail(problem);
  }
  std::ofstream log;
  if (!logFile.empty()) {
    if (fs::is_directory(device::PathFromUtf8(logFile), error))
      return Fail("log file '" + device::ShownText(logFile) + "' is a directory");
    log.open(device::PathFromUtf8(logFile), std::ios::binary | std::ios::trunc);
    if (!log)
      return Fail("cannot write log file '" + device::ShownText(logFile) +
                  "': " + std::strerror(errno));
    // A log that stops taking lines (a full disk) ends the run: the log is
    // what the runner is for.
    config.log = [&log, &logFile](const std::string& line) {
      log << line << '\n' << std::flush;
      if (!log) {
        Fail("cannot write log file '" + device::ShownText(logFile) + "': " + std::strerror(errno));
        std::exit(kUsageError);
      }
    };
  }
  const fs::path installed = dataDir.empty() ? InstalledData() : fs::path();
  const fs::path start = fs::current_path(error);
  const device::DataDirChoice data =
      device::ChooseDataDir(device::PathFromUtf8(dataDir), start, installed);
  if (data.dir != start) {
    fs::current_path(data.dir, error);
    if (error)
      return Fail("cannot enter data directory '" +
                  device::ShownText(device::Utf8FromPath(data.dir)) + "': " + error.message());
  }
  // The language is read from the data directory; the notices are said in it.
  const std::string notice = StartInLanguage(language ? &*language : nullptr);
  const std::string dataNotice = device::DataDirNotice(data);
  if (!dataNotice.empty()) std::cerr << "kinetra-headless: " << dataNotice << '\n';
  if (!notice.empty()) std::cerr << "kinetra-headless: " << notice << '\n';
  SetPredictionsOn(predict);
  device::headless::HeadlessHost host(std::move(config));
  device::CatchEndSignals("kinetra-headless");
  device::InstallHost(&host);
  const int code = device::RunProgram(KinetraProgram);
  device::InstallHost(nullptr);
  return device::EndSignalExitCode(code);
}

#ifdef _WIN32
// The runner's messages are UTF-8; a console shows them so while it runs.
UINT consoleCodePage = 0;
void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }
void UseUtf8Console() {
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit(RestoreConsoleCodePage);
}
#endif

}  // namespace

#ifdef _WIN32
// Windows hands over the arguments in UTF-16 (wmain, linked with -municode):
// any path arrives whole, as UTF-8.
int wmain(int argc, wchar_t** argv) {
  UseUtf8Console();
  const std::vector<std::string> arguments = device::Utf8Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return Main(argc, pointers.data());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
