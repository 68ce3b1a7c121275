/*
 * Checks the text-file reader against real files in a temporary directory. Tables of cases cover
 * lines, numbers and single tokens, which need no running program as long as nothing fails. Cases
 * that end the program go through RunHeadless, which gives back the exit code and error text, and
 * a flag set after the reading shows whether the body ran on. The fixtures share one path, so each
 * new one replaces the last.
 */
#include "device/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

// Writes the bytes to a fresh file in the test's temporary directory.
std::string WriteFixture(const std::string& bytes) {
  // The process id keeps test processes running at the same time from overwriting each other's
  // fixture.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kinetra_textfile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / "fixture.tex";
  // Binary, so that the CR and LF bytes under test reach the file unchanged. The stream closes as
  // the function returns, so the caller finds the file complete.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path.string();
}

std::vector<std::string> ReadLines(const std::string& bytes, int count) {
  TextFile file;
  OpenTextFile(file, WriteFixture(bytes));
  std::vector<std::string> lines;
  // Reads exactly `count` lines, even past the end, where each further one must come back empty.
  for (int i = 0; i < count; ++i) lines.push_back(ReadTextLine(file).bytes());
  CloseTextFile(file);
  return lines;
}

// The length of `lines` also sets how many lines are read, so trailing empty strings test reading
// past the end.
struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextFileTest, ReadsLinesByTheDosRules) {
  const std::string longLine(300, 'x');
  const std::string capped(255, 'x');
  const std::string exact(255, 'y');
  // Some literals are split after \x1a or \x01 because a hex escape takes in every hex digit that
  // follows: "\x1a" directly before "c" would be read as one longer number.
  const std::vector<LineCase> cases = {
      {"CR LF, CR and LF each end one line", "a\r\nb\rc\nd", {"a", "b", "c", "d", "", ""}},
      {"LF then CR are two line ends", "a\n\rb", {"a", "", "b"}},
      {"two CRs leave an empty line", "a\r\r\nb", {"a", "", "b"}},
      {"Ctrl-Z mid-line ends the text",
       std::string("a\r\nb\x1a"
                   "c\r\nd\r\n"),
       {"a", "b", "", ""}},
      {"Ctrl-Z at a line start",
       std::string("a\r\n\x1a"
                   "b\r\n"),
       {"a", "", ""}},
      {"a 300-character line gives 255, the rest is skipped",
       longLine + "\r\nnext",
       {capped, "next", ""}},
      {"a 255-character line is kept whole", exact + "\r\nnext", {exact, "next"}},
      {"an empty file reads empty lines", "", {"", ""}},
      {"a last line without a line end", "last", {"last", ""}},
      {"other control characters stay in the line",
       "a\tb\x01"
       "c\r\n",
       {"a\tb\x01"
        "c"}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(ReadLines(c.bytes, static_cast<int>(c.lines.size())), c.lines) << c.what;
  }
}

// As many numbers are read as `numbers` lists, so the zeros at its end stand for reads past the
// end of the text.
struct NumberCase {
  const char* what;
  std::string bytes;
  std::vector<int> numbers;
  std::string lineAfter;  // the line read after skipping the rest of the current one
};

TEST(TextFileTest, ReadsWholeNumbersAndSkipsTheRestOfTheLine) {
  const std::vector<NumberCase> cases = {
      {"three numbers, the rest of the line ignored",
       "3 5 2 whatever\r\nnext\r\n",
       {3, 5, 2},
       "next"},
      {"blanks, tabs, line ends and control characters are skipped",
       std::string("\t 3\r\n\r\n 5\x01\x02 -2\r\nnext"),
       {3, 5, -2},
       "next"},
      {"a number ends at a control character",
       std::string("12\x05"
                   "7\r\nnext"),
       {12, 7},
       "next"},
      {"the range of a signed 16-bit number",
       "-32768 32767 +12\r\nnext",
       {-32768, 32767, 12},
       "next"},
      {"numbers missing at the end read as 0", "7", {7, 0, 0}, ""},
      {"an empty file reads 0", "", {0}, ""},
      {"Ctrl-Z ends the numbers", std::string("3\x1a 4\r\nnext"), {3, 0}, ""},
      {"a missing number is taken from the next line", "4 1\r\n2 rest\r\nnext", {4, 1, 2}, "next"},
  };
  for (const NumberCase& c : cases) {
    TextFile file;
    OpenTextFile(file, WriteFixture(c.bytes));
    std::vector<int> numbers;
    for (std::size_t i = 0; i < c.numbers.size(); ++i) numbers.push_back(ReadTextNumber(file));
    // After 3, 5 and 2 have been read from "3 5 2 whatever", the position is at the blank behind
    // the 2. The skip takes the rest of that line with its CR LF, and the next line read is
    // "next".
    SkipTextLine(file);
    EXPECT_EQ(numbers, c.numbers) << c.what;
    EXPECT_EQ(ReadTextLine(file).bytes(), c.lineAfter) << c.what;
    CloseTextFile(file);
  }
}

TEST(TextFileTest, ParsesOnlySigned16BitNumbers) {
  struct Case {
    const char* token;
    std::optional<std::int16_t> value;
  };
  // Empty braces mean that no value is expected. The pairs around 32767 and -32768 test both ends
  // of the range, and the 20-digit token would not fit a 64-bit long if it were added up in full.
  const Case cases[] = {
      {"0", 0},      {"0017", 17},     {"-5", -5},
      {"+5", 5},     {"32767", 32767}, {"-32768", -32768},
      {"32768", {}}, {"-32769", {}},   {"99999999999999999999", {}},
      {"12a", {}},   {"a12", {}},      {"-", {}},
      {"+", {}},     {"", {}},         {"1.5", {}},
      {"--1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.token), c.value) << c.token;
}

// Each case must stop the program at the failing call, with its own exit code and with the error
// number and file name in the error text.
TEST(TextFileTest, FailuresEndTheProgramWithTheRuntimeError) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: the file does not exist
    int exitCode;
  };
  const Case cases[] = {
      {"a missing file", std::nullopt, 2},
      {"letters after digits", std::string("3 5x 2\r\n"), 106},
      {"a sign alone", std::string("- 3\r\n"), 106},
      {"a value beyond 32767", std::string("40000\r\n"), 106},
  };
  for (const Case& c : cases) {
    std::string name = WriteFixture(c.bytes.value_or(""));
    // The fixture is written first and then removed, so the directory exists and only the file is
    // missing, whatever an earlier case left there.
    if (!c.bytes) {
      std::filesystem::remove(name);
    }
    bool readPastFailure = false;
    const HeadlessRun run = RunHeadless(
        [&] {
          TextFile file;
          OpenTextFile(file, name);
          // Three reads reach every bad token: "3 5x 2" fails at the second, the sign alone and
          // 40000 at the first. The missing file has already failed in OpenTextFile.
          for (int i = 0; i < 3; ++i) ReadTextNumber(file);
          readPastFailure = true;
        },
        {});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_FALSE(readPastFailure) << c.what;
    EXPECT_NE(run.errors.find("Runtime error " + std::to_string(c.exitCode)), std::string::npos)
        << c.what << ": " << run.errors;
    EXPECT_NE(run.errors.find(name), std::string::npos) << c.what << ": " << run.errors;
  }
}

// A name that is no regular file is refused at once, like a missing one: a
// FIFO with no writer or an endless device would otherwise hold the program.
TEST(TextFileTest, ANameThatIsNoRegularFileEndsTheProgramLikeAMissingOne) {
  namespace fs = std::filesystem;
  // Writing an empty fixture is a short way to create the directory and learn its path.
  const fs::path dir = fs::path(WriteFixture("")).parent_path();
  const fs::path fifo = dir / "fifo.tex";
  // A FIFO left by an earlier run would make mkfifo fail, as it does not replace an existing name.
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir / "folder.tex";
  fs::create_directories(folder);
  // A hang here is the fault: the alarm ends the test process instead.
  ::alarm(20);
  // One name for each kind that is refused: a FIFO without a writer, a directory, a device that is
  // empty at once and one that never ends.
  for (const std::string& name :
       {fifo.string(), folder.string(), std::string("/dev/null"), std::string("/dev/zero")}) {
    bool opened = false;
    const HeadlessRun run = RunHeadless(
        [&] {
          TextFile file;
          OpenTextFile(file, name);
          opened = true;
        },
        {});
    EXPECT_EQ(run.exitCode, 2) << name;
    EXPECT_FALSE(opened) << name;
    // The whole text is compared, so these names must give the plain missing-file report, without
    // the permission sentence.
    EXPECT_EQ(run.errors, "Runtime error 2\nFile: " + name + "\n") << name;
  }
  ::alarm(0);
  fs::remove(fifo);
  fs::remove(folder);
}

TEST(TextFileTest, ReadRegularFileTakesTheWholeFileUpToItsLimit) {
  const std::string name = WriteFixture("0123456789");
  // Old content shows that a read replaces what the string held instead of adding to it.
  std::string bytes = "stale";
  EXPECT_TRUE(ReadRegularFile(name, bytes));
  EXPECT_EQ(bytes, "0123456789");
  // The limit is inclusive: 10 bytes pass with a limit of 10 and fail with 9, which also empties
  // the string.
  EXPECT_TRUE(ReadRegularFile(name, bytes, 10));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_FALSE(ReadRegularFile(name, bytes, 9));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadRegularFile(name + ".missing", bytes));
  // Refused for being a device before any byte is read, so the limit of 100 plays no part.
  EXPECT_FALSE(ReadRegularFile("/dev/zero", bytes, 100));
}

}  // namespace
