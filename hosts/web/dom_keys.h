// Translating the browser's keyboard events into the PC keyboard's character
// and scan codes, the same ones the desktop window gives. Pure functions, so
// tests reach them without a browser.
#pragma once

#include <cstdint>
#include <string_view>

#include "device/host/host.h"

namespace web {

// A keydown event reduced to what the mapping needs: KeyboardEvent.code (the
// physical key), KeyboardEvent.key (what the layout makes of it) and the modifiers.
struct DomKey {
  std::string_view code;
  std::string_view key;
  bool shift = false, ctrl = false, alt = false;
  bool altGraph = false;  // AltGr held: Ctrl and Alt only make the layout's third level
};

// The modifier bits the page passes with each event.
inline constexpr int kDomShift = 1;
inline constexpr int kDomCtrl = 2;
inline constexpr int kDomAlt = 4;
inline constexpr int kDomAltGraph = 8;

struct DomKeyAction {
  enum class Kind { None, Key, ToggleFullscreen } kind = Kind::None;
  device::HostKey key;
};

DomKeyAction MapDomKey(const DomKey& press);
// The PC scan code of a physical key of the main block (KeyboardEvent.code), 0 if none.
std::uint8_t PcScanCode(std::string_view code);

}  // namespace web
