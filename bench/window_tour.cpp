// kinetra-window-tour: the whole program in the real window host, its keys from a
// key script (each pressed at the wait it is meant for, as the headless runner
// presses them), and a log of the program's device events on the real clock:
//
//   kinetra-window-tour [--renderer=software|accelerated|auto] [--fullscreen]
//                       --keys "SCRIPT" --log FILE
//
// The log holds one JSON line an event ({"ev":"initgraph","result":0,"t":12.345,
// "preempted":3}, "delay" with "ms", "wait" with "n", "closegraph"; "t" in
// milliseconds since the host opened, to the microsecond; "preempted" the
// program thread's involuntary context switches so far, which tell a stall
// of the machine's making from the program's own), then a summary line:
//
//   {"ev":"summary","exit":0,"cpu_s":1.23,"peak_mb":17.1,"renderer":"software (...)",
//    "presents":..,"frames":..,"repeats":..,"present_ms":..,"send_ms":..,"present_cpu_ms":..,
//    "memcpy_ms":..,"width":640,"height":480,"refresh_hz":60}
//
// present_ms is the mean wall time of a present (drawing the picture into the
// window included), send_ms the part SDL took to hand it to the display,
// memcpy_ms the least time of copying the window's pixels once.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "device/host/host.h"
#include "hosts/headless/key_script.h"
#include "hosts/window/window_host.h"
#include "program/program.h"

namespace {

double PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Times the program's thread was taken off its core while it could run.
long Preempted() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The least time of copying `bytes` from one buffer to another.
double MemcpyMs(std::size_t bytes) {
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  double best = 1e9;
  for (int k = 0; k < 20; ++k) {
    from[k] = static_cast<unsigned char>(k);
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (to[5] == 0xEE) std::puts("");  // keeps the copies
  return best;
}

// The window host with a scripted user and a clock-stamped log.
class TourHost final : public device::Host {
 public:
  TourHost(window::WindowHost& inner, std::vector<device::HostKey> keys, std::FILE* log)
      : inner_(inner), keys_(std::move(keys)), log_(log), t0_(std::chrono::steady_clock::now()) {}

  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void PumpEvents() override { inner_.PumpEvents(); }
  void SleepUntil(std::uint64_t deadlineMs) override { inner_.SleepUntil(deadlineMs); }
  void SetTone(unsigned hz) override { inner_.SetTone(hz); }
  void WaitForInput(device::WaitKind kind, long n, const device::KeyOffer& offer) override {
    if (next_ < keys_.size()) {
      inner_.PumpEvents();  // the wait's screen goes to the window
      device::PushKey(keys_[next_++]);
      return;
    }
    inner_.PumpEvents();
    if (!ended_) {
      ended_ = true;
      device::RequestQuit();  // the script is done
      return;
    }
    // A wait for a key has no timeout: only a key or quitting ends it.
    inner_.WaitForInput(kind, n, offer);
  }
  void Report(const device::DeviceEvent& event) override {
    const double t =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
    using Kind = device::DeviceEvent::Kind;
    switch (event.kind) {
      case Kind::InitGraph:
        std::fprintf(log_, "{\"ev\":\"initgraph\",\"result\":%ld,\"t\":%.3f,\"preempted\":%ld}\n",
                     event.value, t, Preempted());
        break;
      case Kind::CloseGraph:
        std::fprintf(log_, "{\"ev\":\"closegraph\",\"t\":%.3f}\n", t);
        break;
      case Kind::Delay:
        std::fprintf(log_, "{\"ev\":\"delay\",\"ms\":%ld,\"t\":%.3f,\"preempted\":%ld}\n",
                     event.value, t, Preempted());
        break;
      case Kind::Wait:
        std::fprintf(log_, "{\"ev\":\"wait\",\"n\":%ld,\"t\":%.3f}\n", event.value, t);
        break;
      default:
        break;
    }
    inner_.Report(event);
  }

 private:
  window::WindowHost& inner_;
  std::vector<device::HostKey> keys_;
  std::size_t next_ = 0;
  bool ended_ = false;
  std::FILE* log_;
  std::chrono::steady_clock::time_point t0_;
};

}  // namespace

int main(int argc, char** argv) {
  window::WindowOptions options;
  bool fullscreen = false;
  std::string script, logPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--renderer=", 0) == 0) {
      const auto renderer = window::ParseRendererOption(arg.substr(11));
      if (!renderer) return 2;
      options.renderer = *renderer;
    } else if (arg == "--fullscreen") {
      fullscreen = true;
    } else if (arg == "--keys" && i + 1 < argc) {
      script = argv[++i];
    } else if (arg == "--log" && i + 1 < argc) {
      logPath = argv[++i];
    } else {
      std::fprintf(stderr, "kinetra-window-tour: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  const device::headless::KeyScript parsed = device::headless::ParseKeyScript(script);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kinetra-window-tour: %s\n", parsed.error.c_str());
    return 2;
  }
  std::vector<device::HostKey> keys;
  for (const auto& token : parsed.tokens)
    for (const device::HostKey& key : token.keys) keys.push_back(key);
  std::FILE* log = std::fopen(logPath.c_str(), "w");
  if (!log) return 2;

  int code;
  window::PresentStats stats;
  std::string renderer;
  {
    window::WindowHost window;
    std::string error;
    options.fullscreen = fullscreen;  // at full size before the first page
    if (!window.Open(error, options)) {
      std::fprintf(stderr, "kinetra-window-tour: %s\n", error.c_str());
      return 1;
    }
    TourHost host(window, keys, log);
    device::InstallHost(&host);
    code = device::RunProgram(KinetraProgram);
    device::InstallHost(nullptr);
    stats = window.Stats();
    renderer = window.RendererDescription();
  }
  const double cpu = CpuSeconds();
  const double peak = PeakMb();
  const double copy =
      MemcpyMs(static_cast<std::size_t>(stats.windowWidth) * stats.windowHeight * 4);
  std::string quoted;
  for (char c : renderer) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  std::fprintf(log,
               "{\"ev\":\"summary\",\"exit\":%d,\"cpu_s\":%.3f,\"peak_mb\":%.1f,"
               "\"renderer\":\"%s\",\"presents\":%llu,\"frames\":%llu,\"repeats\":%llu,"
               "\"present_ms\":%.4f,\"send_ms\":%.4f,\"present_cpu_ms\":%.4f,\"memcpy_ms\":%.4f,"
               "\"width\":%d,"
               "\"height\":%d,\"refresh_hz\":%d}\n",
               code, cpu, peak, quoted.c_str(), static_cast<unsigned long long>(stats.presents),
               static_cast<unsigned long long>(stats.frames),
               static_cast<unsigned long long>(stats.repeats),
               stats.presents ? stats.presentNs / 1e6 / stats.presents : 0.0,
               stats.presents ? stats.sendNs / 1e6 / stats.presents : 0.0,
               stats.presents ? stats.presentCpuNs / 1e6 / stats.presents : 0.0, copy,
               stats.windowWidth, stats.windowHeight, stats.refreshHz);
  std::fclose(log);
  return code;
}
