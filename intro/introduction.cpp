// Placeholder until the introduction pages are written.
#include "intro/introduction.h"

void ShowIntroduction() {}
