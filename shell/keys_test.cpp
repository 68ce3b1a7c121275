/*
 * Checks how raw keys become KeyEvents and how the two blocking readers treat scripted input. The
 * decoding test calls DecodeKey directly, without a session. The others run a body in RunHeadless,
 * collect what the readers return in a vector, and compare it after the run; the last one also
 * reads the wait and speech events from the log.
 */
#include "shell/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

// One key and its expected decoding; `name` only labels a failure.
struct DecodeCase {
  const char* name;
  BiosKey key;
  NavKey nav;
  std::uint8_t fkey;
  bool isCommand;
};

TEST(DecodeKey, EveryRowOfTheKeyTable) {
  // A key is written as character, then scan code, and the scan code counts only when the
  // character is 0. Function keys are numbered from F1, so F10 gives 0x44 - 0x3B = 9. Home, Left,
  // Right, Ins and Del are extended keys but not commands, while Alt+X is a command although it
  // has no navigation value.
  const DecodeCase cases[] = {
      {"Esc", {27, 0x01}, navEsc, fkeyNone, true},
      {"PgUp", {0, 0x49}, navPgUp, fkeyNone, true},
      {"PgDn", {0, 0x51}, navPgDn, fkeyNone, true},
      {"End", {0, 0x4F}, navEnd, fkeyNone, true},
      {"Enter", {13, 0x1C}, navEnter, fkeyNone, true},
      {"Home", {0, 0x47}, navHome, fkeyNone, false},
      {"Up", {0, 0x48}, navUp, fkeyNone, true},
      {"Left", {0, 0x4B}, navLeft, fkeyNone, false},
      {"Right", {0, 0x4D}, navRight, fkeyNone, false},
      {"Down", {0, 0x50}, navDown, fkeyNone, true},
      {"Ins", {0, 0x52}, navIns, fkeyNone, false},
      {"Del", {0, 0x53}, navDel, fkeyNone, false},
      {"Backspace", {8, 0x0E}, navBackspace, fkeyNone, false},
      {"Ctrl+H", {8, 0x23}, navBackspace, fkeyNone, false},
      {"Ctrl+M", {13, 0x32}, navEnter, fkeyNone, true},
      {"Ctrl+[", {27, 0x1A}, navEsc, fkeyNone, true},
      {"F1", {0, 0x3B}, navNone, 0, true},
      {"F10", {0, 0x44}, navNone, 9, true},
      {"Alt+X", {0, 0x2D}, navNone, fkeyNone, true},
      {"letter", {'a', 0x1E}, navNone, fkeyNone, false},
      {"digit", {'7', 0x08}, navNone, fkeyNone, false},
      {"Tab", {9, 0x0F}, navNone, fkeyNone, false},
      // A character key is told by its character alone, whatever its scan code.
      {"a with the scan code of PgUp", {'a', 0x49}, navNone, fkeyNone, false},
  };
  for (const DecodeCase& c : cases) {
    const KeyEvent event = DecodeKey(c.key);
    EXPECT_EQ(event.ch, c.key.ch) << c.name;
    EXPECT_EQ(event.nav, c.nav) << c.name;
    EXPECT_EQ(event.fkey, c.fkey) << c.name;
    EXPECT_EQ(event.isCommand, c.isCommand) << c.name;
  }
}

TEST(ReadKeyEvent, KeysTypedBeforeTheWaitAreDiscarded) {
  std::vector<NavKey> keys;
  const HeadlessRun run = RunHeadless(
      [&] {
        Delay(10);  // the early key lands in the type-ahead buffer here
        keys.push_back(ReadKeyEvent().nav);
      },
      {"early:PgDn Up"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(keys.size(), 1u);
  // ReadKeyEvent empties the buffer before it waits, so the early PgDn is gone and Up is the first
  // key it sees.
  EXPECT_EQ(keys[0], navUp);
}

TEST(ReadKeyEvent, KeypadGivesCursorKeysWhileWaiting) {
  std::vector<NavKey> keys;
  const HeadlessRun run = RunHeadless(
      [&] {
        // With Num Lock on, the keypad would give the digits 2, 3 and 9. ReadKeyEvent turns it off
        // before waiting, so the same keys arrive as Down, PgDn and PgUp.
        SetNumLock(true);
        keys.push_back(ReadKeyEvent().nav);
        keys.push_back(ReadKeyEvent().nav);
        keys.push_back(ReadKeyEvent().nav);
      },
      {"KP2 KP3 KP9"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(keys, (std::vector<NavKey>{navDown, navPgDn, navPgUp}));
}

}  // namespace

namespace {

// Returns one text field of every log line of event `ev`, in log order. Each such line must
// contain the field, since its absence is not detected.
std::vector<std::string> Fields(const HeadlessRun& run, const std::string& ev,
                                const std::string& name) {
  std::vector<std::string> values;
  const std::string key = "\"" + name + "\":\"";
  for (const std::string& line : run.log) {
    if (line.find("\"ev\":\"" + ev + "\"") == std::string::npos) continue;
    // `key` includes the opening quote, so the value starts right after it and ends at the next
    // quote.
    const std::size_t start = line.find(key) + key.size();
    values.push_back(line.substr(start, line.find('"', start) - start));
  }
  return values;
}

TEST(ReadTypedLine, OffersItsKeysWhileTheLineIsTypedAndAnnouncesWhatWasTyped) {
  std::vector<std::string> lines;
  // The seven tokens make seven waits: two for the path and its Enter, one for the bare Enter,
  // three for 4, 2 and Enter, and one for Space.
  const HeadlessRun run = RunHeadless(
      [&] {
        lines.emplace_back(ReadTypedLine(kOfferLine).bytes());
        lines.emplace_back(ReadTypedLine(kOfferNumber).bytes());
        lines.emplace_back(ReadTypedLine(kOfferNumber).bytes());
        ReadKeyEvent();
      },
      {"type:/tmp/µ Enter Enter 4 2 Enter Space"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The typed µ comes back as the single CP437 byte E6, and the bare Enter as an empty line.
  EXPECT_EQ(lines, (std::vector<std::string>{"/tmp/\xE6", "", "42"}));
  // One wait a token; once the lines are read, the next wait takes any key again.
  EXPECT_EQ(
      Fields(run, "wait", "keys"),
      (std::vector<std::string>{"Line", "Line", "Digits", "Digits", "Digits", "Digits", "Any"}));
  // An empty line says nothing.
  EXPECT_EQ(Fields(run, "say", "text"), (std::vector<std::string>{"/tmp/µ", "42"}));
}

}  // namespace
