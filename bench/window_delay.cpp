// kinetra-window-delay [DELAY_MS [software|accelerated|auto]]: the window host in
// a Delay with nothing to present. Opens the window, draws nothing, lets a
// first Delay settle, then prints the process's CPU time over a second Delay
// of DELAY_MS (default 5000; the sampling thread's own left out), its wake-ups a second (context
// switches of every thread, from /proc, sampled every 10 ms), and how late each of 100 Delay(20)
// steps after it returns against its due time (median, maximum):
//
//   {"delay_ms":5000,"wall_ms":5000.3,"cpu_ms":4.1,"wakeups_per_s":0.4,
//    "late_median_ms":0.1,"late_max_ms":0.9,"threads":[["kinetra",0.2],...]}
//
// kinetra-window-delay after-tone [software|accelerated|auto]: draws a frame
// (after which the audio device opens; SDL_AUDIODRIVER picks the driver), plays
// a 200 ms tone, and counts every thread's wake-ups in the 5 s after it ended:
// in the first second, and a second over the four after it:
//
//   {"audio":true,"first_s":96,"rest_per_s":0.5,"threads":[["kinetra",0.0],...]}
//
// The sampling thread itself is not counted.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/crt.h"
#include "device/host/host.h"
#include "device/host/screen.h"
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

struct ThreadCount {
  std::string name;
  long switches = 0;  // voluntary + involuntary
};

// Every thread of the process now, by thread id.
std::map<long, ThreadCount> ReadThreads() {
  std::map<long, ThreadCount> threads;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return threads;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    ThreadCount count;
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0)
        count.name = line.substr(line.find_first_not_of(" \t", 5));
      else if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
               line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        count.switches += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    threads[std::atol(entry->d_name)] = count;
  }
  closedir(dir);
  return threads;
}

// Samples every thread's context switches every 10 ms on a thread of its own,
// so that a thread that ends between two moments of interest is still counted
// up to its last 10 ms.
class Sampler {
 public:
  Sampler() {
    thread_ = std::thread([this] {
      self_ = static_cast<long>(syscall(SYS_gettid));
      while (!stop_) {
        timespec own{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
        ownCpuMs_ = own.tv_sec * 1e3 + own.tv_nsec / 1e6;
        const double t = WallMs();
        auto threads = ReadThreads();
        {
          std::lock_guard lock(mutex_);
          samples_.push_back({t, std::move(threads)});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~Sampler() {
    stop_ = true;
    thread_.join();
  }
  // The sampler's own CPU time so far (as of its last sample).
  double OwnCpuMs() const { return ownCpuMs_; }
  // Each thread's switches between two moments (a thread that began after
  // `from` counts from zero), the sampler's own left out: name and count,
  // in thread-id order.
  std::vector<std::pair<std::string, long>> Between(double from, double to) {
    std::lock_guard lock(mutex_);
    std::map<long, std::pair<std::string, long>> first, last;
    for (const auto& [t, threads] : samples_) {
      for (const auto& [tid, count] : threads) {
        if (tid == self_) continue;
        if (t <= from) first[tid] = {count.name, count.switches};
        if (t <= to) last[tid] = {count.name, count.switches};
      }
    }
    std::vector<std::pair<std::string, long>> out;
    for (const auto& [tid, end] : last) {
      const auto begin = first.find(tid);
      out.push_back({end.first, end.second - (begin == first.end() ? 0 : begin->second.second)});
    }
    return out;
  }

 private:
  struct Sample {
    double t;
    std::map<long, ThreadCount> threads;
  };
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long> self_{0};
  std::atomic<double> ownCpuMs_{0};
  std::mutex mutex_;
  std::vector<Sample> samples_;
};

long Total(const std::vector<std::pair<std::string, long>>& threads) {
  long total = 0;
  for (const auto& [name, n] : threads) total += n;
  return total;
}

void PrintThreads(const std::vector<std::pair<std::string, long>>& threads, double seconds) {
  std::printf("\"threads\":[");
  for (std::size_t i = 0; i < threads.size(); ++i)
    std::printf("%s[\"%s\",%.2f]", i ? "," : "", threads[i].first.c_str(),
                threads[i].second / seconds);
  std::printf("]");
}

void Draw() {
  device::Screen& screen = device::TheScreen();
  screen.mode = device::DisplayMode::Graphics;
  screen.pixels[0] = 15;
  ++screen.version;
}

}  // namespace

int main(int argc, char** argv) {
  const bool afterTone = argc > 1 && std::strcmp(argv[1], "after-tone") == 0;
  const unsigned delayMs =
      argc > 1 && !afterTone ? static_cast<unsigned>(std::atoi(argv[1])) : 5000;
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
  if (afterTone) {
    double ended = 0;
    Sampler sampler;
    bool audio = false;
    device::RunProgram([&] {
      Draw();
      for (int i = 0; i < 400 && !host.AudioTried(); ++i) Delay(5);
      audio = host.HasAudio();
      // A sound server's first blocks can take a second or more to be asked for.
      Delay(2000);
      Sound(440);
      Delay(200);
      NoSound();
      ended = WallMs();
      Delay(5000);
      Delay(50);  // the sampler has its sample after the 5 s
    });
    const auto first = sampler.Between(ended, ended + 1000);
    const auto rest = sampler.Between(ended + 1000, ended + 5000);
    device::InstallHost(nullptr);
    std::printf("{\"audio\":%s,\"first_s\":%ld,\"rest_per_s\":%.2f,", audio ? "true" : "false",
                Total(first), Total(rest) / 4.0);
    PrintThreads(rest, 4.0);
    std::printf("}\n");
    return 0;
  }
  double cpu = 0, wall = 0, wall0 = 0;
  std::vector<double> late;
  Sampler sampler;
  device::RunProgram([&] {
    // Long enough for an audio device opened after the first present to
    // have been paused and closed again.
    Delay(1000);
    // The process's CPU time but the sampler's.
    const double cpu0 = ProcessCpuMs() - sampler.OwnCpuMs();
    wall0 = WallMs();
    Delay(delayMs);
    cpu = ProcessCpuMs() - sampler.OwnCpuMs() - cpu0;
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
  // The long Delay's own wake-ups: from just after it began to just before it ended.
  const auto during = sampler.Between(wall0 + 20, wall0 + delayMs - 20);
  const double seconds = (delayMs - 40) / 1000.0;
  std::sort(late.begin(), late.end());
  const double median = late.empty() ? 0 : late[late.size() / 2];
  const double worst = late.empty() ? 0 : late.back();
  std::printf(
      "{\"delay_ms\":%u,\"wall_ms\":%.1f,\"cpu_ms\":%.2f,\"wakeups_per_s\":%.2f,"
      "\"late_median_ms\":%.2f,\"late_max_ms\":%.2f,",
      delayMs, wall, cpu, Total(during) / seconds, median, worst);
  PrintThreads(during, seconds);
  std::printf("}\n");
  return 0;
}
