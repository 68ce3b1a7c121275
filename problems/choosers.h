// The two choosers of the problem page: the answer selector and, after a
// wrong answer, the button bar with its problem-number prompt.
#pragma once

#include <cstdint>

#include "shell/answer_selector.h"

// The numbers that end the problem set by way of the menu: past the last
// problem, each its own so the set's end can tell them apart.
inline constexpr std::int16_t kMenuProblem = 20;  // the "To Menu" button
inline constexpr std::int16_t kHomeProblem = 21;  // Home after an answer or explanation

// Lets the user pick what follows a wrong answer; sets n to the problem to
// show next and showExplanation true for "Correct Answer" only.
void ProblemButtonBar(std::int16_t& n, bool& showExplanation);
// Reads lines typed at the cursor until one begins with a whole number in the
// signed 16-bit range, and returns it; after any other line (an empty one
// included) the problem-number prompt is shown again for the next.
std::int16_t ReadProblemNumber();
