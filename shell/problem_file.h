// The stored text files, whose lines after the first are kept shifted
// (shell/problem_codec.h): the problems, "text2" and a letter (A for problem
// 1), their feedback and the predictions before the lessons' pictures.
#pragma once

#include <cstdint>
#include <string>

#include "device/cp437.h"
#include "device/textfile.h"

// The file name of problem n (1 to 16): text2A.tex to text2P.tex.
std::string ProblemFileName(std::int16_t n);
// The next stored line of an open problem file, restored for showing.
CpString ReadProblemLine(TextFile& file);
