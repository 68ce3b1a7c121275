// The one key reader every screen waits in, and the decoded key press.
#pragma once

#include <cstdint>

#include "device/crt.h"
#include "device/key_offer.h"

enum NavKey : std::uint8_t {
  navEsc = 0,
  navPgUp = 1,
  navPgDn = 2,
  navEnd = 3,
  navEnter = 4,
  navHome = 5,
  navUp = 6,
  navLeft = 7,
  navRight = 8,
  navDown = 9,
  navIns = 10,
  navDel = 11,
  navBackspace = 12,
  navNone = 13,
};

inline constexpr std::uint8_t fkeyNone = 10;

struct KeyEvent {
  std::uint8_t ch = 0;  // CP437 character; 0 for an extended key
  NavKey nav = navNone;
  std::uint8_t fkey = fkeyNone;  // 0-9 for F1-F10
  bool isCommand = false;
};

// What the waits take, as a host offers them on screen.
inline constexpr device::KeyOffer kOfferAnyKey{.any = true};
inline constexpr device::KeyOffer kOfferMenu{.up = true, .down = true, .enter = true};
inline constexpr device::KeyOffer kOfferPageTurn{.pgUp = true, .pgDn = true};
inline constexpr device::KeyOffer kOfferChooser{.left = true, .right = true, .enter = true};
inline constexpr device::KeyOffer kOfferNumber{.digits = true};
inline constexpr device::KeyOffer kOfferLine{.line = true};

// Decodes one key as the keyboard service delivers it.
KeyEvent DecodeKey(BiosKey key);
// Empties the type-ahead buffer, then blocks until a key is pressed, with Num
// Lock forced off while it waits; returns that key decoded. `offer` names the
// keys that act at this wait (any key, when not given).
KeyEvent ReadKeyEvent(const device::KeyOffer& offer);
KeyEvent ReadKeyEvent();
// Reads a line typed at the cursor (the console's line input), offering the
// keys of the kind of line it is, and announces what was typed.
CpString ReadTypedLine(const device::KeyOffer& offer);
// Discards every key waiting in the type-ahead buffer.
void FlushKeyboard();
