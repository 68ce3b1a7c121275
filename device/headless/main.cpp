// kinetra-headless: runs the program without a window, keys from a script.
//
//   kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT]
//                    [--snap-dir DIR] [--log FILE] [--realtime] [--frames-dir DIR]
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "device/headless/headless_host.h"
#include "device/headless/key_script.h"
#include "kinetra_version.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// Exit code for bad options, scripts, paths and logs. The help text gives the same number to a
// missing data file, so a caller has to read standard error to tell them apart.
constexpr int kUsageError = 2;
// A key script is a few kilobytes; a file that goes on past this is not one
// (a device such as /dev/zero, or the wrong file).
constexpr std::streamsize kMaxKeyFileBytes = 1 << 20;

constexpr const char* kHelp =
    "Usage: kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT] [--snap-dir DIR]\n"
    "                        [--log FILE] [--realtime] [--frames-dir DIR]\n"
    "Runs the Kinetra tutorial without a window, on a virtual clock, with its keys\n"
    "from a script.\n"
    "\n"
    "Options:\n"
    "  --data DIR         read the tutorial's files from DIR\n"
    "  --keys FILE        read the key script from FILE\n"
    "  --key-script TEXT  the key script itself, e.g. \"Space Down Enter\"\n"
    "  --snap-dir DIR     write the screen at every wait for input: NNNN.png, and for\n"
    "                     text screens NNNN.txt and NNNN.attr\n"
    "  --frames-dir DIR   write the screen at every delay: WWWW-FFFFF.png\n"
    "  --log FILE         write a JSON-lines log of tones, delays, waits and keys\n"
    "  --realtime         wait out the delays instead of using the virtual clock\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "A key script is key tokens separated by blanks (Enter Esc PgUp PgDn Home End\n"
    "Up Down Left Right Space Backspace F1..F10 KP0..KP9, a single character,\n"
    "type:TEXT, early:TOKEN) with # comments; see kinetra-headless(1).\n"
    "Paths are taken from the directory the runner was started in.\n"
    "\n"
    "Data directory: the graphics driver VGA16.DRV, the fonts and the text files\n"
    "are read from the --data directory, else from the directory the runner was\n"
    "started in. An installed runner finds them in share/kinetra under its\n"
    "prefix (/usr/share/kinetra from the Debian package).\n"
    "\n"
    "Exit codes:\n"
    "  0    the program ended through Quit\n"
    "  1    graphics mode could not be entered\n"
    "  2    a bad option or key script, or a missing data file (Runtime error 2)\n"
    "  3    the key script ran out while the program waited for a key\n"
    "  106  a malformed number in a data file (Runtime error 106)\n";

// Only prints and hands back the exit code, so callers in main write "return Fail(...)". It does
// not end the process by itself.
int Fail(const std::string& message) {
  std::cerr << "kinetra-headless: " << message << '\n';
  return kUsageError;
}

// Reads the key file into `text`; on failure returns false with the reason in `error`.
bool ReadKeyFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code code;
  // Checked before opening because on Linux a directory can open as a stream and fail only at the
  // first read. The error_code overload does not throw: a missing path gives false here and is
  // reported by the open below.
  if (fs::is_directory(path, code)) {
    error = "key file '" + path + "' is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read key file '" + path + "': " + std::strerror(errno);
    return false;
  }
  // One byte more than the limit is asked for, so that too long can be told from just full:
  // 1048576 bytes pass, while a read that yields 1048577 is refused. An endless device stops there
  // as well.
  text.resize(static_cast<std::size_t>(kMaxKeyFileBytes) + 1);
  in.read(text.data(), kMaxKeyFileBytes + 1);
  // A file shorter than the buffer sets the end and fail bits, which is the normal case, so only
  // the bad bit counts as a read error.
  if (in.bad()) {
    error = "cannot read key file '" + path + "'";
    return false;
  }
  if (in.gcount() > kMaxKeyFileBytes) {
    error = "key file '" + path + "' goes on past 1 MiB: not a key script";
    return false;
  }
  // Cuts off the unread zero bytes, which would otherwise reach the parser as part of the script.
  // An empty file leaves an empty text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// Creates an output directory and makes sure files can be written in it.
// Returns its absolute path, or an empty string with the reason in `error`.
std::string OutputDirectory(const std::string& dir, const char* what, std::string& error) {
  std::error_code code;
  fs::create_directories(dir, code);
  // A directory that already exists is no error, so this catches a path that names something else.
  if (!code && !fs::is_directory(dir, code))
    code = std::make_error_code(std::errc::not_a_directory);
  fs::path absolute;
  // Made absolute now because main may change the working directory later, after which a relative
  // path would point elsewhere.
  if (!code) absolute = fs::absolute(dir, code);
  if (!code) {
    // An existing directory may still refuse new files, so one is really created. The temporary
    // stream closes at the end of the condition, before the file is removed.
    const fs::path probe = absolute / ".kinetra-headless-probe";
    if (std::ofstream(probe, std::ios::binary)) {
      std::error_code ignored;
      fs::remove(probe, ignored);
    } else {
      // An error code built from 0 means success and would slip past the check below, so a zero
      // errno is replaced by EACCES.
      code = std::error_code(errno ? errno : EACCES, std::generic_category());
    }
  }
  if (code) {
    error = std::string("cannot create ") + what + " directory '" + dir + "': " + code.message();
    return {};
  }
  return absolute.string();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, keysFile, keyScript, snapDir, logFile, framesDir;
  // Kept apart from the strings so that an option given with an empty value still counts as given.
  bool haveKeysFile = false, haveKeyScript = false, realtime = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it: "--data --log" sets the
    // data directory to "--log". It returns false when no argument is left. A repeated option
    // overwrites the earlier value.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--data") {
      ok = value(dataDir);
    } else if (arg == "--keys") {
      ok = value(keysFile);
      haveKeysFile = true;
    } else if (arg == "--key-script") {
      ok = value(keyScript);
      haveKeyScript = true;
    } else if (arg == "--snap-dir") {
      ok = value(snapDir);
    } else if (arg == "--log") {
      ok = value(logFile);
    } else if (arg == "--frames-dir") {
      ok = value(framesDir);
    } else if (arg == "--realtime") {
      realtime = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    } else if (arg == "--version") {
      std::cout << "kinetra-headless " KINETRA_VERSION "\n";
      return 0;
    } else {
      return Fail("unknown option '" + std::string(arg) + "' (kinetra-headless --help lists them)");
    }
    if (!ok) return Fail("option " + std::string(arg) + " needs a value");
  }
  if (haveKeysFile && haveKeyScript) return Fail("give either --keys or --key-script, not both");
  if (haveKeysFile) {
    std::string error;
    if (!ReadKeyFile(keysFile, keyScript, error)) return Fail(error);
  }
  // With neither key option the text is empty and is parsed all the same.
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
  // An empty name leaves snapshots off, just as if the option had not been given.
  if (!snapDir.empty()) {
    config.snapDir = OutputDirectory(snapDir, "snapshot", problem);
    if (config.snapDir.empty()) return Fail(problem);
  }
  if (!framesDir.empty()) {
    config.framesDir = OutputDirectory(framesDir, "frames", problem);
    if (config.framesDir.empty()) return Fail(problem);
  }
  // The log callback holds references to this stream and to logFile, so both are declared before
  // the host and outlive it.
  std::ofstream log;
  if (!logFile.empty()) {
    if (fs::is_directory(logFile, error)) return Fail("log file '" + logFile + "' is a directory");
    log.open(logFile, std::ios::binary | std::ios::trunc);
    if (!log) return Fail("cannot write log file '" + logFile + "': " + std::strerror(errno));
    // A log that stops taking lines (a full disk) ends the run: the log is
    // what the runner is for.
    config.log = [&log, &logFile](const std::string& line) {
      // Flushing each line makes a write error show at that line and keeps the log complete up to
      // an abrupt end.
      log << line << '\n' << std::flush;
      if (!log) {
        Fail("cannot write log file '" + logFile + "': " + std::strerror(errno));
        // Fail's return value has nowhere to go from inside a callback, so the process ends here.
        // std::exit does not unwind main, and the host's destructor does not run.
        std::exit(kUsageError);
      }
    };
  }
  // Has to come after the key file is read, the output directories are made absolute and the log
  // is opened, since those paths count from the starting directory. Without --data the working
  // directory stays as it is.
  if (!dataDir.empty()) {
    fs::current_path(dataDir, error);
    if (error) return Fail("cannot enter data directory '" + dataDir + "': " + error.message());
  }

  device::headless::HeadlessHost host(std::move(config));
  device::InstallHost(&host);
  const int code = device::RunProgram(KinetraProgram);
  // The host lives on this stack frame, so it is uninstalled before it is destroyed.
  device::InstallHost(nullptr);
  return code;
}
