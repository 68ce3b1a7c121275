// The headless runner's key script: whitespace-separated key tokens, `#`
// comments to the end of the line.
//
//   Enter Esc PgUp PgDn Home End Up Down Left Right Ins Del Backspace Tab Space
//   F1..F10 Ctrl+H Ctrl+M Ctrl+[ Alt+A..Alt+Z KP0..KP9
//   one printable character: that key (a, 7, -)
//   type:TEXT  each character of TEXT
//   early:TOKEN  pressed during the next Delay instead of at the next wait
//   pause:MS     during the next Delay of a moving picture: P pauses it, and P
//                resumes it MS milliseconds later on the virtual clock
//   Picture controls: R replays a finished picture; while one moves, Space or
//   P pauses and resumes it, - slows it down (half, quarter speed), + speeds
//   it back up (= does too).
//
// A `#` that begins a token starts a comment; inside a token (type:a#b) it is
// the character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/host/host.h"

namespace device::headless {

struct ScriptToken {
  std::string text;  // as written, for messages
  bool early = false;
  long pauseMs = -1;          // pause:MS: how long the pause lasts
  std::vector<HostKey> keys;  // pressed one after the other
};

struct KeyScript {
  std::vector<ScriptToken> tokens;
  std::string error;  // empty when the script is well formed
};

KeyScript ParseKeyScript(std::string_view text);

}  // namespace device::headless
