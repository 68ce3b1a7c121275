// The runtime: the host in use, the clock and speaker, and the program's end.
// It sits below the console, keyboard and graphics, which all ask it for the
// host; the run that resets them (program_run.cpp) and the runtime error report
// written on the console (runtime_error.cpp) sit above them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "device/crt.h"
#include "device/file_system.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {

// A Delay that finds the clock this far past its deadline starts afresh from now
// instead of catching up.
constexpr std::uint64_t kDelaySlackMs = 100;

// The PC's timer divides this clock to make the speaker's tone.
constexpr unsigned kTimerHz = 1193182;

struct Runtime {
  device::Host* host = nullptr;
  bool deadlineValid = false;
  std::uint64_t deadline = 0;
  // A clock that takes Delay over while it is set (the picture controls').
  void (*delayClock)(unsigned ms) = nullptr;
  unsigned tone = 0;  // the speaker's, as the last Sound set it
  bool quitRequested = false;
};

Runtime runtime;

}  // namespace

namespace device {

void InstallHost(Host* host) { runtime.host = host; }

Host* InstalledHost() { return runtime.host; }

Host& TheHost() {
  if (runtime.host == nullptr) {
    std::fputs("kinetra: no host installed for the device layer\n", stderr);
    std::abort();
  }
  return *runtime.host;
}

void RequestQuit() { runtime.quitRequested = true; }

bool QuitRequested() { return runtime.quitRequested; }

void CheckQuit() {
  if (runtime.quitRequested) Halt(0);
}

void RestartDelayClock() { runtime.deadlineValid = false; }

void StartDelayClockNow() {
  runtime.deadline = TheHost().NowMs();
  runtime.deadlineValid = true;
}

void ResetRuntime() {
  runtime.deadlineValid = false;
  runtime.deadline = 0;
  runtime.quitRequested = false;
  runtime.delayClock = nullptr;
  runtime.tone = 0;
}

}  // namespace device

namespace device {

std::uint64_t NextDelayDeadline(unsigned ms) {
  Host& host = TheHost();
  const std::uint64_t now = host.NowMs();
  // Each step is due ms after the previous one was due, however long the drawing
  // in between (or the host's oversleeping) took; only a clock far behind, or
  // the first delay after a wait for the user, starts from now.
  const bool onTime = runtime.deadlineValid && now <= runtime.deadline + kDelaySlackMs;
  runtime.deadline = (onTime ? runtime.deadline : now) + ms;
  runtime.deadlineValid = true;
  host.Report({DeviceEvent::Kind::Delay, static_cast<long>(ms), TheScreen().mode, {}});
  return runtime.deadline;
}

void MoveDelayDeadline(std::uint64_t deadline) { runtime.deadline = deadline; }

void SetDelayClock(void (*delay)(unsigned ms)) { runtime.delayClock = delay; }

unsigned SpeakerTone() { return runtime.tone; }

}  // namespace device

void Delay(unsigned ms) {
  if (runtime.delayClock != nullptr) {
    runtime.delayClock(ms);
    return;
  }
  device::TheHost().SleepUntil(device::NextDelayDeadline(ms));
  device::CheckQuit();
}

void Sound(unsigned hz) {
  device::Host& host = device::TheHost();
  host.Report(
      {device::DeviceEvent::Kind::Sound, static_cast<long>(hz), device::TheScreen().mode, {}});
  if (hz == 0) {
    runtime.tone = 0;
    host.SetTone(0);
    return;
  }
  // The timer makes kTimerHz / n for a whole divisor n of at most 65535.
  const unsigned divisor = std::clamp((kTimerHz + hz / 2) / hz, 1u, 65535u);
  runtime.tone = (kTimerHz + divisor / 2) / divisor;
  host.SetTone(runtime.tone);
}

void NoSound() {
  device::Host& host = device::TheHost();
  host.Report({device::DeviceEvent::Kind::NoSound, 0, device::TheScreen().mode, {}});
  runtime.tone = 0;
  host.SetTone(0);
}

void Halt(int code) {
#if KINETRA_HALT_BY_LONGJMP
  device::JumpToProgramEnd(code);
#else
  throw device::ProgramHalt{code};
#endif
}

void HaltWithError(int code, CpStr message, std::string_view detail) {
  const std::string text = cp437::ToUtf8(message.bytes());
  // stdio, not iostream: the browser build would carry iostream's locale
  // machinery for these two lines.
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  device::DeviceEvent event{
      device::DeviceEvent::Kind::Error, code, device::TheScreen().mode, {}, text};
  event.detail = std::string(detail);
  device::TheHost().Report(event);
  Halt(code);
}

std::string GetDir() {
#ifdef __EMSCRIPTEN__
  // The browser's directory is a plain POSIX path; std::filesystem's error
  // reporting would be 10 KB of the wasm for it.
  char dir[4096];
  return ::getcwd(dir, sizeof dir) ? std::string(dir) : std::string();
#else
  return device::CurrentDirectory();
#endif
}
