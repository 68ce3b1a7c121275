/*
 * Feeds script text to ParseKeyScript and checks the result from outside: the tokens of a good
 * script, or the error text and emptied token list of a bad one. Expected keys are written as Key
 * values, and Keys reduces a parsed token to the same form so that whole key sequences compare at
 * once. The wording of errors is pinned too, so a change to the key table, the aliases or the
 * message needs a matching change here.
 */
#include "hosts/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using device::HostKey;
using device::headless::ParseKeyScript;

struct Key {
  int ch, scan;
  // Defaults to false so that the tables below spell it out only for the KP keys.
  bool keypad = false;
};

// Keeps the order in which the keys are pressed. The early flag and the pause length are not
// carried over, so tests check those separately.
std::vector<Key> Keys(const device::headless::ScriptToken& token) {
  std::vector<Key> keys;
  for (const HostKey& k : token.keys) keys.push_back({k.ch, k.scan, k.keypad});
  return keys;
}

// Comparing two vectors of Key needs this. All three fields count: Up and KP8 share scan code
// 0x48, and Backspace and Ctrl+H share character 8.
bool operator==(const Key& a, const Key& b) {
  return a.ch == b.ch && a.scan == b.scan && a.keypad == b.keypad;
}

TEST(KeyScript, EveryKindOfTokenGivesThePcKeys) {
  struct Case {
    const char* token;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"Enter", {{13, 0x1C}}},
      {"Esc", {{27, 0x01}}},
      {"PgUp", {{0, 0x49}}},
      {"PgDn", {{0, 0x51}}},
      {"Home", {{0, 0x47}}},
      {"End", {{0, 0x4F}}},
      {"Up", {{0, 0x48}}},
      {"Down", {{0, 0x50}}},
      {"Left", {{0, 0x4B}}},
      {"Right", {{0, 0x4D}}},
      {"Ins", {{0, 0x52}}},
      {"Del", {{0, 0x53}}},
      {"Backspace", {{8, 0x0E}}},
      {"Tab", {{9, 0x0F}}},
      {"Space", {{' ', 0x39}}},
      {"F1", {{0, 0x3B}}},
      {"F10", {{0, 0x44}}},
      {"Ctrl+H", {{8, 0x23}}},
      {"Ctrl+M", {{13, 0x32}}},
      {"Ctrl+[", {{27, 0x1A}}},
      {"Alt+A", {{0, 0x1E}}},
      {"Alt+X", {{0, 0x2D}}},
      {"Alt+Z", {{0, 0x2C}}},
      {"KP0", {{'0', 0x52, true}}},
      {"KP8", {{'8', 0x48, true}}},
      {"KP9", {{'9', 0x49, true}}},
      {"a", {{'a', 0x1E}}},
      {"A", {{'A', 0x1E}}},
      {"7", {{'7', 0x08}}},
      {"-", {{'-', 0x0C}}},
      {"µ", {{0xE6, 0}}},
      {"type:Hi!", {{'H', 0x23}, {'i', 0x17}, {'!', 0x02}}},
      {"type:a#b", {{'a', 0x1E}, {'#', 0x04}, {'b', 0x30}}},
      // Names in any case, and the usual other names; a single character
      // keeps its case, and so does the text typed.
      {"enter", {{13, 0x1C}}},
      {"ESC", {{27, 0x01}}},
      {"pgdn", {{0, 0x51}}},
      {"Return", {{13, 0x1C}}},
      {"RETURN", {{13, 0x1C}}},
      {"Escape", {{27, 0x01}}},
      {"PageUp", {{0, 0x49}}},
      {"pagedown", {{0, 0x51}}},
      {"Insert", {{0, 0x52}}},
      {"Delete", {{0, 0x53}}},
      {"space", {{' ', 0x39}}},
      {"f10", {{0, 0x44}}},
      {"alt+x", {{0, 0x2D}}},
      {"kp8", {{'8', 0x48, true}}},
      {"TYPE:Hi", {{'H', 0x23}, {'i', 0x17}}},
  };
  for (const Case& c : cases) {
    const auto script = ParseKeyScript(c.token);
    // A refused script has no tokens, so this must stop the test before tokens[0] is read.
    ASSERT_EQ(script.error, "") << c.token;
    ASSERT_EQ(script.tokens.size(), 1u) << c.token;
    EXPECT_FALSE(script.tokens[0].early);
    EXPECT_EQ(Keys(script.tokens[0]), c.keys) << c.token;
  }
}

TEST(KeyScript, CommentsBlanksAndEarlyTokens) {
  // A `#` starts a comment only where a token would start.
  EXPECT_TRUE(ParseKeyScript("Enter#x").error.starts_with(
      "kinetra-headless: unknown key token 'Enter#x' ("));
  // Five tokens come out, not six: early:type:ab loses early: first and type: second, leaving one
  // token with two keys. The carriage return of the blank line counts as a blank, and the last
  // comment ends with the text instead of a newline.
  const auto good = ParseKeyScript(
      "# the menu\n"
      "Down\tDown  # to chapter 1\n"
      "\r\n"
      "   early:PgDn early:type:ab\n"
      "Enter # done");
  ASSERT_EQ(good.error, "");
  ASSERT_EQ(good.tokens.size(), 5u);
  EXPECT_EQ(good.tokens[0].text, "Down");
  EXPECT_EQ(good.tokens[1].text, "Down");
  EXPECT_TRUE(good.tokens[2].early);
  EXPECT_EQ(Keys(good.tokens[2]), (std::vector<Key>{{0, 0x51}}));
  EXPECT_TRUE(good.tokens[3].early);
  EXPECT_EQ(good.tokens[3].keys.size(), 2u);
  EXPECT_FALSE(good.tokens[4].early);
  EXPECT_TRUE(ParseKeyScript("  # nothing but a comment").tokens.empty());
}

// pause:MS presses P during the next delay and keeps how long the pause lasts.
TEST(KeyScript, PauseTokensTakeWholeMilliseconds) {
  // Both ends of the accepted range, 1 and 3600000, and a value between. The L suffixes give every
  // pair the same type, which the braced list needs, and match the long pauseMs.
  for (const auto& [token, ms] : {std::pair{"pause:1", 1L}, std::pair{"pause:700", 700L},
                                  std::pair{"pause:3600000", 3600000L}}) {
    const auto script = ParseKeyScript(token);
    ASSERT_EQ(script.error, "") << token;
    ASSERT_EQ(script.tokens.size(), 1u) << token;
    EXPECT_TRUE(script.tokens[0].early) << token;
    EXPECT_EQ(script.tokens[0].pauseMs, ms) << token;
    EXPECT_EQ(Keys(script.tokens[0]), (std::vector<Key>{{'p', 0x19}})) << token;
  }
  // early:p presses the same key just as early, so only a pauseMs of -1 tells it from a pause
  // token.
  EXPECT_EQ(ParseKeyScript("early:p").tokens[0].pauseMs, -1);
}

TEST(KeyScript, AnUnknownTokenIsNamedWithTheValidOnesAndNothingIsKept) {
  // Some of these fail for less plain reasons: € is valid UTF-8 but has no CP437 code,
  // pause:12345678 is over the seven-digit limit, and early:pause:5 fails because pause: is
  // recognised only at the very start of a token.
  for (const char* bad : {"Entr", "F11", "Alt+1", "Ctrl+X", "KP10", "ab", "type:", "early:",
                          "early:Nope", "€", "Page-Down", "pause:", "pause:0", "pause:-5",
                          "pause:1.5", "pause:3600001", "pause:12345678", "early:pause:5"}) {
    // The Enter in front has already been parsed when the bad token is met, so an empty list
    // afterwards shows that earlier tokens are dropped as well.
    const auto script = ParseKeyScript(std::string("Enter ") + bad + " Enter");
    // The names follow the order of the key table, then that of the aliases. Only runs of four or
    // more are shortened, so F1 to F10 become F1..F10 while the three Ctrl+ names stay written
    // out.
    EXPECT_EQ(script.error, std::string("kinetra-headless: unknown key token '") + bad +
                                "' (key tokens, in any case: Enter Esc Backspace Tab Space Home "
                                "Up PgUp Left Right End Down PgDn Ins Del F1..F10 Ctrl+H Ctrl+M "
                                "Ctrl+[ Alt+A..Alt+Z KP0..KP9 Return Escape PageUp PageDown "
                                "Insert Delete; one character; type:TEXT; early:TOKEN; pause:MS)");
    EXPECT_TRUE(script.tokens.empty()) << bad;
  }
  // Every name the message lists is a token.
  for (const char* named : {"Enter", "F1", "F10", "Alt+A", "Alt+Z", "KP0", "KP9", "Ctrl+[",
                            "Return", "Escape", "PageUp", "PageDown", "Insert", "Delete"})
    EXPECT_EQ(ParseKeyScript(named).error, "") << named;
}

// What a message repeats of a bad token: terminal controls escaped, a long
// token cut to a readable length with its size.
TEST(KeyScript, AnUnknownTokenIsShownEscapedAndCut) {
  struct Case {
    std::string token, shown;
  };
  // The C1 row splits its literal because a hex escape takes in every hex digit after it, here the
  // 3 and the 1. The last row is cut after 40 characters, but the size it reports is that of the
  // whole token.
  const Case cases[] = {
      {"type:a\x01", "type:a\\x01"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},  // a C1 control (CSI) in UTF-8
      {"it's\\", "it\\'s\\\\"},
      {"\xC3\xA9t\xC3\xA9!", "\xC3\xA9t\xC3\xA9!"},  // printable UTF-8 stays
      {std::string(900'000, 'x'), std::string(40, 'x') + "... (900000 bytes)"},
  };
  for (const Case& c : cases) {
    const std::string error = ParseKeyScript(c.token).error;
    // Ending at the closing quote and parenthesis proves that nothing more of the token follows
    // the expected part.
    const std::string want = "kinetra-headless: unknown key token '" + c.shown + "' (";
    EXPECT_EQ(error.substr(0, want.size()), want) << c.shown;
    EXPECT_LT(error.size(), 400u) << c.shown;
    // Where char is signed, the bytes of é are negative, and the first condition keeps them from
    // counting as controls.
    for (char ch : error) EXPECT_FALSE(ch >= 0 && ch < 0x20) << c.shown;
  }
}

// A byte-order mark at the start is skipped; bytes that are no UTF-8 anywhere
// (an overlong '/', a surrogate, a stray continuation byte, a cut sequence)
// refuse the whole script.
TEST(KeyScript, ByteOrderMarkSkippedInvalidUtf8Refused) {
  // Left in place, the mark would join Space into one unknown token.
  const auto marked = ParseKeyScript("\xEF\xBB\xBFSpace Enter");
  ASSERT_EQ(marked.error, "");
  ASSERT_EQ(marked.tokens.size(), 2u);
  EXPECT_EQ(Keys(marked.tokens[0]), (std::vector<Key>{{' ', 0x39}}));
  struct Case {
    std::string script, error;
  };
  // Offsets count from 1 and name the first byte of the bad sequence: "Enter " fills bytes 1 to 6,
  // so 0xC0 is byte 7. The whole text is checked before it is split into tokens, which is why a
  // bad byte inside a comment also counts.
  const Case cases[] = {
      {"Enter \xC0\xAF", "(byte 7, 0xC0)"},     {"type:\xE0\x80\xAF", "(byte 6, 0xE0)"},
      {"\xED\xA0\x80", "(byte 1, 0xED)"},       {"# \x80 in a comment", "(byte 3, 0x80)"},
      {"Enter \xE2\x82", "(byte 7, 0xE2)"},     {"\xF4\x90\x80\x80", "(byte 1, 0xF4)"},
      {"Space \xEF\xBB\xBF", "(byte 7, 0xEF)"},  // a mark elsewhere is no key
  };
  for (const Case& c : cases) {
    const auto script = ParseKeyScript(c.script);
    // A mark after the start is well-formed UTF-8, so it passes the encoding check and is refused
    // later as a token that names no key.
    const std::string error =
        c.script.ends_with("\xEF\xBB\xBF")
            ? "kinetra-headless: unknown key token '\xEF\xBB\xBF'"
            : "kinetra-headless: the key script is not valid UTF-8 " + c.error;
    EXPECT_EQ(script.error.substr(0, error.size()), error) << c.error;
    EXPECT_TRUE(script.tokens.empty()) << c.error;
  }
}

}  // namespace
