// kinetra-headless: runs the program without a window, keys from a script.
//
//   kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT]
//                    [--snap-dir DIR] [--log FILE] [--realtime] [--frames-dir DIR]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "device/headless/headless_host.h"
#include "device/headless/key_script.h"
#include "shell/app/program.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: kinetra-headless [--data DIR] [--keys FILE | --key-script TEXT] [--snap-dir DIR] "
    "[--log FILE] [--realtime] [--frames-dir DIR]\n";

int Fail(const std::string& message) {
  std::cerr << "kinetra-headless: " << message << '\n';
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string dataDir, keysFile, keyScript, snapDir, logFile, framesDir;
  bool haveKeysFile = false, haveKeyScript = false, realtime = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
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
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << kUsage;
      return Fail("unknown option '" + std::string(arg) + "'");
    }
    if (!ok) {
      std::cerr << kUsage;
      return Fail("option " + std::string(arg) + " needs a value");
    }
  }
  if (haveKeysFile && haveKeyScript) return Fail("give either --keys or --key-script, not both");
  if (haveKeysFile) {
    std::ifstream in(keysFile, std::ios::binary);
    if (!in) return Fail("cannot read key file '" + keysFile + "'");
    std::ostringstream text;
    text << in.rdbuf();
    keyScript = text.str();
  }
  device::headless::KeyScript script = device::headless::ParseKeyScript(keyScript);
  if (!script.error.empty()) {
    std::cerr << script.error << '\n';
    return kUsageError;
  }

  // Paths given on the command line are relative to where the runner started.
  std::error_code error;
  device::headless::HeadlessConfig config;
  config.script = std::move(script.tokens);
  config.realtime = realtime;
  if (!snapDir.empty()) {
    fs::create_directories(snapDir, error);
    if (!fs::is_directory(snapDir))
      return Fail("cannot create snapshot directory '" + snapDir + "'");
    config.snapDir = fs::absolute(snapDir).string();
  }
  if (!framesDir.empty()) {
    fs::create_directories(framesDir, error);
    if (!fs::is_directory(framesDir))
      return Fail("cannot create frames directory '" + framesDir + "'");
    config.framesDir = fs::absolute(framesDir).string();
  }
  std::ofstream log;
  if (!logFile.empty()) {
    log.open(logFile, std::ios::binary | std::ios::trunc);
    if (!log) return Fail("cannot write log file '" + logFile + "'");
    config.log = [&log](const std::string& line) { log << line << '\n' << std::flush; };
  }
  if (!dataDir.empty()) {
    fs::current_path(dataDir, error);
    if (error) return Fail("cannot enter data directory '" + dataDir + "': " + error.message());
  }

  device::headless::HeadlessHost host(std::move(config));
  device::InstallHost(&host);
  const int code = device::RunProgram(KinetraProgram);
  device::InstallHost(nullptr);
  return code;
}
