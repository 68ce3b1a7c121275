#include "hosts/web/dom_keys.h"

#include "device/cp437.h"

namespace web {

namespace {

struct ScanPair {
  std::string_view code;
  std::uint8_t pc;
};

// Set-1 scan codes of the main block.
constexpr ScanPair kMainBlock[] = {
    {"Escape", 0x01},    {"Digit1", 0x02},      {"Digit2", 0x03},       {"Digit3", 0x04},
    {"Digit4", 0x05},    {"Digit5", 0x06},      {"Digit6", 0x07},       {"Digit7", 0x08},
    {"Digit8", 0x09},    {"Digit9", 0x0A},      {"Digit0", 0x0B},       {"Minus", 0x0C},
    {"Equal", 0x0D},     {"Backspace", 0x0E},   {"Tab", 0x0F},          {"KeyQ", 0x10},
    {"KeyW", 0x11},      {"KeyE", 0x12},        {"KeyR", 0x13},         {"KeyT", 0x14},
    {"KeyY", 0x15},      {"KeyU", 0x16},        {"KeyI", 0x17},         {"KeyO", 0x18},
    {"KeyP", 0x19},      {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C},
    {"KeyA", 0x1E},      {"KeyS", 0x1F},        {"KeyD", 0x20},         {"KeyF", 0x21},
    {"KeyG", 0x22},      {"KeyH", 0x23},        {"KeyJ", 0x24},         {"KeyK", 0x25},
    {"KeyL", 0x26},      {"Semicolon", 0x27},   {"Quote", 0x28},        {"Backquote", 0x29},
    {"Backslash", 0x2B}, {"KeyZ", 0x2C},        {"KeyX", 0x2D},         {"KeyC", 0x2E},
    {"KeyV", 0x2F},      {"KeyB", 0x30},        {"KeyN", 0x31},         {"KeyM", 0x32},
    {"Comma", 0x33},     {"Period", 0x34},      {"Slash", 0x35},        {"Space", 0x39},
};

// Keys of the cursor block and the function keys: character 0, scan code.
constexpr ScanPair kExtended[] = {
    {"F1", 0x3B},        {"F2", 0x3C},        {"F3", 0x3D},         {"F4", 0x3E},
    {"F5", 0x3F},        {"F6", 0x40},        {"F7", 0x41},         {"F8", 0x42},
    {"F9", 0x43},        {"F10", 0x44},       {"Home", 0x47},       {"ArrowUp", 0x48},
    {"PageUp", 0x49},    {"ArrowLeft", 0x4B}, {"ArrowRight", 0x4D}, {"End", 0x4F},
    {"ArrowDown", 0x50}, {"PageDown", 0x51},  {"Insert", 0x52},     {"Delete", 0x53},
};

// The numeric keypad, whatever Num Lock makes of it in the browser: the digit
// (or '.') and the scan code it shares with the cursor key it becomes when the
// program's Num Lock is off.
struct Keypad {
  std::string_view code;
  char digit;
  std::uint8_t scan;
};
constexpr Keypad kKeypad[] = {
    {"Numpad7", '7', 0x47}, {"Numpad8", '8', 0x48},       {"Numpad9", '9', 0x49},
    {"Numpad4", '4', 0x4B}, {"Numpad5", '5', 0x4C},       {"Numpad6", '6', 0x4D},
    {"Numpad1", '1', 0x4F}, {"Numpad2", '2', 0x50},       {"Numpad3", '3', 0x51},
    {"Numpad0", '0', 0x52}, {"NumpadDecimal", '.', 0x53},
};

DomKeyAction Key(std::uint8_t ch, std::uint8_t scan, bool keypad = false) {
  DomKeyAction action;
  action.kind = DomKeyAction::Kind::Key;
  action.key = {ch, scan, keypad};
  return action;
}

// The letter a key gives, lower case: from the layout when it makes a Latin
// letter, else from the physical key (Alt can turn `key` into a symbol); 0 if none.
char LetterOf(const DomKey& press) {
  const char32_t c = cp437::SingleCharacter(press.key);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (press.code.size() == 4 && press.code.starts_with("Key")) {
    const char physical = press.code[3];
    if (physical >= 'A' && physical <= 'Z') return static_cast<char>(physical - 'A' + 'a');
  }
  return 0;
}

}  // namespace

std::uint8_t PcScanCode(std::string_view code) {
  for (const ScanPair& pair : kMainBlock)
    if (pair.code == code) return pair.pc;
  return 0;
}

DomKeyAction MapDomKey(const DomKey& press) {
  const bool ctrl = press.ctrl && !press.altGraph;
  const bool alt = press.alt && !press.altGraph;
  const bool enter = press.code == "Enter" || press.code == "NumpadEnter";
  if (alt && enter) return {DomKeyAction::Kind::ToggleFullscreen, {}};
  for (const ScanPair& key : kExtended)
    if (key.code == press.code) return Key(0, key.pc);
  for (const Keypad& key : kKeypad)
    if (key.code == press.code) return Key(static_cast<std::uint8_t>(key.digit), key.scan, true);
  if (enter) return Key(13, 0x1C);
  if (press.code == "Escape") return Key(27, 0x01);
  if (press.code == "Backspace") return Key(8, 0x0E);
  if (press.code == "Tab") return Key(9, 0x0F);

  const std::uint8_t scan = PcScanCode(press.code);
  if (alt || ctrl) {
    const char letter = LetterOf(press);
    if (alt && letter != 0) return Key(0, scan);  // extended Alt+letter
    if (ctrl) {
      if (letter != 0) return Key(static_cast<std::uint8_t>(letter - 'a' + 1), scan);
      const char32_t c = cp437::SingleCharacter(press.key);
      if (c == '[') return Key(27, scan);
      if (c == '\\') return Key(28, scan);
      if (c == ']') return Key(29, scan);
    }
    return {};
  }
  // A printable key: the character the layout makes, when CP437 has it.
  const char32_t c = cp437::SingleCharacter(press.key);
  if (c == 0) return {};  // "Shift", "Dead", "ArrowUp" ...: named, not typed
  const int code = cp437::FromUnicode(c);
  if (code <= 0) return {};
  return Key(static_cast<std::uint8_t>(code), scan);
}

}  // namespace web
