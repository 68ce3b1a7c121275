#include "device/shown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, EscapesWhatATerminalWouldActOnAndNothingElse) {
  struct Case {
    std::string_view text, shown;
  };
  const Case cases[] = {
      {"--data", "--data"},
      {"/home/José/Программы", "/home/José/Программы"},
      {"\x1b[2J--x", "\\x1B[2J--x"},           // ESC: clear the screen
      {"a\ab", "a\\x07b"},                     // BEL
      {"line\nnext\r", "line\\x0Anext\\x0D"},  // a second line, a return
      {"del\x7f", "del\\x7F"},                 // DEL
      {"c1\xc2\x9b"
       "31m",
       "c1\\xC2\\x9B31m"},                               // C1 CSI, two bytes
      {"txt.\xe2\x80\xaegnp", "txt.\\u202Egnp"},         // right-to-left override
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},  // isolates
      {"a\xe2\x80\xa8"
       "b",
       "a\\u2028b"},                       // line separator
      {"bad\xff\xfe", "bad\\xFF\\xFE"},    // no UTF-8
      {"cut\xe2\x82", "cut\\xE2\\x82"},    // cut short
      {"over\xc0\xaf", "over\\xC0\\xAF"},  // overlong '/'
      {"it's a\\b", "it\\'s a\\\\b"},      // quote and backslash
  };
  for (const Case& c : cases) EXPECT_EQ(device::ShownText(c.text), c.shown) << c.text;
}

TEST(ShownText, CutsAfterManyCharactersAndSaysTheWholeLength) {
  EXPECT_EQ(device::ShownText("abcdef", 4), "abcd... (6 bytes)");
  EXPECT_EQ(device::ShownText("ééé", 2), "éé... (6 bytes)");
  EXPECT_EQ(device::ShownText("abcd", 4), "abcd");
  EXPECT_EQ(device::ShownText(std::string(100, 'x')), std::string(100, 'x'));
}

}  // namespace
