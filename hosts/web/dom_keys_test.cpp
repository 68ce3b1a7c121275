// The browser's keys must give exactly what the desktop window gives for the
// same physical key and the same character, so both are mapped side by side.
#include "hosts/web/dom_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "hosts/window/key_map.h"

namespace web {
namespace {

// What the window host makes of a key press: the key-down mapping, or the
// text input that follows it for a printable key.
struct WindowResult {
  bool some = false;
  device::HostKey key;
};

WindowResult WindowKey(SDL_Keycode sym, SDL_Scancode scan, const char* text, bool ctrl = false,
                       bool alt = false) {
  window::KeyPress press;
  press.keycode = sym;
  press.scancode = scan;
  press.ctrl = ctrl;
  press.alt = alt;
  const window::KeyAction action = window::MapKeyDown(press);
  if (action.kind == window::KeyAction::Kind::Key) return {true, action.key};
  if (action.kind == window::KeyAction::Kind::None && text != nullptr)
    if (std::optional<device::HostKey> key = window::MapTextInput(text, scan)) return {true, *key};
  return {};
}

void ExpectSame(const DomKeyAction& dom, const WindowResult& win, const std::string& name) {
  ASSERT_EQ(dom.kind == DomKeyAction::Kind::Key, win.some) << name;
  if (!win.some) return;
  EXPECT_EQ(dom.key.ch, win.key.ch) << name;
  EXPECT_EQ(dom.key.scan, win.key.scan) << name;
  EXPECT_EQ(dom.key.keypad, win.key.keypad) << name;
}

// Every key of the main block on a US layout: its code in both worlds and the
// characters it types without and with Shift.
struct MainKey {
  const char* code;
  SDL_Scancode scan;
  const char* plain;
  const char* shifted;
};

constexpr MainKey kMainKeys[] = {
    {"Digit1", SDL_SCANCODE_1, "1", "!"},
    {"Digit2", SDL_SCANCODE_2, "2", "@"},
    {"Digit3", SDL_SCANCODE_3, "3", "#"},
    {"Digit4", SDL_SCANCODE_4, "4", "$"},
    {"Digit5", SDL_SCANCODE_5, "5", "%"},
    {"Digit6", SDL_SCANCODE_6, "6", "^"},
    {"Digit7", SDL_SCANCODE_7, "7", "&"},
    {"Digit8", SDL_SCANCODE_8, "8", "*"},
    {"Digit9", SDL_SCANCODE_9, "9", "("},
    {"Digit0", SDL_SCANCODE_0, "0", ")"},
    {"Minus", SDL_SCANCODE_MINUS, "-", "_"},
    {"Equal", SDL_SCANCODE_EQUALS, "=", "+"},
    {"KeyQ", SDL_SCANCODE_Q, "q", "Q"},
    {"KeyW", SDL_SCANCODE_W, "w", "W"},
    {"KeyE", SDL_SCANCODE_E, "e", "E"},
    {"KeyR", SDL_SCANCODE_R, "r", "R"},
    {"KeyT", SDL_SCANCODE_T, "t", "T"},
    {"KeyY", SDL_SCANCODE_Y, "y", "Y"},
    {"KeyU", SDL_SCANCODE_U, "u", "U"},
    {"KeyI", SDL_SCANCODE_I, "i", "I"},
    {"KeyO", SDL_SCANCODE_O, "o", "O"},
    {"KeyP", SDL_SCANCODE_P, "p", "P"},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET, "[", "{"},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET, "]", "}"},
    {"KeyA", SDL_SCANCODE_A, "a", "A"},
    {"KeyS", SDL_SCANCODE_S, "s", "S"},
    {"KeyD", SDL_SCANCODE_D, "d", "D"},
    {"KeyF", SDL_SCANCODE_F, "f", "F"},
    {"KeyG", SDL_SCANCODE_G, "g", "G"},
    {"KeyH", SDL_SCANCODE_H, "h", "H"},
    {"KeyJ", SDL_SCANCODE_J, "j", "J"},
    {"KeyK", SDL_SCANCODE_K, "k", "K"},
    {"KeyL", SDL_SCANCODE_L, "l", "L"},
    {"Semicolon", SDL_SCANCODE_SEMICOLON, ";", ":"},
    {"Quote", SDL_SCANCODE_APOSTROPHE, "'", "\""},
    {"Backquote", SDL_SCANCODE_GRAVE, "`", "~"},
    {"Backslash", SDL_SCANCODE_BACKSLASH, "\\", "|"},
    {"KeyZ", SDL_SCANCODE_Z, "z", "Z"},
    {"KeyX", SDL_SCANCODE_X, "x", "X"},
    {"KeyC", SDL_SCANCODE_C, "c", "C"},
    {"KeyV", SDL_SCANCODE_V, "v", "V"},
    {"KeyB", SDL_SCANCODE_B, "b", "B"},
    {"KeyN", SDL_SCANCODE_N, "n", "N"},
    {"KeyM", SDL_SCANCODE_M, "m", "M"},
    {"Comma", SDL_SCANCODE_COMMA, ",", "<"},
    {"Period", SDL_SCANCODE_PERIOD, ".", ">"},
    {"Slash", SDL_SCANCODE_SLASH, "/", "?"},
    {"Space", SDL_SCANCODE_SPACE, " ", " "},
};

// On a US layout a printable key's SDL keycode is its unshifted character.
SDL_Keycode UsKeycode(const MainKey& k) { return static_cast<unsigned char>(k.plain[0]); }

TEST(DomKeys, TypedCharactersMatchTheWindow) {
  for (const MainKey& k : kMainKeys) {
    for (const bool shift : {false, true}) {
      const char* text = shift ? k.shifted : k.plain;
      DomKey press{k.code, text};
      press.shift = shift;
      const SDL_Keycode sym = UsKeycode(k);
      ExpectSame(MapDomKey(press), WindowKey(sym, k.scan, text),
                 std::string(k.code) + (shift ? " with Shift" : ""));
    }
  }
}

TEST(DomKeys, ControlAndAltLettersMatchTheWindow) {
  for (const MainKey& k : kMainKeys) {
    const SDL_Keycode sym = UsKeycode(k);
    const bool letter = sym >= SDLK_a && sym <= SDLK_z;
    const bool bracket =
        sym == SDLK_LEFTBRACKET || sym == SDLK_RIGHTBRACKET || sym == SDLK_BACKSLASH;
    if (!letter && !bracket) continue;
    DomKey ctrl{k.code, k.plain};
    ctrl.ctrl = true;
    ExpectSame(MapDomKey(ctrl), WindowKey(sym, k.scan, nullptr, true),
               std::string("Ctrl+") + k.code);
    if (!letter) continue;
    // Alt may turn `key` into a symbol (as on a Mac); the physical letter counts.
    for (const char* key : {k.plain, "\xC3\xA5"}) {
      DomKey alt{k.code, key};
      alt.alt = true;
      ExpectSame(MapDomKey(alt), WindowKey(sym, k.scan, nullptr, false, true),
                 std::string("Alt+") + k.code);
    }
  }
}

TEST(DomKeys, NamedKeysMatchTheWindow) {
  struct NamedCase {
    const char* code;
    const char* key;
    SDL_Keycode sym;
    SDL_Scancode scan;
  };
  const NamedCase cases[] = {
      {"Enter", "Enter", SDLK_RETURN, SDL_SCANCODE_RETURN},
      {"NumpadEnter", "Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
      {"Escape", "Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
      {"Backspace", "Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
      {"Tab", "Tab", SDLK_TAB, SDL_SCANCODE_TAB},
      {"F1", "F1", SDLK_F1, SDL_SCANCODE_F1},
      {"F5", "F5", SDLK_F5, SDL_SCANCODE_F5},
      {"F10", "F10", SDLK_F10, SDL_SCANCODE_F10},
      {"Home", "Home", SDLK_HOME, SDL_SCANCODE_HOME},
      {"End", "End", SDLK_END, SDL_SCANCODE_END},
      {"PageUp", "PageUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
      {"PageDown", "PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
      {"ArrowUp", "ArrowUp", SDLK_UP, SDL_SCANCODE_UP},
      {"ArrowDown", "ArrowDown", SDLK_DOWN, SDL_SCANCODE_DOWN},
      {"ArrowLeft", "ArrowLeft", SDLK_LEFT, SDL_SCANCODE_LEFT},
      {"ArrowRight", "ArrowRight", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
      {"Insert", "Insert", SDLK_INSERT, SDL_SCANCODE_INSERT},
      {"Delete", "Delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
      // The keypad is the keypad whatever the browser's Num Lock: the program
      // keeps a Num Lock of its own.
      {"Numpad7", "7", SDLK_KP_7, SDL_SCANCODE_KP_7},
      {"Numpad7", "Home", SDLK_KP_7, SDL_SCANCODE_KP_7},
      {"Numpad2", "ArrowDown", SDLK_KP_2, SDL_SCANCODE_KP_2},
      {"Numpad5", "Clear", SDLK_KP_5, SDL_SCANCODE_KP_5},
      {"Numpad0", "0", SDLK_KP_0, SDL_SCANCODE_KP_0},
      {"NumpadDecimal", "Delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
      // Modifiers alone give nothing.
      {"ShiftLeft", "Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
      {"ControlRight", "Control", SDLK_RCTRL, SDL_SCANCODE_RCTRL},
      {"AltLeft", "Alt", SDLK_LALT, SDL_SCANCODE_LALT},
      {"CapsLock", "CapsLock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
  };
  for (const NamedCase& c : cases)
    ExpectSame(MapDomKey({c.code, c.key}), WindowKey(c.sym, c.scan, nullptr),
               std::string(c.code) + " as " + c.key);
}

TEST(DomKeys, LayoutCharactersKeepThePhysicalKeysScanCode) {
  struct LayoutCase {
    const char* code;
    const char* key;
    SDL_Scancode scan;
  };
  const LayoutCase cases[] = {
      {"KeyY", "z", SDL_SCANCODE_Y},                      // German layout
      {"Semicolon", "\xC3\xB6", SDL_SCANCODE_SEMICOLON},  // o umlaut, CP437 0x94
      {"Digit2", "\xC3\xA9", SDL_SCANCODE_2},             // e acute (French), CP437 0x82
      {"KeyE", "\xE2\x82\xAC", SDL_SCANCODE_E},           // the euro sign: not in CP437
      {"IntlBackslash", "<", SDL_SCANCODE_NONUSBACKSLASH},
  };
  for (const LayoutCase& c : cases)
    ExpectSame(MapDomKey({c.code, c.key}), WindowKey(SDLK_UNKNOWN, c.scan, c.key),
               std::string(c.code) + " as " + c.key);
  EXPECT_EQ(MapDomKey({"Digit2", "\xC3\xA9"}).key.ch, 0x82);
}

TEST(DomKeys, AltGraphTypesItsCharacterAndAltEnterTogglesFullscreen) {
  DomKey at{"KeyQ", "@"};  // AltGr+Q on a German layout; the browser also reports Ctrl and Alt
  at.ctrl = at.alt = at.altGraph = true;
  const DomKeyAction typed = MapDomKey(at);
  ASSERT_EQ(typed.kind, DomKeyAction::Kind::Key);
  EXPECT_EQ(typed.key.ch, '@');
  EXPECT_EQ(typed.key.scan, 0x10);

  for (const char* code : {"Enter", "NumpadEnter"}) {
    DomKey altEnter{code, "Enter"};
    altEnter.alt = true;
    EXPECT_EQ(MapDomKey(altEnter).kind, DomKeyAction::Kind::ToggleFullscreen) << code;
  }
  // Dead keys and names longer than one character type nothing.
  EXPECT_EQ(MapDomKey({"BracketLeft", "Dead"}).kind, DomKeyAction::Kind::None);
  EXPECT_EQ(MapDomKey({"KeyA", "ab"}).kind, DomKeyAction::Kind::None);
}

}  // namespace
}  // namespace web
