// From hand-laid English lines to a message, and from a message to rows.
#include "device/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LaidLines, OneMessageAParagraphWithItsFormulasOnTheirOwnLines) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const Case cases[] = {
      // Hand justification undone, the indent dropped.
      {{"    In Newton's  second  law of  motion,  F = m*a.  m",
        "is the mass: the measure of the inertia of an object."},
       "In Newton's second law of motion, F = m*a. m is the mass: the measure of the inertia of "
       "an object."},
      // A formula indented on its own line, and the text after it.
      {{"mass times its acceleration, F = m·a, so a = F / m.", "  a = 12 N / 4 kg = 3 m/s²",
        "(1 N is the force that gives 1 kg an acceleration of 1 m/s².)"},
       "mass times its acceleration, F = m·a, so a = F / m.\na = 12 N / 4 kg = 3 m/s²\n"
       "(1 N is the force that gives 1 kg an acceleration of 1 m/s².)"},
      // A clause ended short of the width: the next line stands on its own.
      {{"the moments of inertia of all the pieces:",
        "I = Σ m*r².  The moment of inertia depends on the location",
        "and orientation of the axis."},
       "the moments of inertia of all the pieces:\nI = Σ m*r². The moment of inertia depends on "
       "the location and orientation of the axis."},
      // A line wrapped early mid-sentence joins on; an indented block stays one.
      {{"  Chapter 1, Newton's laws of motion: the three laws, a car", "  that starts and stops."},
       "Chapter 1, Newton's laws of motion: the three laws, a car that starts and stops."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(device::JoinLaidLines(c.lines, device::LaidWidth(c.lines)), c.message);
}

TEST(LaidLines, AParagraphStartsAtAFurtherIndentOrAfterABlankLine) {
  const std::vector<std::string> page = {
      "    The first paragraph runs", "on here.",     "    The second", "", "The third,",
      "  and its indented block of",  "  two lines.",
  };
  const auto paragraphs = device::SplitParagraphs(page);
  ASSERT_EQ(paragraphs.size(), 4u);
  EXPECT_EQ(paragraphs[0].message, "The first paragraph runs on here.");
  EXPECT_EQ(paragraphs[0].indent, 4);
  EXPECT_EQ(paragraphs[1].message, "The second");
  EXPECT_EQ(paragraphs[2].message, "The third,");
  EXPECT_EQ(paragraphs[3].message, "and its indented block of two lines.");
  EXPECT_EQ(paragraphs[3].first, 5u);
  EXPECT_EQ(paragraphs[3].hanging, 2);
  EXPECT_TRUE(device::LaidJustified(page) == false);
  EXPECT_TRUE(device::LaidJustified(std::vector<std::string>{"a  b c"}));
}

TEST(Wrap, RowsWithinTheWidthJustifiedButTheLastNothingCut) {
  const std::string text = "la aceleración de la gravedad es g = 9,8 m/s² en la superficie";
  const auto rows = device::WrapText(text, {20, 2, true});
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    EXPECT_EQ(device::TextCells(rows[i]), 20) << rows[i];  // justified to the full width
  EXPECT_EQ(rows[0].substr(0, 2), "  ");                   // the first row's indent
  EXPECT_EQ(rows.back(), "superficie");                    // the last as it falls
  std::string words;
  for (const std::string& row : rows) words += row + " ";
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] != ' ' || (!joined.empty() && joined.back() != ' ')) joined += words[i];
  EXPECT_EQ(joined, text + " ");  // every word, in order

  // A line break starts a row; a word wider than the room stands alone, whole.
  const auto hard = device::WrapText("F = m·a\nsupercalifragilistic", {10, 0, false});
  ASSERT_EQ(hard.size(), 2u);
  EXPECT_EQ(hard[0], "F = m·a");
  EXPECT_EQ(hard[1], "supercalifragilistic");
  EXPECT_GT(device::WidestRow(hard), 10);
  // Hanging rows keep their block's indent.
  const auto hanging = device::WrapText("uno dos tres cuatro", {9, 2, false, 2});
  ASSERT_EQ(hanging.size(), 3u);
  EXPECT_EQ(hanging[1], "  tres");
}

TEST(Wrap, MeasuredInPixels) {
  // A font 8 pixels a character, 'm' twice as wide.
  auto measure = [](std::string_view s) {
    int w = 0;
    for (char c : s) w += c == 'm' ? 16 : 8;
    return w;
  };
  const auto rows = device::WrapMeasured("mmm mm a b c", 48, measure);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "mmm");
  EXPECT_EQ(rows[1], "mm a");
  EXPECT_EQ(rows[2], "b c");
}

}  // namespace
