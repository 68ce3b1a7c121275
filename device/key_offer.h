// What a wait for input takes: the keys that act there, so that a host can offer
// them on screen (the browser's key bar) and name them in its log. The key
// reader states the offer around each wait; the keyboard hands it to the host.
#pragma once

#include <string>

namespace device {

// What the program waits for: a key, or a key of a typed line.
enum class WaitKind { Key, Line };

// The keys a wait takes. `any`: any key goes on ("Continue"); `digits`: a
// number is being typed (0-9, Backspace, Enter); `line`: a free text line is
// being typed.
struct KeyOffer {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool pgUp = false;
  bool pgDn = false;
  bool home = false;
  bool enter = false;
  bool any = false;
  bool digits = false;
  bool line = false;
  // Esc closes what is open (a picture's settings).
  bool esc = false;
  // The picture controls: R plays a finished picture again; while it moves,
  // Space or P pauses and resumes it, - slows it down, + speeds it up.
  bool replay = false;
  bool pause = false;
  bool resume = false;
  bool slower = false;
  bool faster = false;
  friend bool operator==(const KeyOffer&, const KeyOffer&) = default;
};

// The offer as blank-separated tokens, always in this order:
// "Up Down Left Right PgUp PgDn Home Enter Any Digits Line Esc" (those offered).
std::string KeyOfferTokens(const KeyOffer& offer);
// The picture controls of the offer as tokens, in this order:
// "Replay Pause Resume Slower Faster" (those offered).
std::string KeyOfferControlTokens(const KeyOffer& offer);

// States the offer for every wait made while it lives (the innermost one
// counts); unwinding (a Halt) ends it too.
class KeyOfferScope {
 public:
  explicit KeyOfferScope(const KeyOffer& offer);
  ~KeyOfferScope();
  KeyOfferScope(const KeyOfferScope&) = delete;
  KeyOfferScope& operator=(const KeyOfferScope&) = delete;

 private:
  KeyOffer offer_;
  const KeyOffer* outer_;
};

// The offer of a wait of that kind: the innermost scope's, or outside every
// scope any key for a key and a typed line for a line.
KeyOffer OfferedKeys(WaitKind kind);

}  // namespace device
