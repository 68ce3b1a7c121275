// Translating the window system's keys into the PC keyboard's character and
// scan codes. Pure functions, so tests reach them without a window.
#pragma once

#include <cstdint>
#include <optional>

#include "device/host/host.h"

namespace window {

// The window system's view of a key press, reduced to what the mapping needs.
struct KeyPress {
  std::int32_t keycode = 0;   // SDL_Keycode
  std::int32_t scancode = 0;  // SDL_Scancode
  bool shift = false, ctrl = false, alt = false;
};

// What a key-down event means. Printable keys without Ctrl or Alt come as
// text input instead (so the keyboard layout is honoured), and give nothing here.
struct KeyAction {
  enum class Kind { None, Key, ToggleFullscreen } kind = Kind::None;
  device::HostKey key;
};

KeyAction MapKeyDown(const KeyPress& press);
// A typed character (UTF-8 text input of one character) as a key; nothing when
// CP437 has no such character. `scancode` is the key that produced it.
std::optional<device::HostKey> MapTextInput(const char* utf8, std::int32_t scancode);
// The PC scan code of a window-system scancode (letters, digits, punctuation), 0 if none.
std::uint8_t PcScanCode(std::int32_t scancode);

}  // namespace window
