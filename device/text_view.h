// The screen as text, for readers who cannot see it: what a screen reader
// reads and the page can show beside the picture, and what the headless
// runner logs at each wait for input.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/host/screen.h"

namespace device {

// A text screen: its rows' text, box-drawing characters left out, trailing
// blanks dropped, empty rows dropped, joined by "\n".
std::string TextScreenView(const Screen& screen);

// A graphics page: each drawn text once (the first time it was drawn, blanks
// around it dropped, empty ones left out), in drawing order, then the
// picture's description; joined by "\n".
std::string GraphicsPageView(std::span<const CpString> drawnTexts, std::u8string_view description);

// The current screen's view (UTF-8): TextScreenView in text mode,
// GraphicsPageView of the page's drawn texts and description in graphics mode.
std::string TextView();

}  // namespace device
