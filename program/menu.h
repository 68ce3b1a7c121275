// The text-mode main menu.
#pragma once

// Runs until Enter is pressed on item 5 (Quit).
void MainMenu();
// The whole menu screen, no item highlighted.
void DrawMainMenu();
// Item 1-5 in the selection colours, and its hint line on row 24.
void HighlightMenuItem(int item);
