// What the program does with data files and typed input that are wrong in the
// ways a teacher's editor or a student's fingers make them: each case is a
// row of the bad-input table (docs/reliability.md). Rows the reader's, the
// pages' and the prompts' own tests already hold are not repeated here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/graph_internal.h"
#include "device/host/screen.h"
#include "intro/introduction.h"
#include "problems/answer_feedback.h"
#include "problems/problem_test_fixture.h"
#include "shell/data_path.h"
#include "shell/graphics_page.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using problem_test::At;
using problem_test::ProblemPath;
using problem_test::Row;
using problem_test::RunProblem;
using problem_test::StoredProblem;
using problem_test::Text;
using problem_test::WriteFile;

fs::path ScratchDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("kinetra_reliability_" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  return dir;
}

// Introduction page 1 from a file of these bytes; PgDn turns it.
struct IntroRun {
  HeadlessRun run;
  std::int16_t page = 1;
};

IntroRun RunIntroPage(const std::string& bytes, const std::string& name) {
  const fs::path dir = ScratchDir("intro_" + name);
  WriteFile((dir / "intr1.tex").string(), bytes);
  IntroRun result;
  result.run = RunHeadless(
      [&] {
        InitDataPath();
        IntroPage1(result.page);
      },
      {"PgDn", dir.string()});
  return result;
}

// The text area of an introduction page: columns 9-76, trailing blanks removed.
std::string IntroRow(const device::Screen& s, int row) {
  std::string text = Text(s, 9, row, 68);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(BadInputIntroduction, OddFilesShowAsTheirLinesAndThePageStillTurns) {
  const std::string hundredK(100 * 1024, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;  // rows 5 on, of the text area
  };
  const Case cases[] = {
      {"a file of only Ctrl-Z", "\x1a", {"", "", ""}},
      {"a file of Ctrl-Z and text after it", std::string("\x1a") + "hidden\r\n", {"", ""}},
      {"NUL bytes are characters of the line",
       std::string("a\0b\r\n\0\r\nnext\r\n", 12),
       {std::string("a\0b", 3), std::string(1, '\0'), "next"}},
      {"a 100 kB line: its first 255 characters, wrapped, then the next line",
       hundredK + "\r\nnext\r\n",
       {std::string(68, 'x'), std::string(68, 'x'), std::string(68, 'x'), std::string(51, 'x'),
        "next", ""}},
      {"a 100 kB file without a line end",
       hundredK,
       {std::string(68, 'x'), std::string(68, 'x'), std::string(68, 'x'), std::string(51, 'x'),
        ""}},
  };
  int index = 0;
  for (const Case& c : cases) {
    const IntroRun r = RunIntroPage(c.bytes, std::to_string(index++));
    ASSERT_EQ(r.run.exitCode, 0) << c.what << r.run.errors;
    EXPECT_EQ(r.page, 2) << c.what;
    ASSERT_EQ(r.run.waits.size(), 1u) << c.what;
    const device::Screen& s = r.run.waits[0];
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(IntroRow(s, 5 + static_cast<int>(i)), c.rows[i]) << c.what << ", row " << 5 + i;
    // The box and the footer are whole.
    EXPECT_EQ(Text(s, 30, 1, 12), "INTRODUCTION") << c.what;
    EXPECT_EQ(At(s, 2, 24).ch, 200) << c.what;
    EXPECT_EQ(At(s, 79, 24).ch, 188) << c.what;
  }
}

// Problem 1 from a file of these bytes.
problem_test::ProblemRun RunProblemFile(const std::string& bytes, const std::string& name,
                                        const std::string& keys) {
  const fs::path dir = ScratchDir("problem_" + name);
  WriteFile(ProblemPath(dir, 1), bytes);
  return RunProblem(dir, 1, keys);
}

const std::vector<std::string> kLines = {"q1", "q2", "ansA", "ansB", "ansC", "ansD", "e1", "e2"};

TEST(BadInputProblems, AFileOfOnlyCtrlZIsAProblemOfNothingWithNoRightAnswer) {
  // No counts: no question lines, no explanation lines, no answer is right.
  // "Correct Answer" still leads to the (empty) explanation.
  const auto r = RunProblemFile("\x1a", "ctrlz", "Enter Right Right Enter Space");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
  EXPECT_EQ(r.next, 2);
  ASSERT_EQ(r.run.waits.size(), 5u);
  EXPECT_EQ(Row(r.run.waits[0], 11, 4), "");
  EXPECT_EQ(Row(r.run.waits[0], 12, 16), "A:");
  EXPECT_EQ(Row(r.run.waits[1], 6, 15), "Sorry, your answer is incorrect.");
  const device::Screen& explanation = r.run.waits[4];
  EXPECT_EQ(At(explanation, 8, 12).ch, 201);
  EXPECT_EQ(At(explanation, 8, 13).ch, 200);
}

TEST(BadInputProblems, NulBytesSeparateTheCountsAndAreCharactersOfStoredLines) {
  std::string bytes = std::string("2\0 2\0\0 1\r\n", 10) + StoredProblem("", kLines).substr(2);
  // A NUL stored in the first question line restores to character 128.
  bytes.insert(10 + 1, 1, '\0');
  const auto r = RunProblemFile(bytes, "nul", "Enter Enter Space");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
  ASSERT_EQ(r.run.waits.size(), 3u);
  const device::Screen& s = r.run.waits[0];
  EXPECT_EQ(Text(s, 11, 4, 3),
            "q\x80"
            "1");
  EXPECT_EQ(Row(s, 11, 5), "q2");
  EXPECT_EQ(Row(s, 12, 16), "A:      ansA");
  EXPECT_EQ(Row(r.run.waits[1], 6, 15), "CONGRATULATIONS, your answer is correct");
  EXPECT_EQ(Row(r.run.waits[2], 9, 13), "e1");
  EXPECT_EQ(r.next, 2);
}

TEST(BadInputProblems, AHundredKilobyteStoredLineIsCutAndTheLinesAfterItStayInPlace) {
  std::vector<std::string> lines = kLines;
  lines[0] = std::string(100 * 1024, 'y');
  const auto r = RunProblemFile(StoredProblem("2 2 1", lines), "long", "Enter Home");
  ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
  ASSERT_GE(r.run.waits.size(), 1u);
  const device::Screen& s = r.run.waits[0];
  // 255 characters from column 11: three rows of 70, then 45.
  EXPECT_EQ(Row(s, 11, 7), std::string(45, 'y'));
  EXPECT_EQ(Row(s, 11, 8), "q2");
  EXPECT_EQ(Row(s, 12, 16), "A:      ansA");
  EXPECT_EQ(Row(s, 12, 19), "D:      ansD");
}

TEST(BadInputProblems, CountsFarBeyondTheLinesOrBelowZeroEndInTheNextProblem) {
  // Answer A, then: the explanation when A is right (Enter), else "Correct
  // Answer"; any key then goes on to problem 2.
  struct Case {
    const char* counts;
    bool aIsRight;
  };
  const Case cases[] = {
      {"32767 32767 1", true}, {"6 32767 2", false},       {"32767 0 1", true},
      {"-5 -1 1", true},       {"-32768 -32768 2", false}, {"0 -32768 1", true},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto r =
        RunProblemFile(StoredProblem(c.counts, kLines), "counts",
                       c.aIsRight ? "Enter Enter Space" : "Enter Right Right Enter Space");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.run.exitCode, 0) << c.counts << r.run.errors;
    EXPECT_EQ(r.next, 2) << c.counts;
    // Even 32767 lines of question and explanation go by in moments.
    EXPECT_LT(seconds, 10.0) << c.counts;
    ASSERT_FALSE(r.run.waits.empty()) << c.counts;
    const device::Screen& last = r.run.waits.back();
    EXPECT_EQ(Text(last, 1, 24, 4), "PgUp") << c.counts;
    EXPECT_GE(last.cursorRow, 0);
    EXPECT_LT(last.cursorRow, 25);
  }
}

TEST(BadInputProblems, AnAnswerKeyOutsideOneToFourMakesEveryAnswerWrong) {
  for (const char* counts : {"2 2 0", "2 2 9", "2 2 -1", "2 2 5"}) {
    for (const char* answer : {"Enter", "Right Enter", "Left Left Enter", "Left Enter"}) {
      // Wrong: the button bar; "Correct Answer" still shows the explanation.
      const auto r = RunProblemFile(StoredProblem(counts, kLines), "key",
                                    std::string(answer) + " Right Right Enter Space");
      ASSERT_EQ(r.run.exitCode, 0) << counts << answer << r.run.errors;
      ASSERT_GE(r.run.waits.size(), 3u);
      bool sorry = false, explained = false;
      for (const device::Screen& s : r.run.waits) {
        sorry = sorry || Row(s, 6, 15) == "Sorry, your answer is incorrect.";
        explained = explained || Row(s, 9, 13) == "e1";
      }
      EXPECT_TRUE(sorry) << counts << " " << answer;
      EXPECT_TRUE(explained) << counts << " " << answer;
      EXPECT_EQ(r.next, 2) << counts << " " << answer;
    }
  }
}

// ---- the driver-directory prompt ---------------------------------------------

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ScreenText(const device::Screen& s) {
  std::string text;
  for (int row = 0; row < device::kTextRows; ++row) {
    for (int col = 0; col < device::kTextCols; ++col)
      text += static_cast<char>(s.Cell(col, row).ch);
    text += '\n';
  }
  return text;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BadInputDriverPrompt, ADirectoryOf300CharactersIsCutTo255AndAskedForAgain) {
  const std::string data = KINETRA_DATA_DIR;
  const fs::path empty = ScratchDir("no_driver");
  CpString typed;
  bool graphics = false;
  const HeadlessRun run = RunHeadless(
      [&] {
        InitDataPath();
        OpenGraphics();
        typed = DataPath;
        graphics = device::TheScreen().mode == device::DisplayMode::Graphics;
        CloseGraph();
      },
      {"type:/" + std::string(299, 'd') + " Enter type:" + data + " Enter", empty.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(graphics);
  EXPECT_EQ(typed.bytes(), data + "/");
  // The long line echoed as far as it was kept: 255 characters in all.
  ASSERT_GE(run.waits.size(), 2u);
  const device::Screen& s = run.waits.back();
  int echoed = 0;
  for (int row = 0; row < device::kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < device::kTextCols; ++col)
      line += static_cast<char>(s.Cell(col, row).ch);
    if (line.find_first_not_of("/d ") == std::string::npos)
      echoed += static_cast<int>(line.find_last_not_of(' ') + 1);
  }
  EXPECT_EQ(echoed, 255);
  EXPECT_EQ(Count(ScreenText(s), "Graphics error: "), 2);
}

// Runs the check as the unprivileged user "nobody" when this test runs as
// root (root reads every directory): in a child process, which reports by its
// exit code.
template <typename Check>
void AsUnprivilegedUser(Check check) {
  if (::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(77);
  }
  std::_Exit(check() ? 0 : 1);
}

// Whether a child can become "nobody" (a container may not let root do it).
bool CanRunUnprivileged() {
  if (::geteuid() != 0) return true;
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The screen's rows one after another, so that a line the screen wrapped
// reads as one.
std::string FlatScreenText(const device::Screen& s) {
  std::string text = ScreenText(s);
  std::erase(text, '\n');
  return text;
}

// Files and directories the user may not read: each is named with its reason
// on the screen and on stderr. A driver that cannot be read is asked for again
// like a missing one; a text file ends the program with runtime error 2; a
// font is named once however many graphics pages load it.
TEST(BadInputUnreadable, EachFileIsNamedWithItsReasonOnTheScreenAndOnStderr) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "cannot run as an unprivileged user here";
  // Everything the child reads is under the scratch directory, open to all
  // but what a case locks.
  const fs::path base = ScratchDir("");
  const fs::path readable = ScratchDir("readable");
  ::chmod(base.c_str(), 0755);
  fs::copy(KINETRA_DATA_DIR, readable,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ::chmod(readable.c_str(), 0755);
  for (const auto& entry : fs::directory_iterator(readable)) ::chmod(entry.path().c_str(), 0644);
  const std::string readablePath = readable.string();
  const std::string denied = " cannot be read (permission denied)";
  const std::string fontNote = ": its text is drawn in the default font";

  struct Case {
    const char* what;
    const char* locked;   // under a copy of the data directory ("" the directory itself)
    const char* program;  // driver, introduction, fonts or feedback
    int exitCode;
    std::string screen;  // on the screen (at the prompt, or at the end)
    std::string errors;  // on stderr, exactly once
  };
  const Case cases[] = {
      {"a driver the user may not read", "VGA16.DRV", "driver", 0,
       "Graphics error: VGA16.DRV" + denied, "/VGA16.DRV" + denied + "\n"},
      {"a data directory that cannot be searched, for the driver", "", "driver", 0,
       "Graphics error: VGA16.DRV" + denied, "/VGA16.DRV" + denied + "\n"},
      {"an introduction file the user may not read", "intr1.tex", "introduction", 2,
       "Runtime error 2", "/intr1.tex" + denied + "\n"},
      {"a data directory that cannot be searched, for a text file", "", "introduction", 2,
       "Runtime error 2", "/intr1.tex" + denied + "\n"},
      {"a font the user may not read", "TRIP.CHR", "fonts", 0, "",
       "/TRIP.CHR" + denied + fontNote + "\n"},
      {"a feedback file the user may not read", "fb2A.tex", "feedback", 2, "Runtime error 2",
       "/fb2A.tex" + denied + "\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path dir = ScratchDir("locked" + std::to_string(n++));
    fs::copy(readable, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path lock = *c.locked ? dir / c.locked : dir;
    const std::string prefix = dir.string() + "/";
    const std::string program = c.program;
    ::chmod(dir.c_str(), 0755);
    ::chmod(lock.c_str(), 0);
    EXPECT_EXIT(AsUnprivilegedUser([&] {
                  CpString typed;
                  const HeadlessRun run = RunHeadless(
                      [&] {
                        DataPath = CpString::FromBytes(prefix);
                        if (program == "driver") {
                          OpenGraphics();
                          typed = DataPath;
                          CloseGraph();
                        } else if (program == "introduction") {
                          std::int16_t page = 1;
                          IntroPage1(page);
                        } else if (program == "feedback") {
                          ReadAnswerFeedback(1, 1);
                        } else {
                          for (int page = 0; page < 3; ++page) {
                            OpenGraphics();
                            CloseGraph();
                          }
                        }
                      },
                      {"type:" + readablePath + " Enter", readablePath});
                  bool ok = run.exitCode == c.exitCode;
                  // The prompt's screen, or the last one.
                  const std::string screen =
                      FlatScreenText(run.waits.empty() ? device::TheScreen() : run.waits.front());
                  if (!c.screen.empty()) ok = ok && screen.find(c.screen) != std::string::npos;
                  if (c.exitCode == 2)
                    ok = ok && screen.find(prefix.substr(0, 40)) != std::string::npos;
                  ok = ok && run.errors.find(prefix + c.errors.substr(1)) != std::string::npos &&
                       Count(run.errors, c.errors) == 1;
                  if (program == "driver") ok = ok && typed.bytes() == readablePath + "/";
                  if (!ok)
                    std::fprintf(stderr, "exit code %d\nstderr: %s\nscreen: %s\n", run.exitCode,
                                 run.errors.c_str(), screen.c_str());
                  return ok;
                }),
                testing::ExitedWithCode(0), "")
        << c.what;
    ::chmod(lock.c_str(), 0755);
  }
}

// A damaged font is named once on stderr, however many graphics pages load it
// and by whichever name (the title screen reads it from the start directory,
// the pages from the full data path), and its text is drawn in the default
// font; a missing one goes unsaid. One point of GOTH.CHR's "a" moved (a font
// as sound as the shipped one, drawing "a" wrong) is damaged too.
TEST(BadInputFonts, ADamagedFontIsNamedOnceAndTheProgramGoesOn) {
  const fs::path dir = ScratchDir("fonts");
  fs::copy(KINETRA_DATA_DIR, dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string trip = ReadWholeFile(dir / "TRIP.CHR");
  WriteFile((dir / "TRIP.CHR").string(), trip.substr(0, trip.size() / 2));  // cut in half
  std::string goth = ReadWholeFile(dir / "GOTH.CHR");
  for (std::size_t i = 0; i < 64; ++i) goth[goth.size() / 2 + i] = static_cast<char>(i * 37 + 11);
  WriteFile((dir / "GOTH.CHR").string(), goth);  // garbled
  std::string sans = ReadWholeFile(dir / "SANS.CHR");
  {
    // The first point of "a": its x moved by one (the low 7 bits of its first byte).
    constexpr std::size_t kTable = 16, kPoints = 16 + 256 * 4 + 2;
    const std::size_t entry = kTable + 4 * 'a';
    const std::size_t first =
        static_cast<std::uint8_t>(sans[entry]) | static_cast<std::uint8_t>(sans[entry + 1]) << 8;
    char& x = sans[kPoints + 2 * first];
    x = static_cast<char>((x & 0x80) | ((x & 0x7f) == 0 ? 1 : (x & 0x7f) - 1));
  }
  ASSERT_TRUE(device::gfx::IsStrokedFontFile(sans)) << "the moved point keeps the font sound";
  WriteFile((dir / "SANS.CHR").string(), sans);
  fs::remove(dir / "LITT.CHR");
  int height = 0;
  const HeadlessRun run = RunHeadless(
      [&] {
        InitDataPath();
        // The title screen's way: the fonts of the start directory, by their
        // plain names.
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, ""_cp);
        CloseGraph();
        for (int page = 0; page < 3; ++page) {
          OpenGraphics();
          SetTextStyle(TriplexFont, HorizDir, 3);
          height = TextHeight("M"_cp);
          CloseGraph();
        }
      },
      {"", dir.string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors,
            "font file TRIP.CHR is damaged: its text is drawn in the default font\n"
            "font file SANS.CHR is damaged: its text is drawn in the default font\n"
            "font file GOTH.CHR is damaged: its text is drawn in the default font\n");
  EXPECT_EQ(height, 24);  // the default font's 8 x 8 cell at size 3
}

// ---- the whole program through the runner -----------------------------------

struct ProcessRun {
  int exitCode = -1;
  std::string errors;
  std::vector<std::string> log;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The runner on a copy of the data directory changed by `edit`, with keys
// from the title screen on.
ProcessRun RunProgramOn(const std::string& name, const std::function<void(const fs::path&)>& edit,
                        const std::string& keys) {
  const fs::path dir = ScratchDir("program_" + name);
  const fs::path data = dir / "data";
  fs::remove_all(data);
  fs::copy(KINETRA_DATA_DIR, data, fs::copy_options::recursive);
  edit(data);
  const fs::path err = dir / "stderr";
  const fs::path log = dir / "log";
  const std::string command = std::string("'") + KINETRA_RUNNER + "' --data '" + data.string() +
                              "' --key-script '" + keys + "' --log '" + log.string() +
                              "' >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  ProcessRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadWhole(err);
  std::istringstream lines(ReadWhole(log));
  for (std::string line; std::getline(lines, line);) run.log.push_back(line);
  fs::remove_all(dir);
  return run;
}

// Snapshots and frames lost to a full disk (here a limit on the size of any
// file the runner writes, which fails its writes as a full disk does): the run
// ends at the first with exit code 2 and its message, and leaves no file empty
// or cut short.
TEST(BadInputProgram, SnapshotsAndFramesLostToAFullDiskEndTheRunAndLeaveNoPartFile) {
  struct Case {
    const char* option;
    const char* message;
  };
  const Case cases[] = {{"--snap-dir", "kinetra-headless: cannot write snapshot "},
                        {"--frames-dir", "kinetra-headless: cannot write frame "}};
  for (const Case& c : cases) {
    const fs::path dir = ScratchDir(std::string("full_disk") + c.option);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const fs::path err = dir / "stderr";
    // 8 blocks of 512 bytes: no snapshot or frame of the title fits whole.
    const std::string command =
        std::string("trap '' XFSZ; ulimit -f 8; exec '") + KINETRA_RUNNER + "' --data '" +
        KINETRA_DATA_DIR + "' --key-script 'Space Down Down Up Up Enter PgDn PgDn' " + c.option +
        " '" + out.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.option;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.option;
    const std::string errors = ReadWhole(err);
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.option << ": " << errors;
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string bytes = ReadWhole(entry.path());
      const std::string name = entry.path().filename().string();
      ASSERT_FALSE(bytes.empty()) << name << " is empty";
      if (entry.path().extension() == ".png") {
        // A whole PNG ends with its IEND chunk and that chunk's CRC.
        ASSERT_GE(bytes.size(), 12u);
        EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << name << " is cut short";
      } else if (entry.path().extension() == ".txt") {
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 25) << name << " is cut short";
      }
    }
  }
}

// The log's event, without its time: {"ev":...}.
std::string Untimed(const std::string& line) {
  const std::size_t ev = line.find("\"ev\"");
  return ev == std::string::npos ? line : "{" + line.substr(ev);
}

// Every message of an error that ends the program reaches standard error and
// the runner's log, as its last event before the exit: the window's user reads
// it on the screen, which stays; a user of the runner reads it here.
TEST(BadInputProgram, ABrokenDataFileEndsTheWholeProgramWithItsMessageOnStderrAndInTheLog) {
  const std::string invalidDriver = "Graphics error: VGA16.DRV is damaged";
  auto writeDriver = [](const std::string& bytes) {
    return [bytes](const fs::path& d) { WriteFile((d / "VGA16.DRV").string(), bytes); };
  };
  auto fifo = [](const char* file) {
    return [file](const fs::path& d) {
      fs::remove(d / file);
      ::mkfifo((d / file).c_str(), 0600);
    };
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> edit;
    const char* keys;  // from the title screen into the menu item that reads the file
    int exitCode;
    std::string message;  // the first line on stderr, and the error event's text
  };
  const Case cases[] = {
      {"a missing introduction file", [](const fs::path& d) { fs::remove(d / "intr2.tex"); },
       "Space Enter PgDn", 2, "Runtime error 2"},
      {"an introduction file that is a FIFO", fifo("intr1.tex"), "Space Enter", 2,
       "Runtime error 2"},
      {"a missing problem file", [](const fs::path& d) { fs::remove(d / "text2A.tex"); },
       "Space Down Down Down Enter Space", 2, "Runtime error 2"},
      {"a problem file that is a FIFO", fifo("text2A.tex"), "Space Down Down Down Enter Space", 2,
       "Runtime error 2"},
      {"a malformed count",
       [](const fs::path& d) { WriteFile((d / "text2A.tex").string(), "3 6x 2\r\n"); },
       "Space Down Down Down Enter Space", 106, "Runtime error 106"},
      {"an empty driver file", writeDriver(""), "", 1, invalidDriver},
      {"a truncated driver file", writeDriver("KNTRDRV1" + std::string(100, '\0')), "", 1,
       invalidDriver},
      {"a driver file of garbage", writeDriver("KNTRDRV1" + std::string(2096, 'x')), "", 1,
       invalidDriver},
      {"a driver file of 5 MB", writeDriver("KNTRDRV1" + std::string(5 << 20, '\0')), "", 1,
       invalidDriver},
      {"a driver file with its 'a' a checker",
       [](const fs::path& d) {
         std::string bytes = ReadWholeFile(d / "VGA16.DRV");
         bytes.replace(8 + 48 + 8 * 'a', 8, "\xaa\x55\xaa\x55\xaa\x55\xaa\x55");
         WriteFile((d / "VGA16.DRV").string(), bytes);
       },
       "", 1, invalidDriver},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunProgramOn("broken", c.edit, c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << run.errors;
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), c.message) << c.what;
    ASSERT_GE(run.log.size(), 2u) << c.what;
    // The whole message, as standard error shows it: its "File:" line too.
    const std::size_t second = run.errors.find('\n') + 1;
    const std::string detail = run.errors.substr(second, run.errors.find('\n', second) - second);
    if (c.exitCode != 1) {
      EXPECT_TRUE(detail.starts_with("File: ")) << c.what;
    }
    EXPECT_EQ(Untimed(run.log[run.log.size() - 2]),
              "{\"ev\":\"error\",\"text\":\"" + c.message + "\"" +
                  (detail.empty() ? "" : ",\"detail\":\"" + detail + "\"") + "}")
        << c.what;
    EXPECT_EQ(Untimed(run.log.back()),
              "{\"ev\":\"exit\",\"code\":" + std::to_string(c.exitCode) + "}")
        << c.what;
  }
}

}  // namespace
