// Placeholder until the problem set is written.
#include "problems/problems.h"

void ShowProblems() {}
