// Runs program procedures on the headless host inside a test process.
//
//   HeadlessRun run = RunHeadless([] { std::int16_t page = 2; FrictionLesson(page); },
//                                 {"PgDn PgDn"});
//   run.waits[0].pixels[y * 640 + x]   run.waits[0].Cell(col0, row0)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/host/screen.h"

struct HeadlessOptions {
  std::string keyScript;                   // the runner's key tokens
  std::string dataDir = KINETRA_DATA_DIR;  // the current directory during the run
  bool logReading = false;                 // the log's "read" lines and "full" members too
};

struct HeadlessRun {
  int exitCode = 0;
  std::vector<device::Screen> waits;  // the screen at each wait, before keys are taken
  std::vector<std::string> log;       // the JSON lines
  std::string errors;                 // what went to stderr
};

// Runs `body` from a fresh device state on the headless host (virtual clock) in
// options.dataDir; returns when the body returns or halts, or the key script is
// used up at a wait (exit code 3). A malformed key script runs nothing: exit
// code 2 and the message in `errors`.
HeadlessRun RunHeadless(const std::function<void()>& body, const HeadlessOptions& options = {});
