#include "device/describe.h"

namespace {
std::u8string description;
}  // namespace

void DescribePicture(std::u8string_view text) { description.assign(text); }

namespace device {
const std::u8string& PictureDescription() { return description; }
void ClearPictureDescription() { description.clear(); }
}  // namespace device
