/*
 * Checks the CP437 conversions in both directions: literals encoded at compile time and turned
 * back into UTF-8, and UTF-8 decoded at run time, including broken sequences and where reading
 * resumes after one.
 */
#include "device/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, LiteralsAndUtf8RoundTrip) {
  const CpStr text = "µ α ß ² ╔═╗"_cp;
  // Eight codes for four characters each followed by a space, then three box-drawing codes: one
  // byte per character, however long its UTF-8 form.
  EXPECT_EQ(text.size(), 11u);
  EXPECT_EQ(text[0], 0xE6);
  EXPECT_EQ(text[2], 0xE0);
  EXPECT_EQ(text[8], 201);
  EXPECT_EQ(cp437::ToUtf8(text.bytes()), "µ α ß ² ╔═╗");
}

TEST(Cp437, ReadingUtf8AtRunTime) {
  struct Case {
    const char* name;
    std::string text;
    char32_t single;
  };
  const Case cases[] = {
      {"ASCII letter", "a", U'a'},
      {"two-byte character", "\xC2\xB5", U'µ'},
      {"three-byte character", "\xE2\x95\x94", U'╔'},
      {"two characters", "ab", 0},
      {"empty", "", 0},
      {"cut short", "\xC2", 0},
      {"bad continuation", "\xE2\x41\x41", 0},
      {"stray continuation byte", "\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437::SingleCharacter(c.text), c.single) << c.name;

  // A broken sequence is skipped as far as it was read, and reading goes on.
  const std::string text = "a\xE2\x41\xC2\xB5";
  std::size_t i = 0;
  EXPECT_EQ(cp437::NextCharacter(text, i), U'a');
  EXPECT_EQ(cp437::NextCharacter(text, i), cp437::kMalformed);
  // The lone 0xE2 sits at index 1; the 0x41 after it is no continuation byte, so it stays unread
  // and comes back next as 'A'.
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(cp437::NextCharacter(text, i), U'A');
  EXPECT_EQ(cp437::NextCharacter(text, i), U'µ');
  EXPECT_EQ(i, text.size());
}

}  // namespace
