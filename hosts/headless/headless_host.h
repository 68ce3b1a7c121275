// The headless host: a virtual clock (or the real one with realtime), keys from a
// script delivered at each wait for input, snapshots and a JSON-lines log.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "device/host/host.h"
#include "hosts/headless/key_script.h"

namespace device::headless {

struct HeadlessConfig {
  std::vector<ScriptToken> script;
  std::string snapDir;  // empty: no snapshots
  // Empty: no frames. Otherwise DIR/WWWW-FFFFF.png at every Delay, before the
  // clock moves on: the screen as it stands during that delay. WWWW is the
  // number of the last wait for input (0000 before the first), FFFFF counts the
  // delays since that wait from 00001; the log's delay lines give their lengths.
  std::string framesDir;
  bool realtime = false;  // Delay really waits; the log's "t" is real time
  // Receives each log line (without its line end).
  std::function<void(const std::string&)> log;
  // Receives the screen at each wait for input, before any key is taken.
  std::function<void(const Screen&)> onWait;
};

// One JSON log line for an event at time t (milliseconds).
std::string LogLine(std::uint64_t t, const DeviceEvent& event);
// The log line that follows wait n's: the screen as text (device::TextView).
std::string ViewLogLine(std::uint64_t t, long wait, std::string_view text);

// Writes DIR/NNNN.png, and in text mode NNNN.txt and NNNN.attr, for wait n.
// Returns false (with a message on stderr, and none of the snapshot's files
// left behind) when a file cannot be written; the host then ends the run with
// exit code 2.
bool WriteSnapshot(const std::string& dir, long n, const Screen& screen);

// Writes DIR/WWWW-FFFFF.png (W the wait number, F the frame since it), the
// screen as an animation frame. Returns false (with a message on stderr, and
// no file left behind) on failure; the host then ends the run with exit code 2.
bool WriteFrame(const std::string& dir, long wait, long frame, const Screen& screen);

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessConfig config);

  std::uint64_t NowMs() override;
  void PumpEvents() override {}
  void SleepUntil(std::uint64_t deadlineMs) override;
  void WaitForInput(WaitKind kind, long waitNumber, const KeyOffer& offer) override;
  void SetTone(unsigned hz) override { tone_ = hz; }
  void Report(const DeviceEvent& event) override;

  unsigned tone() const { return tone_; }

 private:
  void PushEarlyKeys();
  void WaitWhilePaused();

  HeadlessConfig config_;
  std::deque<ScriptToken> pending_;
  std::uint64_t virtualNow_ = 0;
  std::chrono::steady_clock::time_point start_;
  long lastWait_ = 0;
  long framesSinceWait_ = 0;
  unsigned tone_ = 0;
  long resumeAfterMs_ = -1;  // a pause:MS token pressed, not yet resumed
};

}  // namespace device::headless
