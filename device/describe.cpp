/*
 * Keeps the words of the current graphics page in file-level variables and passes spoken text to
 * the installed host as device events. Drawing code records texts and boxes as it goes, and
 * readers get them back through the accessors until ClearPageWords empties everything. The
 * Announce and Read paths build an event with its own copy of the text, and do nothing when no
 * host is installed.
 */
#include "device/describe.h"

#include <algorithm>

#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {
std::u8string description;
struct DrawnText {
  Utf8String text;
  int screenY;
  int screenX;
};
std::vector<DrawnText> drawnTexts;
// Backs the reference DrawnTexts returns; the next call rebuilds it, so a caller that needs the
// list longer must copy it.
std::vector<Utf8String> drawnInScreenOrder;
std::vector<device::DrawnTextBox> drawnBoxes;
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

void Announce(std::u8string_view brief, std::u8string_view full) {
  device::Host* host = device::InstalledHost();
  if (host == nullptr) return;
  device::DeviceEvent event{device::DeviceEvent::Kind::Say,
                            0,
                            device::TheScreen().mode,
                            {},
                            std::string(brief.begin(), brief.end())};
  // An equal full text leaves detail empty, so the event does not carry the same words twice.
  if (full != brief) event.detail.assign(full.begin(), full.end());
  host->Report(event);
}

namespace {
// Empty text sends no event, so ReadFinishedPicture stays silent on a page without a description.
void Read(device::ReadKind kind, std::u8string_view text) {
  device::Host* host = device::InstalledHost();
  if (host == nullptr || text.empty()) return;
  host->Report({device::DeviceEvent::Kind::Read,
                static_cast<long>(kind),
                device::TheScreen().mode,
                {},
                std::string(text.begin(), text.end())});
}
}  // namespace

void ReadScreen(std::u8string_view text) { Read(device::ReadKind::Screen, text); }

void ReadScreen(CpStr text) {
  const std::string utf8 = cp437::ToUtf8(text.bytes());
  ReadScreen(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// The stored text is what ReadFinishedPicture reads if DescribePicture does not replace it first.
void DescribePictureStart(std::u8string_view text) {
  description.assign(text);
  Read(device::ReadKind::PictureStart, text);
}

void ReadFinishedPicture() { Read(device::ReadKind::PictureEnd, description); }

void Announce(CpStr text) { Announce(Utf8String::FromCp437(text)); }

void Announce(Utf8Str text) {
  Announce(std::u8string_view(reinterpret_cast<const char8_t*>(text.bytes().data()), text.size()));
}

namespace device {
const std::u8string& PictureDescription() { return description; }

void RecordDrawnText(CpStr text, int screenY, int screenX) {
  RecordDrawnText(Utf8String::FromCp437(text), screenY, screenX);
}

void RecordDrawnText(Utf8Str text, int screenY, int screenX) {
  // An animation redraws (and erases) its captions at every step: each is kept once.
  const Utf8String drawn(text);
  // Only the text is compared: "A" drawn at row 10 and again at row 50 stays at row 10, the place
  // ForgetDrawnTextsIn tests.
  if (std::none_of(drawnTexts.begin(), drawnTexts.end(),
                   [&](const DrawnText& d) { return d.text == drawn; }))
    drawnTexts.push_back({drawn, screenY, screenX});
}

const std::vector<Utf8String>& DrawnTexts() {
  // Sorts a copy, because ForgetDrawnTextsAfter relies on drawnTexts staying in drawing order. A,
  // B, C at rows 40, 10, 40 come out as B, A, C.
  std::vector<DrawnText> sorted = drawnTexts;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const DrawnText& a, const DrawnText& b) { return a.screenY < b.screenY; });
  drawnInScreenOrder.clear();
  for (const DrawnText& d : sorted) drawnInScreenOrder.push_back(d.text);
  return drawnInScreenOrder;
}

void ForgetDrawnTextsIn(int x1, int y1, int x2, int y2) {
  std::erase_if(drawnTexts, [&](const DrawnText& d) {
    return d.screenX >= x1 && d.screenX <= x2 && d.screenY >= y1 && d.screenY <= y2;
  });
}

std::size_t DrawnTextCount() { return drawnTexts.size(); }

// Takes an earlier DrawnTextCount; a count at or past the end changes nothing.
void ForgetDrawnTextsAfter(std::size_t count) {
  if (count < drawnTexts.size())
    drawnTexts.erase(drawnTexts.begin() + static_cast<std::ptrdiff_t>(count), drawnTexts.end());
}

void RecordDrawnTextBox(const DrawnTextBox& box) {
  // An animation draws its captions again at every step: the latest place counts.
  std::erase(drawnBoxes, box);
  drawnBoxes.push_back(box);
  // Each call adds at most one box, so dropping the oldest one restores the limit: a 65th distinct
  // box pushes out the first.
  if (drawnBoxes.size() > kDrawnTextBoxesKept) drawnBoxes.erase(drawnBoxes.begin());
}

const std::vector<DrawnTextBox>& DrawnTextBoxes() { return drawnBoxes; }

void ClearPageWords() {
  drawnBoxes.clear();
  description.clear();
  drawnTexts.clear();
  drawnInScreenOrder.clear();
}
}  // namespace device
