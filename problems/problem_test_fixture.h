// Fixtures for the problem-set tests: problem files written into a temporary
// data directory, and reading cells back from the screens of a run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/host/screen.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "shell/problem_codec.h"
#include "tests/support/headless_run.h"

namespace problem_test {

namespace fs = std::filesystem;

inline const device::TextCell& At(const device::Screen& s, int col, int row) {
  return s.Cell(col - 1, row - 1);
}

inline std::string Text(const device::Screen& s, int col, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(s, col + i, row).ch);
  return text;
}

// A row from a column to the next box edge or the screen's edge, trailing
// blanks removed.
inline std::string Row(const device::Screen& s, int col, int row) {
  std::string text = Text(s, col, row, 81 - col);
  text = text.substr(0, text.find(static_cast<char>(186)));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A problem file: the plain first line, then the lines stored with the offset.
inline std::string StoredProblem(const std::string& firstLine,
                                 const std::vector<std::string>& lines) {
  std::string bytes = firstLine + "\r\n";
  for (const std::string& line : lines) {
    for (char c : line) bytes += static_cast<char>(StoreProblemChar(static_cast<std::uint8_t>(c)));
    bytes += "\r\n";
  }
  return bytes;
}

inline std::string ProblemPath(const fs::path& dir, int n) {
  return (dir / (std::string("text2") + static_cast<char>(64 + n) + ".tex")).string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sixteen problems of two question lines, two explanation lines, answer B.
inline fs::path FixtureDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("kinetra_problems_" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  for (int n = 1; n <= 16; ++n) {
    const std::string p = std::to_string(n);
    WriteFile(
        ProblemPath(dir, n),
        StoredProblem("2 2 2", {"question " + p + ".1", "question " + p + ".2", "answer " + p + "A",
                                "answer " + p + "B", "answer " + p + "C", "answer " + p + "D",
                                "explanation " + p + ".1", "explanation " + p + ".2"}));
  }
  return dir;
}

struct ProblemRun {
  HeadlessRun run;
  int next = -99;  // the n ShowProblem left
};

inline ProblemRun RunProblem(const fs::path& dir, int n, const std::string& keys) {
  ProblemRun result;
  result.run = RunHeadless(
      [&] {
        InitDataPath();
        std::int16_t problem = static_cast<std::int16_t>(n);
        ShowProblem(problem);
        result.next = problem;
      },
      {keys, dir.string()});
  return result;
}

}  // namespace problem_test
