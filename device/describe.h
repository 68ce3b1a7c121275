// Words for what a graphics page shows, for readers who cannot see the picture
// (screen readers in the browser, the headless runner's log). A lesson says,
// once its picture has finished moving, what it shows and how it moved.
#pragma once

#include <string>
#include <string_view>

// One or two sentences of UTF-8 text; replaces the page's earlier description.
// Entering or leaving graphics mode clears it.
void DescribePicture(std::u8string_view text);

namespace device {
// The current graphics page's description (empty when none was given).
const std::u8string& PictureDescription();
void ClearPictureDescription();
}  // namespace device
