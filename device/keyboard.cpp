// The keyboard: a bounded type-ahead buffer filled by the host, the Num Lock
// flag, and the waits for input.
#include <array>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "device/choice_offer.h"
#include "device/cp437.h"
#include "device/crt.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"

namespace {

// A key that arrives with this many already waiting is dropped; the ones queued before it stay.
constexpr std::size_t kTypeAheadCapacity = 256;

// Both forms are kept because they can differ: the keypad's 8 pressed with Num Lock off is read as
// character 0 with scan 0x48, yet is still logged as KP8.
struct QueuedKey {
  BiosKey key;
  device::HostKey origin;  // as the host delivered it, for the key's name
};

struct Keyboard {
  std::deque<QueuedKey> queue;
  bool numLock = true;
  // Counts only the waits that found the queue empty; a read served from type-ahead leaves it
  // unchanged.
  long waits = 0;
};

Keyboard keyboard;

constexpr std::uint8_t kScanF1 = 0x3B;

// The keypad's scan codes, by the character its key types with Num Lock on.
std::uint8_t KeypadScan(std::uint8_t ch) {
  switch (ch) {
    case '7':
      return 0x47;
    case '8':
      return 0x48;
    case '9':
      return 0x49;
    case '4':
      return 0x4B;
    case '5':
      return 0x4C;
    case '6':
      return 0x4D;
    case '1':
      return 0x4F;
    case '2':
      return 0x50;
    case '3':
      return 0x51;
    case '0':
      return 0x52;
    case '.':
      return 0x53;
    default:
      return 0;
  }
}

// PC scan codes of the US keyboard, by the ASCII character the key types
// (shifted or not); 0 for a character no key types.
std::uint8_t CharacterScan(std::uint8_t ch) {
  // Built once, at the first call. The keys of a row have consecutive scan codes, so the position
  // in the string gives the code: e is third in the row from 0x10 and gets 0x12, as does E.
  // Entries never written stay 0.
  static const std::array<std::uint8_t, 128> table = [] {
    std::array<std::uint8_t, 128> t{};
    auto row = [&t](const char* plain, const char* shifted, std::uint8_t firstScan) {
      // Only the plain string's end stops the loop, so the shifted string must be at least as
      // long.
      for (std::uint8_t i = 0; plain[i] != 0; ++i) {
        t[static_cast<unsigned char>(plain[i])] = static_cast<std::uint8_t>(firstScan + i);
        t[static_cast<unsigned char>(shifted[i])] = static_cast<std::uint8_t>(firstScan + i);
      }
    };
    row("1234567890-=", "!@#$%^&*()_+", 0x02);
    row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
    row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
    row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
    t[' '] = 0x39;
    // These characters get the codes of their own keys; the Ctrl combinations that type the same
    // characters are listed with their own codes in NamedKeyTable.
    t[8] = 0x0E;
    t[9] = 0x0F;
    t[13] = 0x1C;
    t[27] = 0x01;
    return t;
  }();
  return ch < 128 ? table[ch] : 0;
}

const std::vector<device::NamedKey>& NamedKeyTable() {
  static const std::vector<device::NamedKey> table = [] {
    std::vector<device::NamedKey> t;
    auto add = [&](std::string_view name, std::uint8_t ch, std::uint8_t scan, bool keypad = false) {
      t.push_back({name, {ch, scan, keypad}});
    };
    add("Enter", 13, 0x1C);
    add("Esc", 27, 0x01);
    add("Backspace", 8, 0x0E);
    add("Tab", 9, 0x0F);
    add("Space", ' ', 0x39);
    add("Home", 0, 0x47);
    add("Up", 0, 0x48);
    add("PgUp", 0, 0x49);
    add("Left", 0, 0x4B);
    add("Right", 0, 0x4D);
    add("End", 0, 0x4F);
    add("Down", 0, 0x50);
    add("PgDn", 0, 0x51);
    add("Ins", 0, 0x52);
    add("Del", 0, 0x53);
    static constexpr std::string_view kFunctionNames[10] = {"F1", "F2", "F3", "F4", "F5",
                                                            "F6", "F7", "F8", "F9", "F10"};
    // The ten function keys run on from F1 without a gap, so F10 is 0x3B + 9 = 0x44.
    for (int i = 0; i < 10; ++i) add(kFunctionNames[i], 0, static_cast<std::uint8_t>(kScanF1 + i));
    // These three repeat the characters of Backspace, Enter and Esc; only the scan code tells them
    // apart, which is why KeyName compares both.
    add("Ctrl+H", 8, 0x23);
    add("Ctrl+M", 13, 0x32);
    add("Ctrl+[", 27, 0x1A);
    static constexpr std::string_view kAltNames[26] = {
        "Alt+A", "Alt+B", "Alt+C", "Alt+D", "Alt+E", "Alt+F", "Alt+G", "Alt+H", "Alt+I",
        "Alt+J", "Alt+K", "Alt+L", "Alt+M", "Alt+N", "Alt+O", "Alt+P", "Alt+Q", "Alt+R",
        "Alt+S", "Alt+T", "Alt+U", "Alt+V", "Alt+W", "Alt+X", "Alt+Y", "Alt+Z"};
    // An Alt key types no character, so it is known by its letter's scan code: Alt+A is 0 with
    // 0x1E.
    for (int i = 0; i < 26; ++i)
      add(kAltNames[i], 0, CharacterScan(static_cast<std::uint8_t>('a' + i)));
    static constexpr std::string_view kKeypadNames[10] = {"KP0", "KP1", "KP2", "KP3", "KP4",
                                                          "KP5", "KP6", "KP7", "KP8", "KP9"};
    for (int i = 0; i < 10; ++i) {
      const auto digit = static_cast<std::uint8_t>('0' + i);
      add(kKeypadNames[i], digit, KeypadScan(digit), true);
    }
    return t;
  }();
  return table;
}

// What the keyboard service delivers for a key: keypad keys give their digit
// with Num Lock on and the cursor-block key (character 0) with it off.
BiosKey Translate(const device::HostKey& key) {
  if (!key.keypad) return {key.ch, key.scan};
  // The scan code the host sent for a keypad key is not used; it is derived from the character in
  // either Num Lock state.
  const std::uint8_t scan = KeypadScan(key.ch);
  if (keyboard.numLock) return {key.ch, scan};
  return {0, scan};
}

// Blocks until a key is buffered: one wait for input, counted and reported.
void WaitForInput(device::WaitKind kind) {
  device::Host& host = device::TheHost();
  // Pumped before the queue is looked at, so that a key the host already has can satisfy the read
  // without a wait being counted.
  host.PumpEvents();
  device::CheckQuit();
  if (!keyboard.queue.empty()) return;
  const long n = ++keyboard.waits;
  const device::KeyOffer offer = device::OfferedKeys(kind);
  device::DeviceEvent wait(device::DeviceEvent::Kind::Wait, n, device::TheScreen().mode,
                           device::KeyOfferControlTokens(offer), device::KeyOfferTokens(offer));
  wait.choices = device::ChoiceOfferJson(device::OfferedChoices());
  host.Report(wait);
  // The host may return with no key queued, so this loops under the same number and the wait is
  // reported once. A quit leaves the loop by the exception CheckQuit throws.
  while (keyboard.queue.empty()) {
    host.WaitForInput(kind, n, offer);
    device::CheckQuit();
  }
  // Time spent waiting must not count against the next Delay. With a deadline of 1000 and a key at
  // 1050, Delay(20) would otherwise be due at 1020, already past; now it is due at 1070. The early
  // return above leaves the clock alone.
  device::RestartDelayClock();
}

}  // namespace

namespace device {

void ResetKeyboard() { keyboard = Keyboard{}; }

long WaitCount() { return keyboard.waits; }

std::span<const NamedKey> NamedKeys() { return NamedKeyTable(); }

HostKey CharacterKey(std::uint8_t ch) { return {ch, CharacterScan(ch), false}; }

// The table is tried first, then the character alone decides. Keypad keys match by character only,
// since their scan code may be absent. For the others 8 with 0x0E is Backspace, 8 with 0x23 is
// Ctrl+H, and 8 with 0 falls through to the Backspace below.
std::string KeyName(const HostKey& key) {
  for (const NamedKey& named : NamedKeyTable()) {
    const HostKey& k = named.key;
    if (k.keypad != key.keypad) continue;
    if (key.keypad ? k.ch == key.ch : (k.ch == key.ch && k.scan == key.scan))
      return std::string(named.name);
  }
  if (key.keypad) return key.ch == '.' ? "KP." : "KP?";
  if (key.ch > 32) return cp437::ToUtf8(key.ch);
  char text[16];
  if (key.ch == 0) {
    std::snprintf(text, sizeof text, "Scan+%02X", static_cast<unsigned>(key.scan));
  } else if (key.ch == 8) {
    return "Backspace";
  } else if (key.ch == 13) {
    return "Enter";
  } else if (key.ch == 27) {
    return "Esc";
  } else if (key.ch == 9) {
    return "Tab";
  } else if (key.ch == ' ') {
    return "Space";
  } else {
    // What remains is a control character, named by the letter 64 above it: 1 gives Ctrl+A.
    std::snprintf(text, sizeof text, "Ctrl+%c", static_cast<char>('@' + key.ch));
  }
  return text;
}

// Num Lock is applied here, on arrival, so changing it later does not alter keys already queued.
void PushKey(const HostKey& key) {
  if (keyboard.queue.size() >= kTypeAheadCapacity) return;
  keyboard.queue.push_back({Translate(key), key});
}

// Tests QuitRequested instead of calling CheckQuit, so a quit ends the hold quietly and no
// ProgramHalt is thrown from here.
void HoldFinalScreen() {
  Host& host = TheHost();
  host.PumpEvents();
  // Only a key pressed from now on ends it; keys typed before do not.
  keyboard.queue.clear();
  constexpr KeyOffer kAnyKey{.any = true};
  // Not one of the program's waits: numbered 0, not counted, not reported.
  while (keyboard.queue.empty() && !QuitRequested()) host.WaitForInput(WaitKind::Key, 0, kAnyKey);
  keyboard.queue.clear();
}

// WaitForInput returns only with a key in the queue, so front() is valid. The key is logged when
// it is taken, not when it was pressed.
BiosKey TakeKey(WaitKind kind) {
  WaitForInput(kind);
  const QueuedKey taken = keyboard.queue.front();
  keyboard.queue.pop_front();
  TheHost().Report({DeviceEvent::Kind::Key, 0, TheScreen().mode, KeyName(taken.origin)});
  return taken.key;
}

// Takes the oldest key whose translated character matches, even from the middle, and leaves the
// rest in order. It neither pumps nor waits, and key is untouched when nothing matches.
bool TakeQueuedKey(bool (*match)(std::uint8_t ch), BiosKey& key) {
  for (auto it = keyboard.queue.begin(); it != keyboard.queue.end(); ++it) {
    if (!match(it->key.ch)) continue;
    key = it->key;
    // The name is made before the erase, which invalidates the iterator.
    const std::string name = KeyName(it->origin);
    keyboard.queue.erase(it);
    TheHost().Report({DeviceEvent::Kind::Key, 0, TheScreen().mode, name});
    return true;
  }
  return false;
}

void DropQueuedKeys() { keyboard.queue.clear(); }

}  // namespace device

bool KeyPressed() {
  device::TheHost().PumpEvents();
  device::CheckQuit();
  return !keyboard.queue.empty();
}

// The key stays queued, so a ReadKey that follows takes it without counting a second wait.
void WaitForKey() { WaitForInput(device::WaitKind::Key); }

BiosKey ReadKey() { return device::TakeKey(device::WaitKind::Key); }

// Pumping first brings in keys the host still holds, so that they are flushed too instead of
// turning up at the next read.
void FlushTypeAhead() {
  device::TheHost().PumpEvents();
  device::CheckQuit();
  keyboard.queue.clear();
}

bool NumLockOn() { return keyboard.numLock; }

void SetNumLock(bool on) { keyboard.numLock = on; }
