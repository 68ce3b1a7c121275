// The monkey: seeded random key scripts thrown at the program.
//
//   kinetra_monkey --runner PATH [--data DIR] [--runs N] [--keys K] [--seed S]
//                  [--timeout-ms T] [--work DIR] [--predict on|off]
//
// Each run draws K random key tokens (navigation keys, function and Alt keys,
// letters, `type:` lines, `early:` keys pressed during animations) from its
// seed and plays them twice:
//   - through the headless runner, the whole program from its title screen:
//     it must end by itself (Quit, or the script used up at a wait) within T
//     ms of real time, with exit code 0 or 3, nothing on stderr but the
//     runner's own line, every CloseGraph with no screen-image buffer taken,
//     and a virtual clock that stays within a bound;
//   - in this process, on one section, entered again each time it returns (the introduction,
//   chapter 1, chapter 2,
//     the problem set) with every page checked as it returns: the page number
//     exactly one up or down, or the same for a lesson with a picture (R on the
//     finished picture replays it: the chapter enters the lesson again for it)
//     (the problem number: one up or down, the same,
//     past the end for the menu, or the number typed at the prompt), text
//     mode again, no screen-image buffer still taken.
// With --predict on, both ask a prediction before each moving picture.
// Prints the runs and keys survived; exits 1 with the seed and script of the
// first failure.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "chapter/prediction.h"
#include "chapter1/chapter1.h"
#include "chapter2/chapter2.h"
#include "device/crt.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "intro/introduction.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "tests/support/headless_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string runner;
  std::string data = KINETRA_DATA_DIR;
  int runs = 20;
  int keys = 100;
  std::uint32_t seed = 1;
  int timeoutMs = 20000;
  std::string work;
  bool predict = false;
};

// ---- the scripts -----------------------------------------------------------

struct Weighted {
  int weight;
  std::vector<std::string> tokens;  // one of them, uniformly
};

std::vector<std::string> Range(const std::string& prefix, char from, char to) {
  std::vector<std::string> names;
  for (char c = from; c <= to; ++c) names.push_back(prefix + c);
  return names;
}

const std::vector<Weighted>& Vocabulary() {
  static const std::vector<Weighted> vocabulary = [] {
    std::vector<std::string> function;
    for (int i = 1; i <= 10; ++i) function.push_back("F" + std::to_string(i));
    return std::vector<Weighted>{
        {16, {"PgDn"}},
        {9, {"PgUp"}},
        {12, {"Enter"}},
        {5, {"Down"}},
        {4, {"Up"}},
        {6, {"Left"}},
        {7, {"Right"}},
        {3, {"Home"}},
        {3, {"Esc", "Ctrl+["}},
        {3, {"Space"}},
        {2, {"End", "Ins", "Del", "Tab", "Backspace", "Ctrl+H", "Ctrl+M"}},
        {3, function},
        {3, Range("Alt+", 'A', 'Z')},
        {2, Range("KP", '0', '9')},
        {3, {"a", "x", "q", "7", "1", "-", "0", "?", "/"}},
    };
  }();
  return vocabulary;
}

// A line for the prompts: a problem number, one out of range, garbage, or
// a long run of characters.
std::string TypedToken(std::mt19937& rng) {
  static const char* const kLines[] = {"5",  "16",    "0",     "17", "-5", "99999", "7x",
                                       "12", "abc",   "3",     "+8", "-",  "32768", "1e3",
                                       "/",  "/tmp/", "/nope", "9",  "14", "00002"};
  const int pick = static_cast<int>(rng() % 24);
  if (pick < 20) return std::string("type:") + kLines[pick];
  if (pick < 22) return "type:" + std::string(1 + rng() % 300, static_cast<char>('a' + rng() % 26));
  return "type:" + std::to_string(static_cast<int>(rng() % 40) - 10);
}

std::string PlainToken(std::mt19937& rng) {
  int total = 0;
  for (const Weighted& w : Vocabulary()) total += w.weight;
  int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
  for (const Weighted& w : Vocabulary()) {
    if (pick < w.weight) return w.tokens[rng() % w.tokens.size()];
    pick -= w.weight;
  }
  return "Enter";
}

std::vector<std::string> MakeScript(std::uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::vector<std::string> script;
  for (int i = 0; i < count; ++i) {
    const unsigned kind = rng() % 100;
    if (kind < 6) {
      script.push_back(TypedToken(rng));
    } else if (kind < 14) {
      script.push_back("early:" + PlainToken(rng));
    } else {
      script.push_back(PlainToken(rng));
    }
  }
  return script;
}

std::string Joined(const std::vector<std::string>& script) {
  std::string text;
  for (const std::string& token : script) text += token + "\n";
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- the whole program through the runner ----------------------------------

struct ProgramResult {
  std::string failure;  // empty when the run held
  long keysTaken = 0;
  long virtualMs = 0;
  int exitCode = -1;
};

// The longest a single key can set going: the longest animation is well under
// a minute of virtual time.
constexpr long kVirtualMsPerKey = 60000;

ProgramResult RunProgramScript(const Options& options, const fs::path& dir,
                               const std::vector<std::string>& script) {
  ProgramResult result;
  const fs::path keys = dir / "keys", log = dir / "log", err = dir / "stderr";
  std::ofstream(keys, std::ios::binary | std::ios::trunc) << Joined(script);
  std::vector<std::string> args = {options.runner, "--data", options.data, "--keys",
                                   keys.string(),  "--log",  log.string()};
  if (options.predict) args.push_back("--predict");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.failure = "cannot start the runner " + options.runner;
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(options.timeoutMs)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.failure = "hang: still running after " + std::to_string(options.timeoutMs) + " ms";
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFSIGNALED(status)) {
    result.failure = "crash: signal " + std::to_string(WTERMSIG(status));
    return result;
  }
  result.exitCode = WEXITSTATUS(status);
  const std::string errors = ReadAll(err);
  const std::string logText = ReadAll(log);
  std::istringstream lines(logText);
  std::string line;
  bool exited = false;
  while (std::getline(lines, line)) {
    if (line.find("\"ev\":\"key\"") != std::string::npos) ++result.keysTaken;
    if (line.find("\"ev\":\"closegraph\"") != std::string::npos &&
        line.find("\"images\":0}") == std::string::npos)
      result.failure = "CloseGraph with screen-image buffers still taken: " + line;
    if (line.find("\"ev\":\"exit\"") != std::string::npos) exited = true;
    if (line.rfind("{\"t\":", 0) == 0) result.virtualMs = std::stol(line.substr(5));
  }
  if (!result.failure.empty()) return result;
  if (result.exitCode != 0 && result.exitCode != 3) {
    result.failure = "exit code " + std::to_string(result.exitCode) + ": " + errors;
  } else if (!exited) {
    result.failure = "the log has no exit line";
  } else if (result.exitCode == 3 &&
             errors.rfind("kinetra-headless: key script exhausted", 0) != 0) {
    result.failure = "stderr: " + errors;
  } else if (result.exitCode == 0 && !errors.empty()) {
    result.failure = "stderr: " + errors;
  } else if (result.virtualMs > kVirtualMsPerKey * (static_cast<long>(script.size()) + 1)) {
    result.failure = "virtual time " + std::to_string(result.virtualMs) + " ms for " +
                     std::to_string(script.size()) + " keys";
  }
  return result;
}

// ---- one section in this process, every page checked -----------------------

std::string contractFailure;  // the first broken page contract of a section run

void Expect(bool held, const std::string& what) {
  if (!held && contractFailure.empty()) contractFailure = what;
}

// After any page: back in text mode with no screen-image buffer taken.
void ExpectPageLeftClean(const std::string& page) {
  Expect(device::TheScreen().mode == device::DisplayMode::Text,
         page + " returned in graphics mode");
  Expect(ImagesTaken() == 0, page + " returned with screen-image buffers taken");
}

void ExpectTurned(const std::string& page, std::int16_t before, std::int16_t after) {
  Expect(after == before - 1 || after == before + 1,
         page + " left page " + std::to_string(after) + " (from " + std::to_string(before) + ")");
  ExpectPageLeftClean(page);
}

template <const ChapterInfo* chapter, int index>
void CheckedLesson(std::int16_t& page) {
  const std::int16_t before = page;
  Expect(before == index + 1,
         "lesson " + std::to_string(index + 1) + " called for page " + std::to_string(before));
  chapter->lessons[index](page);
  // Every lesson has a moving picture but the first of chapter 1, and R on a
  // finished picture returns the same page to have it played again.
  const bool hasPicture = !(chapter == &kChapter1 && index == 0);
  if (hasPicture && page == before)
    ExpectPageLeftClean("lesson " + std::to_string(index + 1) + " (for a replay)");
  else
    ExpectTurned("lesson " + std::to_string(index + 1), before, page);
}

template <const ChapterInfo* chapter>
ChapterInfo CheckedChapter() {
  ChapterInfo checked = *chapter;
  checked.lessons = {CheckedLesson<chapter, 0>, CheckedLesson<chapter, 1>,
                     CheckedLesson<chapter, 2>, CheckedLesson<chapter, 3>,
                     CheckedLesson<chapter, 4>, CheckedLesson<chapter, 5>};
  return checked;
}

void CheckedIntroduction() {
  std::int16_t page = 1;
  do {
    const std::int16_t before = page;
    if (page == 1)
      IntroPage1(page);
    else if (page == 2)
      IntroPage2(page);
    else
      IntroPage3(page);
    ExpectTurned("introduction page " + std::to_string(before), before, page);
  } while (page >= 1 && page <= 3);
}

std::string ScreenRow(int row0) {
  std::string row;
  for (int col = 0; col < device::kTextCols; ++col)
    row += static_cast<char>(device::TheScreen().Cell(col, row0).ch);
  return row;
}

// A number was typed at the prompt: the button bar is still there, and its
// hint line has given way to the prompt, which the typed line scrolled away.
bool NumberTyped() {
  return ScreenRow(24).find("Go To Problem #") != std::string::npos &&
         ScreenRow(23).find("Use <- or -> key to select") == std::string::npos;
}

void CheckedProblems() {
  std::int16_t n = 1;
  do {
    const std::int16_t before = n;
    ShowProblem(n);
    const bool typed = NumberTyped();
    Expect(typed || n == before - 1 || n == before || n == before + 1 || n == 20 || n == 21,
           "problem " + std::to_string(before) + " left " + std::to_string(n));
    ExpectPageLeftClean("problem " + std::to_string(before));
  } while (n >= 1 && n <= ProblemCount);
}

struct SectionResult {
  std::string failure;
  long keysTaken = 0;
};

SectionResult RunSection(const Options& options, int section,
                         const std::vector<std::string>& script) {
  contractFailure.clear();
  const HeadlessRun run = RunHeadless(
      [section, &options] {
        SetPredictionsOn(options.predict);
        InitDataPath();
        // Back into the section each time it returns, until the keys run out.
        for (;;) switch (section) {
            case 0:
              CheckedIntroduction();
              break;
            case 1:
              RunChapter(CheckedChapter<&kChapter1>());
              break;
            case 2:
              RunChapter(CheckedChapter<&kChapter2>());
              break;
            default:
              CheckedProblems();
              break;
          }
      },
      {Joined(script), options.data});
  SectionResult result;
  for (const std::string& line : run.log)
    result.keysTaken += line.find("\"ev\":\"key\"") != std::string::npos;
  if (!contractFailure.empty()) {
    result.failure = contractFailure;
  } else if (run.exitCode != 0 && run.exitCode != 3) {
    result.failure = "exit code " + std::to_string(run.exitCode) + ": " + run.errors;
  }
  return result;
}

// ---- the driver -------------------------------------------------------------

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--runner")
      options.runner = value;
    else if (arg == "--data")
      options.data = value;
    else if (arg == "--runs")
      options.runs = std::stoi(value);
    else if (arg == "--keys")
      options.keys = std::stoi(value);
    else if (arg == "--seed")
      options.seed = static_cast<std::uint32_t>(std::stoul(value));
    else if (arg == "--timeout-ms")
      options.timeoutMs = std::stoi(value);
    else if (arg == "--work")
      options.work = value;
    else if (arg == "--predict" && (value == "on" || value == "off"))
      options.predict = value == "on";
    else
      return false;
  }
  return argc % 2 == 1 && !options.runner.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: kinetra_monkey --runner PATH [--data DIR] [--runs N] [--keys K] "
                 "[--seed S] [--timeout-ms T] [--work DIR] [--predict on|off]\n";
    return 2;
  }
  options.data = fs::absolute(options.data).string();
  const fs::path work = options.work.empty() ? fs::temp_directory_path() /
                                                   ("kinetra-monkey-" + std::to_string(getpid()))
                                             : fs::path(options.work);
  fs::create_directories(work);
  static const char* const kSections[] = {"introduction", "chapter 1", "chapter 2", "problems"};
  long programKeys = 0, sectionKeys = 0, maxVirtualMs = 0, quits = 0;
  for (int i = 0; i < options.runs; ++i) {
    const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(i);
    const std::vector<std::string> script = MakeScript(seed, options.keys);
    const ProgramResult program = RunProgramScript(options, work, script);
    const int section = static_cast<int>(seed % 4);
    SectionResult sectionRun;
    if (program.failure.empty()) sectionRun = RunSection(options, section, script);
    const std::string failure =
        !program.failure.empty()
            ? "whole program: " + program.failure
            : (sectionRun.failure.empty()
                   ? ""
                   : std::string(kSections[section]) + ": " + sectionRun.failure);
    if (!failure.empty()) {
      const fs::path kept = work / ("failed-seed-" + std::to_string(seed) + ".keys");
      std::ofstream(kept) << Joined(script);
      std::cerr << "monkey: seed " << seed << " FAILED: " << failure << "\n  script: " << kept
                << "\n";
      return 1;
    }
    programKeys += program.keysTaken;
    sectionKeys += sectionRun.keysTaken;
    maxVirtualMs = std::max(maxVirtualMs, program.virtualMs);
    quits += program.exitCode == 0;
  }
  std::error_code ignored;
  if (options.work.empty()) fs::remove_all(work, ignored);
  std::cout << "monkey: " << options.runs << " runs survived (seeds " << options.seed << " to "
            << options.seed + static_cast<std::uint32_t>(options.runs) - 1 << ", " << options.keys
            << " tokens each): " << programKeys << " keys taken by the whole program (" << quits
            << " runs reached Quit, longest " << maxVirtualMs / 1000 << " s virtual), "
            << sectionKeys << " by the checked sections\n";
  return 0;
}
