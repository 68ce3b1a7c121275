#include "tests/support/headless_run.h"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "device/runtime_internal.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"

HeadlessRun RunHeadless(const std::function<void()>& body, const HeadlessOptions& options) {
  namespace fs = std::filesystem;
  HeadlessRun run;
  device::headless::KeyScript script = device::headless::ParseKeyScript(options.keyScript);
  if (!script.error.empty()) {
    run.exitCode = 2;
    run.errors = script.error + "\n";
    return run;
  }
  device::headless::HeadlessConfig config;
  config.script = std::move(script.tokens);
  config.log = [&run](const std::string& line) { run.log.push_back(line); };
  config.onWait = [&run](const device::Screen& screen) { run.waits.push_back(screen); };
  device::headless::HeadlessHost host(std::move(config));

  // Everything the run changes outside itself is put back however it ends.
  struct Restore {
    device::Host* host = device::InstalledHost();
    fs::path dir = fs::current_path();
    std::streambuf* errors = nullptr;
    ~Restore() {
      if (errors != nullptr) std::cerr.rdbuf(errors);
      std::error_code ignored;
      fs::current_path(dir, ignored);
      device::InstallHost(host);
    }
  } restore;
  std::ostringstream errors;
  restore.errors = std::cerr.rdbuf(errors.rdbuf());
  fs::current_path(options.dataDir);
  device::InstallHost(&host);
  run.exitCode = device::RunProgram(body);
  run.errors = errors.str();
  return run;
}
