#include "device/describe.h"

#include <algorithm>

#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {
std::u8string description;
struct DrawnText {
  Utf8String text;
  int screenY;
};
std::vector<DrawnText> drawnTexts;
std::vector<Utf8String> drawnInScreenOrder;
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

void Announce(CpStr text) { Announce(Utf8String::FromCp437(text)); }

void Announce(Utf8Str text) {
  Announce(std::u8string_view(reinterpret_cast<const char8_t*>(text.bytes().data()), text.size()));
}

namespace device {
const std::u8string& PictureDescription() { return description; }

void RecordDrawnText(CpStr text, int screenY) {
  RecordDrawnText(Utf8String::FromCp437(text), screenY);
}

void RecordDrawnText(Utf8Str text, int screenY) {
  // An animation redraws (and erases) its captions at every step: each is kept once.
  const Utf8String drawn(text);
  if (std::none_of(drawnTexts.begin(), drawnTexts.end(),
                   [&](const DrawnText& d) { return d.text == drawn; }))
    drawnTexts.push_back({drawn, screenY});
}

const std::vector<Utf8String>& DrawnTexts() {
  std::vector<DrawnText> sorted = drawnTexts;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const DrawnText& a, const DrawnText& b) { return a.screenY < b.screenY; });
  drawnInScreenOrder.clear();
  for (const DrawnText& d : sorted) drawnInScreenOrder.push_back(d.text);
  return drawnInScreenOrder;
}

void ClearPageWords() {
  description.clear();
  drawnTexts.clear();
  drawnInScreenOrder.clear();
}
}  // namespace device
