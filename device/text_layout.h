// Laying out a message's text: from the English lines laid by hand to the
// message a translator reads, and from a translated message back to lines in
// the room a screen gives it. Texts are UTF-8; a character takes one cell.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The cells a UTF-8 text takes, one a character.
int TextCells(std::string_view text);

// English lines laid out by hand, as one message: each line without its
// leading and trailing blanks and with its runs of blanks (the hand
// justification) made one; a line joins the one before it with a blank, unless
// it is indented further than the line before, or that line ended a sentence
// or clause (. : ; ? ! or a closing bracket) or was indented (a formula set
// in), and ended short: with room left for
// this line's first word within `width` (a formula or a list item on its own
// line); those are parted by "\n". Blank lines are not part of it.
std::string JoinLaidLines(std::span<const std::string> lines, int width);
// The widest of the lines, in cells, trailing blanks left out.
int LaidWidth(std::span<const std::string> lines);
// True when the lines are justified by hand: a run of blanks between words.
bool LaidJustified(std::span<const std::string> lines);

// A paragraph of a text page: lines [first, first + count) of the page,
// starting after a blank line or at a line indented further than the one
// before (the lines of an indented block go on with their paragraph); its message joins them
// (JoinLaidLines over the page's width); indent is its first line's.
struct LaidParagraph {
  std::size_t first = 0, count = 0;
  int indent = 0;   // of its first line
  int hanging = 0;  // of its other lines (an indented block's)
  std::string message;
};
std::vector<LaidParagraph> SplitParagraphs(std::span<const std::string> lines);

// Where a text is laid out: `width` cells a row; the first row indented by
// `indent` blanks; every row but a paragraph's last (before a "\n" or at the
// end) spread to the full width when `justify`.
struct TextRoom {
  int width = 80;
  int indent = 0;
  bool justify = false;
  int hanging = 0;  // the blanks before every row but the first
};
// The text word-wrapped into rows of the room, a "\n" starting a new row.
// Nothing is cut: a word wider than the room stands alone on a row that is
// too wide (WidestRow tells).
std::vector<std::string> WrapText(std::string_view text, const TextRoom& room);
// The widest of the rows, in cells.
int WidestRow(std::span<const std::string> rows);

}  // namespace device

namespace device {
// The text word-wrapped into rows no wider than `width` as `measure` finds
// them (pixels of a font); "\n" starts a new row; nothing is cut.
std::vector<std::string> WrapMeasured(std::string_view text, int width,
                                      const std::function<int(std::string_view)>& measure);
}  // namespace device
