/*
 * Checks the key translation without opening a window, by handing made-up presses straight to the
 * mapping functions. One table covers the presses that must give a key at once; the other tests
 * cover the full-screen keys, and the printable keys that give nothing on key-down and come
 * through text input instead.
 */
#include "hosts/window/key_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace window {
namespace {

// One press and the key expected from it; the name is printed with a failed check, to tell which
// row it was.
struct KeyCase {
  const char* name;
  KeyPress press;
  std::uint8_t ch;
  std::uint8_t scan;
  bool keypad;
};

// Keycode and scancode are passed separately because the mapping reads both: the first chooses the
// case, the second supplies the scan code of letters and punctuation.
KeyPress Press(SDL_Keycode sym, SDL_Scancode scan, bool ctrl = false, bool alt = false) {
  KeyPress press;
  press.keycode = sym;
  press.scancode = scan;
  press.ctrl = ctrl;
  press.alt = alt;
  return press;
}

TEST(KeyMap, KeysGiveThePcCodes) {
  // Some rows share a character and differ only in scan code: Backspace and Ctrl+H both give 8,
  // with 0x0E and 0x23, and Enter and Ctrl+M both give 13, with 0x1C and 0x32.
  const KeyCase cases[] = {
      {"Enter", Press(SDLK_RETURN, SDL_SCANCODE_RETURN), 13, 0x1C, false},
      {"keypad Enter", Press(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), 13, 0x1C, false},
      {"Esc", Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), 27, 0x01, false},
      {"Backspace", Press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), 8, 0x0E, false},
      {"Tab", Press(SDLK_TAB, SDL_SCANCODE_TAB), 9, 0x0F, false},
      {"F1", Press(SDLK_F1, SDL_SCANCODE_F1), 0, 0x3B, false},
      {"F10", Press(SDLK_F10, SDL_SCANCODE_F10), 0, 0x44, false},
      {"PgUp", Press(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), 0, 0x49, false},
      {"PgDn", Press(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), 0, 0x51, false},
      {"Home", Press(SDLK_HOME, SDL_SCANCODE_HOME), 0, 0x47, false},
      {"End", Press(SDLK_END, SDL_SCANCODE_END), 0, 0x4F, false},
      {"Up", Press(SDLK_UP, SDL_SCANCODE_UP), 0, 0x48, false},
      {"Down", Press(SDLK_DOWN, SDL_SCANCODE_DOWN), 0, 0x50, false},
      {"Left", Press(SDLK_LEFT, SDL_SCANCODE_LEFT), 0, 0x4B, false},
      {"Right", Press(SDLK_RIGHT, SDL_SCANCODE_RIGHT), 0, 0x4D, false},
      {"Ins", Press(SDLK_INSERT, SDL_SCANCODE_INSERT), 0, 0x52, false},
      {"Del", Press(SDLK_DELETE, SDL_SCANCODE_DELETE), 0, 0x53, false},
      {"keypad 8", Press(SDLK_KP_8, SDL_SCANCODE_KP_8), '8', 0x48, true},
      {"keypad 3", Press(SDLK_KP_3, SDL_SCANCODE_KP_3), '3', 0x51, true},
      {"Ctrl+H", Press(SDLK_h, SDL_SCANCODE_H, true), 8, 0x23, false},
      {"Ctrl+M", Press(SDLK_m, SDL_SCANCODE_M, true), 13, 0x32, false},
      {"Ctrl+[", Press(SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, true), 27, 0x1A, false},
      {"Alt+X", Press(SDLK_x, SDL_SCANCODE_X, false, true), 0, 0x2D, false},
      {"Alt+A", Press(SDLK_a, SDL_SCANCODE_A, false, true), 0, 0x1E, false},
  };
  for (const KeyCase& c : cases) {
    const KeyAction action = MapKeyDown(c.press);
    // A wrong kind stops the test here, since the key's fields mean nothing then; the checks below
    // let the remaining rows run.
    ASSERT_EQ(action.kind, KeyAction::Kind::Key) << c.name;
    EXPECT_EQ(action.key.ch, c.ch) << c.name;
    EXPECT_EQ(action.key.scan, c.scan) << c.name;
    EXPECT_EQ(action.key.keypad, c.keypad) << c.name;
  }
}

TEST(KeyMap, FullscreenKeysNeverReachTheProgram) {
  EXPECT_EQ(MapKeyDown(Press(SDLK_F11, SDL_SCANCODE_F11)).kind, KeyAction::Kind::ToggleFullscreen);
  // The same Enter without Alt gives character 13 in the table above, so this holds the
  // full-screen test ahead of the ordinary keys.
  EXPECT_EQ(MapKeyDown(Press(SDLK_RETURN, SDL_SCANCODE_RETURN, false, true)).kind,
            KeyAction::Kind::ToggleFullscreen);
}

TEST(KeyMap, PrintableKeysComeAsText) {
  EXPECT_EQ(MapKeyDown(Press(SDLK_a, SDL_SCANCODE_A)).kind, KeyAction::Kind::None);
  EXPECT_EQ(MapKeyDown(Press(SDLK_7, SDL_SCANCODE_7)).kind, KeyAction::Kind::None);

  const auto a = MapTextInput("a", SDL_SCANCODE_A);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->ch, 'a');
  EXPECT_EQ(a->scan, 0x1E);
  // The two bytes encode U+00B5, a single character, which has code 0xE6 in CP437; the expected
  // value differs from the Unicode one.
  const auto mu = MapTextInput("\xC2\xB5", SDL_SCANCODE_M);  // µ
  ASSERT_TRUE(mu.has_value());
  EXPECT_EQ(mu->ch, 0xE6);
  // These three are refused on the text alone, before the scancode is looked up, so 0 serves for
  // it.
  EXPECT_FALSE(MapTextInput("\xE2\x82\xAC", 0).has_value());  // € has no CP437 code
  EXPECT_FALSE(MapTextInput("ab", 0).has_value());
  EXPECT_FALSE(MapTextInput("\xC2", 0).has_value());  // cut short
}

}  // namespace
}  // namespace window
