// The runtime: the host in use, the clock and speaker, and the program's end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "device/crt.h"
#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/progress.h"
#include "device/runtime_internal.h"

namespace {

// Thrown by Halt and caught only by RunProgram: unwinds the program to its entry
// point, releasing everything it holds on the way.
struct ProgramHalt {
  int code;
};

// A Delay that finds the clock this far past its deadline starts afresh from now
// instead of catching up.
constexpr std::uint64_t kDelaySlackMs = 100;

// The PC's timer divides this clock to make the speaker's tone.
constexpr unsigned kTimerHz = 1193182;

struct Runtime {
  device::Host* host = nullptr;
  bool deadlineValid = false;
  std::uint64_t deadline = 0;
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

int RunProgram(const std::function<void()>& body) {
  Host& host = TheHost();
  ResetConsole();
  ResetKeyboard();
  ResetProgress();
  gfx::ResetGraphics();
  runtime.deadlineValid = false;
  runtime.deadline = 0;
  runtime.quitRequested = false;
  host.SetTone(0);
  int code = 0;
  try {
    body();
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
  host.SetTone(0);
  host.Report({DeviceEvent::Kind::Exit, code, TheScreen().mode, {}});
  return code;
}

}  // namespace device

void Delay(unsigned ms) {
  device::Host& host = device::TheHost();
  const std::uint64_t now = host.NowMs();
  // Each step is due ms after the previous one was due, however long the drawing
  // in between (or the host's oversleeping) took; only a clock far behind, or
  // the first delay after a wait for the user, starts from now.
  const bool onTime = runtime.deadlineValid && now <= runtime.deadline + kDelaySlackMs;
  runtime.deadline = (onTime ? runtime.deadline : now) + ms;
  runtime.deadlineValid = true;
  host.Report(
      {device::DeviceEvent::Kind::Delay, static_cast<long>(ms), device::TheScreen().mode, {}});
  host.SleepUntil(runtime.deadline);
  device::CheckQuit();
}

void Sound(unsigned hz) {
  device::Host& host = device::TheHost();
  host.Report(
      {device::DeviceEvent::Kind::Sound, static_cast<long>(hz), device::TheScreen().mode, {}});
  if (hz == 0) {
    host.SetTone(0);
    return;
  }
  // The timer makes kTimerHz / n for a whole divisor n of at most 65535.
  const unsigned divisor = std::clamp((kTimerHz + hz / 2) / hz, 1u, 65535u);
  host.SetTone((kTimerHz + divisor / 2) / divisor);
}

void NoSound() {
  device::Host& host = device::TheHost();
  host.Report({device::DeviceEvent::Kind::NoSound, 0, device::TheScreen().mode, {}});
  host.SetTone(0);
}

void Halt(int code) { throw ProgramHalt{code}; }

void HaltWithError(int code, CpStr message, std::string_view detail) {
  const std::string text = cp437::ToUtf8(message.bytes());
  std::cerr << text << '\n';
  if (!detail.empty()) std::cerr << detail << '\n';
  std::cerr << std::flush;
  device::DeviceEvent event{
      device::DeviceEvent::Kind::Error, code, device::TheScreen().mode, {}, text};
  event.detail = std::string(detail);
  device::TheHost().Report(event);
  Halt(code);
}

void RunError(int code, std::string_view fileName) {
  const CpString message = CpString::FromBytes("Runtime error " + std::to_string(code));
  WriteLn(message);
  HaltWithError(code, message, "File: " + std::string(fileName));
}

std::string GetDir() {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::current_path(error);
  return error ? std::string() : dir.string();
}
