#include "shell/keys.h"

#include "device/describe.h"

namespace {

struct ScanNav {
  std::uint8_t scan;
  NavKey nav;
};

constexpr ScanNav kExtendedKeys[] = {
    {0x49, navPgUp}, {0x51, navPgDn},  {0x4F, navEnd},  {0x47, navHome}, {0x48, navUp},
    {0x4B, navLeft}, {0x4D, navRight}, {0x50, navDown}, {0x52, navIns},  {0x53, navDel},
};

constexpr std::uint8_t kScanF1 = 0x3B;
constexpr std::uint8_t kScanF10 = 0x44;

}  // namespace

KeyEvent DecodeKey(BiosKey key) {
  KeyEvent event;
  event.ch = key.ch;
  if (key.ch == 0) {
    if (key.scan >= kScanF1 && key.scan <= kScanF10) event.fkey = key.scan - kScanF1;
    for (const ScanNav& entry : kExtendedKeys)
      if (entry.scan == key.scan) event.nav = entry.nav;
  }
  // By character, whatever key produced it: Ctrl+H is Backspace, Ctrl+M Enter,
  // Ctrl+[ Esc.
  if (key.ch == 8) event.nav = navBackspace;
  if (key.ch == 13) event.nav = navEnter;
  if (key.ch == 27) event.nav = navEsc;
  const bool commandChar = key.ch == 0 || key.ch == 13 || key.ch == 27;
  const bool editingKey = event.nav == navHome || event.nav == navLeft || event.nav == navRight ||
                          event.nav == navIns || event.nav == navDel;
  event.isCommand = commandChar && !editingKey;
  return event;
}

void FlushKeyboard() { FlushTypeAhead(); }

KeyEvent ReadKeyEvent(const device::KeyOffer& offer) {
  // Only a key pressed from now on counts: keys typed during an animation or a
  // redraw never act. Num Lock is held off so the keypad gives cursor keys.
  FlushKeyboard();
  SetNumLock(false);
  const device::KeyOfferScope offered(offer);
  WaitForKey();
  return DecodeKey(ReadKey());
}

KeyEvent ReadKeyEvent() { return ReadKeyEvent(kOfferAnyKey); }

CpString ReadTypedLine(const device::KeyOffer& offer) {
  const device::KeyOfferScope offered(offer);
  CpString line = ReadLn();
  if (!line.empty()) Announce(line);
  return line;
}
