// The animated title picture the program opens with.
#pragma once

void ShowTitleScreen();
