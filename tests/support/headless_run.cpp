/*
 * Runs a function as a device program inside the calling process, fed by a key script, and
 * collects its exit code, log lines, stderr text and the screen at each wait. The script is parsed
 * first, so a bad one returns code 2 before anything is redirected or installed. The installed
 * host, working directory and stderr descriptor are process-wide, so runs must not overlap.
 */
#include "tests/support/headless_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "device/runtime_internal.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"

namespace {

// What the run writes to stderr, through stdio or iostream alike: the file
// descriptor itself goes to a temporary file until Take.
class CapturedStderr {
 public:
  CapturedStderr() {
    // Text buffered before the run has to reach the old stderr, not the capture.
    std::cerr.flush();
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(STDERR_FILENO);
    if (file_ == nullptr || saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) Restore();
  }
  ~CapturedStderr() {
    Restore();
    if (file_ != nullptr) std::fclose(file_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string Take() {
    Restore();
    std::string text;
    if (file_ == nullptr) return text;
    // Writes through the duplicated descriptor moved the offset it shares with file_, so reading
    // must start over.
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
      text.append(buffer, n);
    return text;
  }

 private:
  void Restore() {
    // Once restored, saved_ is -1, which makes the destructor's call after Take do nothing.
    if (saved_ < 0) return;
    std::cerr.flush();
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace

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
  config.logReading = options.logReading;
  config.log = [&run](const std::string& line) { run.log.push_back(line); };
  config.onWait = [&run](const device::Screen& screen) { run.waits.push_back(screen); };
  device::headless::HeadlessHost host(std::move(config));

  // Everything the run changes outside itself is put back however it ends.
  struct Restore {
    device::Host* host = device::InstalledHost();
    fs::path dir = fs::current_path();
    ~Restore() {
      std::error_code ignored;
      fs::current_path(dir, ignored);
      // This guard is declared after the local host and so destroyed first: the earlier host is
      // back before the local one is gone.
      device::InstallHost(host);
    }
  } restore;
  CapturedStderr errors;
  fs::current_path(options.dataDir);
  device::InstallHost(&host);
  run.exitCode = device::RunProgram(body);
  run.errors = errors.Take();
  return run;
}
