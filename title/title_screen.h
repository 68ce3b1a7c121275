// The animated title picture the program opens with.
#pragma once

#include "device/cp437.h"

// The title screen's own driver directory (empty: the current directory). A
// directory typed at its prompt is kept here, never in DataPath.
extern CpString TitlePath;

// Shows the title picture, lets the apples fall, writes the title texts and
// waits for a key. Entered and left in text mode.
void ShowTitleScreen();
