/*
 * Builds the problem files' names and reads their stored lines, shifting each character code back
 * for display.
 */
#include "shell/problem_file.h"

#include "shell/problem_codec.h"

std::string ProblemFileName(std::int16_t n) {
  // 64 is the code before 'A', so 1 gives A and 16 gives P.
  return std::string("text2") + static_cast<char>(64 + n) + ".tex";
}

CpString ReadProblemLine(TextFile& file) {
  std::string line = ReadTextLine(file).bytes();
  for (char& c : line) c = static_cast<char>(RestoreProblemChar(static_cast<std::uint8_t>(c)));
  return CpString::FromBytes(std::move(line));
}
