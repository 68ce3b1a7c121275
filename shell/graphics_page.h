// Entering graphics mode, and the frame every lesson's graphics page shares.
#pragma once

#include <cstdint>

#include "device/cp437.h"

// The largest x and y of the graphics screen; set by every OpenGraphics.
extern std::int16_t MaxX;
extern std::int16_t MaxY;

// Enters graphics mode with the driver from DataPath; when the driver is
// missing, asks for its directory on the text screen (which replaces DataPath)
// and tries again. Any other failure ends the program with exit code 1.
void OpenGraphics();
// The same steps with a directory of the caller's own, which the prompt
// replaces instead of DataPath.
void OpenGraphicsFrom(CpString& directory);
// The lesson page frame: green title and footer, red frame, and a clipped
// viewport from screen (1, 21) to (638, 458).
void OpenLessonPage(CpStr title);
