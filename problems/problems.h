// The problem set: the overview page and the sixteen problems.
#pragma once

void ShowProblems();
