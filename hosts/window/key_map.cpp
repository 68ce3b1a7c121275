/*
 * Turns SDL key events into the character and scan code pairs of a PC keyboard. A press goes
 * through MapKeyDown, which tries the full-screen keys, then the tables of extended and keypad
 * keys, then the control characters; a press it answers with nothing is left to MapTextInput,
 * which takes the typed character instead. Both take the scan code of a main-block key from
 * PcScanCode, by the key's position and not its label.
 */
#include "hosts/window/key_map.h"

#include <SDL.h>

#include "device/cp437.h"

namespace window {

namespace {

struct ScanPair {
  SDL_Scancode sdl;
  std::uint8_t pc;
};

// Set-1 scan codes of the main block.
constexpr ScanPair kMainBlock[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_SPACE, 0x39},
};

// Keys of the cursor block and the function keys: character 0, scan code.
struct Extended {
  SDL_Keycode sym;
  std::uint8_t scan;
};
constexpr Extended kExtended[] = {
    {SDLK_F1, 0x3B},     {SDLK_F2, 0x3C},       {SDLK_F3, 0x3D},     {SDLK_F4, 0x3E},
    {SDLK_F5, 0x3F},     {SDLK_F6, 0x40},       {SDLK_F7, 0x41},     {SDLK_F8, 0x42},
    {SDLK_F9, 0x43},     {SDLK_F10, 0x44},      {SDLK_HOME, 0x47},   {SDLK_UP, 0x48},
    {SDLK_PAGEUP, 0x49}, {SDLK_LEFT, 0x4B},     {SDLK_RIGHT, 0x4D},  {SDLK_END, 0x4F},
    {SDLK_DOWN, 0x50},   {SDLK_PAGEDOWN, 0x51}, {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53},
};

// The numeric keypad: the digit (or '.') and the scan code it shares with the
// cursor key it becomes when Num Lock is off.
struct Keypad {
  SDL_Keycode sym;
  char digit;
  std::uint8_t scan;
};
constexpr Keypad kKeypad[] = {
    {SDLK_KP_7, '7', 0x47}, {SDLK_KP_8, '8', 0x48},      {SDLK_KP_9, '9', 0x49},
    {SDLK_KP_4, '4', 0x4B}, {SDLK_KP_5, '5', 0x4C},      {SDLK_KP_6, '6', 0x4D},
    {SDLK_KP_1, '1', 0x4F}, {SDLK_KP_2, '2', 0x50},      {SDLK_KP_3, '3', 0x51},
    {SDLK_KP_0, '0', 0x52}, {SDLK_KP_PERIOD, '.', 0x53},
};

KeyAction Key(std::uint8_t ch, std::uint8_t scan, bool keypad = false) {
  KeyAction action;
  action.kind = KeyAction::Kind::Key;
  action.key = {ch, scan, keypad};
  return action;
}

}  // namespace

// Searches the main block only: function, cursor and keypad keys are not in that table and give 0,
// as an unknown scancode does.
std::uint8_t PcScanCode(std::int32_t scancode) {
  for (const ScanPair& pair : kMainBlock)
    if (pair.sdl == scancode) return pair.pc;
  return 0;
}

KeyAction MapKeyDown(const KeyPress& press) {
  const SDL_Keycode sym = press.keycode;
  // Tested before everything else, since the switch below would turn Alt+Enter into an ordinary
  // Enter.
  if (sym == SDLK_F11 || (press.alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
    return {KeyAction::Kind::ToggleFullscreen, {}};
  // Modifiers are not looked at here, so Ctrl+Left gives the same 0 and 0x4B as Left alone.
  for (const Extended& key : kExtended)
    if (key.sym == sym) return Key(0, key.scan);
  // KeyPress carries no Num Lock state, so the digit is given in either case; the keypad flag set
  // here tells keypad 8 from the 8 of the main block.
  for (const Keypad& key : kKeypad)
    if (key.sym == sym) return Key(static_cast<std::uint8_t>(key.digit), key.scan, true);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(13, 0x1C);
    case SDLK_ESCAPE:
      return Key(27, 0x01);
    case SDLK_BACKSPACE:
      return Key(8, 0x0E);
    case SDLK_TAB:
      return Key(9, 0x0F);
    default:
      break;
  }
  // The letter tests below use the layout's keycode, but the scan code follows the position: where
  // a layout puts A on the key that is Q on a US keyboard, Alt+A gives 0x10, not 0x1E.
  const std::uint8_t scan = PcScanCode(press.scancode);
  // Alt is tested before Ctrl, so a letter pressed with both gives character 0 and no control
  // character.
  if (press.alt && sym >= SDLK_a && sym <= SDLK_z) return Key(0, scan);  // extended Alt+letter
  if (press.ctrl) {
    // Letters become control characters 1 to 26: for Ctrl+C, 'c' - 'a' + 1 = 3. The three
    // punctuation keys below continue the row with 27, 28 and 29.
    if (sym >= SDLK_a && sym <= SDLK_z)
      return Key(static_cast<std::uint8_t>(sym - SDLK_a + 1), scan);
    if (sym == SDLK_LEFTBRACKET) return Key(27, scan);
    if (sym == SDLK_BACKSLASH) return Key(28, scan);
    if (sym == SDLK_RIGHTBRACKET) return Key(29, scan);
  }
  return {};  // printable keys arrive as text input
}

std::optional<device::HostKey> MapTextInput(const char* utf8, std::int32_t scancode) {
  const char32_t c = cp437::SingleCharacter(utf8);
  if (c == 0) return std::nullopt;  // one character only
  const int code = cp437::FromUnicode(c);
  // Zero is refused along with the negative results, so typed text never yields character 0, which
  // marks the extended keys.
  if (code <= 0) return std::nullopt;
  return device::HostKey{static_cast<std::uint8_t>(code), PcScanCode(scancode), false};
}

}  // namespace window
