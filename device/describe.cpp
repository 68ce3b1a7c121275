#include "device/describe.h"

#include <algorithm>

#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {
std::u8string description;
std::vector<CpString> drawnTexts;
}  // namespace

void DescribePicture(std::u8string_view text) { description.assign(text); }

void Announce(std::u8string_view text) {
  device::Host* host = device::InstalledHost();
  if (host == nullptr) return;
  host->Report({device::DeviceEvent::Kind::Say,
                0,
                device::TheScreen().mode,
                {},
                std::string(text.begin(), text.end())});
}

void Announce(CpStr text) {
  const std::string utf8 = cp437::ToUtf8(text.bytes());
  Announce(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

namespace device {
const std::u8string& PictureDescription() { return description; }

void RecordDrawnText(CpStr text) {
  // An animation redraws (and erases) its captions at every step: each is kept once.
  if (std::find(drawnTexts.begin(), drawnTexts.end(), CpString(text)) == drawnTexts.end())
    drawnTexts.emplace_back(text);
}

const std::vector<CpString>& DrawnTexts() { return drawnTexts; }

void ClearPageWords() {
  description.clear();
  drawnTexts.clear();
}
}  // namespace device
