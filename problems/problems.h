// The problem set: the overview page and the sixteen problems.
#pragma once

#include <cstdint>

inline constexpr std::int16_t ProblemCount = 16;

// The overview page, then problems from 1 until the number leaves 1 to 16.
void ShowProblems();
// Shows problem n and what follows on its page; leaves in n the problem to
// show next (outside 1 to 16 the set ends).
void ShowProblem(std::int16_t& n);
