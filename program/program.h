// The program body: data directory, title screen, main menu, then a black screen.
#pragma once

void KinetraProgram();
