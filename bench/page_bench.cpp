// kinetra-page-bench: runs every graphics page of the program on its own, on the
// headless host with the virtual clock, and prints one JSON line a page:
//
//   {"page":"chapter 1 lesson 2","lesson":"First law example","delays":[..],
//    "frames_ns":[..],"keys":N}
//
// A frame is the program's own work between two calls into the host: from the
// page's InitGraph to its first Delay, from each Delay to the next, and from the
// last Delay to the page's wait for its key. frames_ns holds each frame's thread
// CPU time, the least over the repetitions asked for (the machine's noise only
// ever adds).
//
//   kinetra-page-bench DATA_DIR [REPETITIONS]
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "chapter1/chapter1.h"
#include "chapter1/lessons.h"
#include "chapter2/chapter2.h"
#include "chapter2/lessons.h"
#include "device/host/host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "title/title_screen.h"

namespace {

std::uint64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

// One graphics page as it ran: InitGraph to CloseGraph.
struct Bracket {
  std::vector<long> delays;
  std::vector<std::uint64_t> frames;
  bool waited = false;  // the page's first wait for a key has ended its last frame
};

// The headless host, timing the program's work between its calls.
class TimingHost : public device::headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  std::vector<Bracket> brackets;

  void SleepUntil(std::uint64_t deadlineMs) override {
    EndFrame();
    HeadlessHost::SleepUntil(deadlineMs);
    mark_ = ThreadCpuNs();
  }
  void WaitForInput(device::WaitKind kind, long waitNumber,
                    const device::KeyOffer& offer) override {
    if (open_ && !brackets.back().waited) {
      EndFrame();
      brackets.back().waited = true;
    }
    HeadlessHost::WaitForInput(kind, waitNumber, offer);
    mark_ = ThreadCpuNs();
  }
  void Report(const device::DeviceEvent& event) override {
    using Kind = device::DeviceEvent::Kind;
    if (event.kind == Kind::InitGraph && event.value == 0) {
      brackets.emplace_back();
      open_ = true;
      mark_ = ThreadCpuNs();
    } else if (event.kind == Kind::CloseGraph) {
      open_ = false;
    } else if (event.kind == Kind::Delay && open_ && !brackets.back().waited) {
      brackets.back().delays.push_back(event.value);
    }
    HeadlessHost::Report(event);
  }

 private:
  void EndFrame() {
    const std::uint64_t now = ThreadCpuNs();
    if (open_ && !brackets.back().waited) brackets.back().frames.push_back(now - mark_);
  }
  bool open_ = false;
  std::uint64_t mark_ = 0;
};

struct Page {
  std::string name;
  std::string lesson;  // empty for the pages that are not lessons
  std::string keys;
  std::function<void()> body;
};

// Lesson names, by procedure; a lesson missing here is named by its place.
struct LessonName {
  LessonProc proc;
  const char* name;
};
const LessonName kLessonNames[] = {
    {NewtonsLawsLesson, "Newton's laws"},
    {FirstLawExampleLesson, "First law example"},
    {MassAndWeightLesson, "Mass and weight"},
    {GravitationLesson, "Gravitation"},
    {FrictionLesson, "Friction"},
    {ActionReactionLesson, "Action and reaction"},
    {CurvilinearMotionLesson, "Curvilinear motion"},
    {CircularMotionLesson, "Circular motion"},
    {EffectiveWeightLesson, "Effective weight"},
    {RigidBodyLesson, "Rigid body"},
    {MomentOfInertiaLesson, "Moment of inertia"},
    {TorqueLesson, "Torque"},
};

std::string NameOf(LessonProc proc) {
  for (const LessonName& entry : kLessonNames)
    if (entry.proc == proc) return entry.name;
  return {};
}

// Enough PgDn for any lesson's pages; a lesson returns once its page turns.
std::string ManyPageDowns() {
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "PgDn ";
  return keys;
}

std::vector<Page> Pages() {
  std::vector<Page> pages;
  pages.push_back({"title screen", "", "Space", [] {
                     InitDataPath();
                     ShowTitleScreen();
                   }});
  const ChapterInfo* chapters[] = {&kChapter1, &kChapter2};
  for (int c = 0; c < 2; ++c) {
    const ChapterInfo& chapter = *chapters[c];
    const std::string prefix = "chapter " + std::to_string(c + 1);
    // The title page, then the script runs out at lesson 1's first wait.
    pages.push_back({prefix + " title page", "", "Space", [&chapter] {
                       InitDataPath();
                       RunChapter(chapter);
                     }});
    for (int k = 0; k < 6; ++k) {
      const LessonProc proc = chapter.lessons[static_cast<std::size_t>(k)];
      pages.push_back(
          {prefix + " lesson " + std::to_string(k + 1), NameOf(proc), ManyPageDowns(), [proc, k] {
             InitDataPath();
             std::int16_t page = static_cast<std::int16_t>(k + 1);
             proc(page);
           }});
    }
  }
  pages.push_back({"problems overview", "", "Space", [] {
                     InitDataPath();
                     ShowProblems();
                   }});
  return pages;
}

std::vector<Bracket> RunPage(const Page& page) {
  device::headless::KeyScript script = device::headless::ParseKeyScript(page.keys);
  device::headless::HeadlessConfig config;
  config.script = std::move(script.tokens);
  TimingHost host(std::move(config));
  device::InstallHost(&host);
  std::ostringstream quiet;  // "key script exhausted" is how some pages end here
  std::streambuf* errors = std::cerr.rdbuf(quiet.rdbuf());
  device::RunProgram(page.body);
  std::cerr.rdbuf(errors);
  device::InstallHost(nullptr);
  return host.brackets;
}

std::string JsonEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

template <typename T>
std::string JsonList(const std::vector<T>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(values[i]);
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: kinetra-page-bench DATA_DIR [REPETITIONS]\n";
    return 2;
  }
  std::filesystem::current_path(argv[1]);
  const int repetitions = argc > 2 ? std::max(1, std::stoi(argv[2])) : 5;
  for (const Page& page : Pages()) {
    std::vector<Bracket> best = RunPage(page);
    for (int r = 1; r < repetitions; ++r) {
      const std::vector<Bracket> again = RunPage(page);
      for (std::size_t b = 0; b < best.size() && b < again.size(); ++b) {
        std::vector<std::uint64_t>& frames = best[b].frames;
        for (std::size_t f = 0; f < frames.size() && f < again[b].frames.size(); ++f)
          frames[f] = std::min(frames[f], again[b].frames[f]);
      }
    }
    if (best.empty()) {
      std::cout << "{\"page\":\"" << JsonEscaped(page.name) << "\",\"lesson\":\""
                << JsonEscaped(page.lesson) << "\",\"graphics\":false}\n";
    }
    for (std::size_t b = 0; b < best.size(); ++b) {
      std::string name = page.name;
      if (best.size() > 1) name += " (" + std::to_string(b + 1) + ")";
      std::cout << "{\"page\":\"" << JsonEscaped(name) << "\",\"lesson\":\""
                << JsonEscaped(page.lesson)
                << "\",\"graphics\":true,\"delays\":" << JsonList(best[b].delays)
                << ",\"frames_ns\":" << JsonList(best[b].frames) << "}\n";
    }
  }
  return 0;
}
