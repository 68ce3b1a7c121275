// Placeholder until the title screen is written.
#include "title/title_screen.h"

void ShowTitleScreen() {}
