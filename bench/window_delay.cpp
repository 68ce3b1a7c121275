// kinetra-window-delay [DELAY_MS [software|accelerated|auto]]: the window host in
// a Delay with nothing to present. Opens
// the window, draws nothing, lets a first Delay settle, then prints the process's
// CPU time over a second Delay of DELAY_MS (default 5000), and how late each of
// 100 Delay(20) steps after it returns against its due time (median, maximum):
//
//   {"delay_ms":5000,"wall_ms":5000.3,"cpu_ms":4.1,"late_median_ms":0.1,"late_max_ms":0.9}
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/host/host.h"
#include "hosts/window/window_host.h"

namespace {

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double WallMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned delayMs = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 5000;
  window::WindowOptions options;
  if (argc > 2) {
    const auto renderer = window::ParseRendererOption(argv[2]);
    if (!renderer) return 2;
    options.renderer = *renderer;
  }
  window::WindowHost host;
  std::string error;
  if (!host.Open(error, options)) {
    std::fprintf(stderr, "kinetra-window-delay: %s\n", error.c_str());
    return 1;
  }
  device::InstallHost(&host);
  double cpu = 0, wall = 0;
  std::vector<double> late;
  device::RunProgram([&] {
    Delay(300);
    const double cpu0 = ProcessCpuMs(), wall0 = WallMs();
    Delay(delayMs);
    cpu = ProcessCpuMs() - cpu0;
    wall = WallMs() - wall0;
    // Each step is due 20 ms after the one before, counted from the long
    // Delay's own due time.
    const double due0 = wall0 + delayMs;
    for (int k = 1; k <= 100; ++k) {
      Delay(20);
      late.push_back(WallMs() - (due0 + 20.0 * k));
    }
  });
  device::InstallHost(nullptr);
  std::sort(late.begin(), late.end());
  const double median = late.empty() ? 0 : late[late.size() / 2];
  const double worst = late.empty() ? 0 : late.back();
  std::printf(
      "{\"delay_ms\":%u,\"wall_ms\":%.1f,\"cpu_ms\":%.2f,\"late_median_ms\":%.2f,"
      "\"late_max_ms\":%.2f}\n",
      delayMs, wall, cpu, median, worst);
  return 0;
}
