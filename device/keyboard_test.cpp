/*
 * Runs small program bodies under RunHeadless and checks the keys they read, the log and the
 * number of waits. Keys come in by PushKey, straight into the queue, or from a script handed to
 * the run. Results leave the body through variables captured by reference and are mostly checked
 * once the run is over. The last test calls KeyName directly, which needs no run because it uses
 * no keyboard state.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/crt.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"
#include "tests/support/headless_run.h"

namespace {

TEST(Keyboard, KeypadGivesDigitsWithNumLockOnAndCursorKeysWithItOff) {
  struct Case {
    char digit;
    std::uint8_t scan;
  };
  const Case cases[] = {{'7', 0x47}, {'8', 0x48}, {'9', 0x49}, {'4', 0x4B},
                        {'5', 0x4C}, {'6', 0x4D}, {'1', 0x4F}, {'2', 0x50},
                        {'3', 0x51}, {'0', 0x52}, {'.', 0x53}};
  const HeadlessRun run = RunHeadless([&] {
    EXPECT_TRUE(NumLockOn());  // on at start, as the PC boots
    for (const Case c : cases) {
      // The scan code is given as 0, so the expected one can only come from the keypad character.
      const device::HostKey key{static_cast<std::uint8_t>(c.digit), 0, true};
      SetNumLock(true);
      device::PushKey(key);
      SetNumLock(false);  // translated when pressed, not when read
      device::PushKey(key);
      // Both keys are read with Num Lock off; the first still gives its digit because it was
      // translated when pushed.
      const BiosKey on = ReadKey(), off = ReadKey();
      EXPECT_EQ(on.ch, c.digit);
      EXPECT_EQ(on.scan, c.scan) << c.digit;
      EXPECT_EQ(off.ch, 0) << c.digit;
      EXPECT_EQ(off.scan, c.scan) << c.digit;
    }
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The log names the keypad key, whatever Num Lock made of it.
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), R"({"t":0,"ev":"key","key":"KP8"})"),
            run.log.end());
}

TEST(Keyboard, FlushDropsEveryQueuedKeyAndReadKeyThenWaitsForTheNext) {
  BiosKey key{};
  // Each starts as the opposite of what is expected, so a body that never gets that far fails the
  // test.
  bool pressedBeforeFlush = false, pressedAfterFlush = true;
  const HeadlessRun run = RunHeadless(
      [&] {
        Delay(10);  // the three early keys arrive here
        pressedBeforeFlush = KeyPressed();
        FlushTypeAhead();
        pressedAfterFlush = KeyPressed();
        key = ReadKey();
      },
      {"early:a early:b early:PgDn c"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(pressedBeforeFlush);
  EXPECT_FALSE(pressedAfterFlush);
  EXPECT_EQ(key.ch, 'c');
  // Only the ReadKey after the flush found the queue empty; KeyPressed does not count as a wait.
  EXPECT_EQ(run.waits.size(), 1u);
}

TEST(Keyboard, TypeAheadHoldsAtMost256Keys) {
  int taken = 0;
  RunHeadless([&] {
    // Nothing is read meanwhile, so the last 44 of the 300 find the buffer full.
    for (int i = 0; i < 300; ++i) device::PushKey(device::CharacterKey('k'));
    while (KeyPressed()) {
      ReadKey();
      ++taken;
    }
  });
  EXPECT_EQ(taken, 256);
}

// Every named key read back carries its own name into the log, so a log shows
// which key acted.
TEST(Keyboard, EveryNamedKeyIsLoggedByItsName) {
  const HeadlessRun run = RunHeadless([] {
    // Keypad digits now translate to character 0, yet the log must still say KP0 to KP9.
    SetNumLock(false);
    for (const device::NamedKey& named : device::NamedKeys()) device::PushKey(named.key);
    device::PushKey(device::CharacterKey('a'));
    device::PushKey(device::CharacterKey('"'));
    device::PushKey(device::CharacterKey(0xE6));  // µ
    while (KeyPressed()) ReadKey();
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (const device::NamedKey& named : device::NamedKeys())
    expected.push_back(R"({"t":0,"ev":"key","key":")" + std::string(named.name) + R"("})");
  expected.push_back(R"({"t":0,"ev":"key","key":"a"})");
  // The key's name is a bare quote; the backslash is the log's JSON escaping.
  expected.push_back(R"({"t":0,"ev":"key","key":"\""})");
  expected.push_back(R"({"t":0,"ev":"key","key":"µ"})");
  expected.push_back(R"({"t":0,"ev":"exit","code":0})");
  // The whole log is compared, so a wait would show up as an extra line; KeyPressed guards each
  // ReadKey and none occurs.
  EXPECT_EQ(run.log, expected);
}

TEST(Keyboard, KeysFromOtherSourcesGetNamesByTheirCodes) {
  struct Case {
    device::HostKey key;
    const char* name;
  };
  for (const Case c : {Case{{8, 0, false}, "Backspace"},  // no scan code: by the character
                       {{13, 0, false}, "Enter"},
                       {{27, 0, false}, "Esc"},
                       {{9, 0, false}, "Tab"},
                       {{1, 0x1E, false}, "Ctrl+A"},
                       {{0, 0x85, false}, "Scan+85"},
                       {{'x', 0, false}, "x"}})
    EXPECT_EQ(device::KeyName(c.key), c.name);
}

}  // namespace
