/*
 * Undoes a hand-made layout and makes a new one. SplitParagraphs measures the page with LaidWidth,
 * groups its lines and has JoinLaidLines turn each group into a message, where "\n" marks the
 * breaks worth keeping. WrapText and WrapMeasured go the other way: they cut at "\n", then fill
 * rows greedily, the one counting cells, the other asking a callback for the width. Only the space
 * character counts as a blank here, so tabs stay inside words.
 */
#include "device/text_layout.h"

#include <algorithm>

namespace device {

namespace {

bool IsBlank(char c) { return c == ' '; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

std::string Collapsed(std::string_view s) {
  std::string out;
  for (std::string_view word : Words(s)) {
    if (!out.empty()) out.push_back(' ');
    out.append(word);
  }
  return out;
}

int Indent(std::string_view s) {
  int n = 0;
  while (static_cast<std::size_t>(n) < s.size() && IsBlank(s[static_cast<std::size_t>(n)])) ++n;
  return n;
}

// One row of words, spread to `width` cells by widening the gaps from the
// left when `spread`.
std::string Row(const std::vector<std::string_view>& words, int indent, int width, bool spread) {
  std::string row(static_cast<std::size_t>(indent), ' ');
  int cells = indent;
  for (std::string_view w : words) cells += TextCells(w);
  const int gaps = static_cast<int>(words.size()) - 1;
  int extra = spread && gaps > 0 ? std::max(0, width - cells - gaps) : 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      // Each gap takes its share of what is left, rounded up, so the wider gaps come first: 5
      // extra blanks over 3 gaps go 2, 2, 1. The last gap has left == 1 and takes the rest, which
      // makes the row come out exactly at the width.
      const int left = gaps - static_cast<int>(i) + 1;
      const int more = (extra + left - 1) / left;
      extra -= more;
      row.append(static_cast<std::size_t>(1 + more), ' ');
    }
    row.append(words[i]);
  }
  return row;
}

}  // namespace

int TextCells(std::string_view text) {
  int n = 0;
  // UTF-8 continuation bytes (10xxxxxx) are passed over, so "é" counts once.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

int LaidWidth(std::span<const std::string> lines) {
  int width = 0;
  for (const std::string& line : lines) {
    std::string_view s = line;
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    width = std::max(width, TextCells(s));
  }
  return width;
}

bool LaidJustified(std::span<const std::string> lines) {
  // Trimming first keeps an indent from passing for a run of blanks between words.
  for (const std::string& line : lines)
    if (Trimmed(line).find("  ") != std::string_view::npos) return true;
  return false;
}

std::string JoinLaidLines(std::span<const std::string> lines, int width) {
  std::string message;
  std::string_view before;
  for (const std::string& line : lines) {
    const std::string text = Collapsed(line);
    if (text.empty()) continue;
    if (!message.empty()) {
      const std::string_view firstWord = std::string_view(text).substr(0, text.find(' '));
      // Measured as it was laid, with its indent and double blanks, because `width` was taken from
      // such lines too. The collapsed text would look shorter than it stood on the page.
      std::string_view ended = before;
      while (!ended.empty() && IsBlank(ended.back())) ended.remove_suffix(1);
      const bool endsClause =
          std::string_view(".:;?!)").find(ended.back()) != std::string_view::npos;
      // The first word would have fitted, so the break was meant. With a width of 58, "the moments
      // of inertia of all the pieces:" takes 41 cells, and 41 + 1 + 1 for "I" is 43: the break
      // stays.
      const bool endedShort = TextCells(ended) + 1 + TextCells(firstWord) <= width &&
                              (endsClause || Indent(before) > 0);
      message.push_back(Indent(line) > Indent(before) || endedShort ? '\n' : ' ');
    }
    message.append(text);
    // A view of the caller's line, not of `text`, which is gone by the next round.
    before = line;
  }
  return message;
}

std::vector<LaidParagraph> SplitParagraphs(std::span<const std::string> lines) {
  const int width = LaidWidth(lines);
  std::vector<LaidParagraph> paragraphs;
  bool afterBlank = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool blank = Trimmed(lines[i]).empty();
    if (blank) {
      afterBlank = true;
      continue;
    }
    // afterBlank starts out true, so lines[i - 1] is not reached for the first line. A smaller
    // indent does not split, which keeps a paragraph with an indented first line whole.
    if (afterBlank || Indent(lines[i]) > Indent(lines[i - 1])) {
      paragraphs.push_back({i, 0, Indent(lines[i]), 0, {}});
    }
    ++paragraphs.back().count;
    afterBlank = false;
  }
  for (LaidParagraph& p : paragraphs) {
    // Done in a second pass, once the counts are final. The width is the whole page's, so a short
    // paragraph is not judged by its own lines alone.
    p.message = JoinLaidLines(lines.subspan(p.first, p.count), width);
    p.hanging = p.count > 1 ? Indent(lines[p.first + 1]) : 0;
  }
  return paragraphs;
}

std::vector<std::string> WrapText(std::string_view text, const TextRoom& room) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  bool first = true;
  // The <= lets empty text give one row, and a trailing "\n" one more; start then becomes size + 1
  // and ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string_view> words = Words(text.substr(start, end - start));
    std::vector<std::string_view> row;
    int indent = first ? room.indent : 0;
    int cells = indent;
    for (std::string_view word : words) {
      const int w = TextCells(word);
      // The + 1 is the least gap. An empty row takes its word whatever the width, so a word that
      // is too wide cannot loop or leave an empty row before it.
      if (!row.empty() && cells + 1 + w > room.width) {
        rows.push_back(Row(row, indent, room.width, room.justify));
        row.clear();
        indent = room.hanging;
        cells = indent;
      }
      cells += (row.empty() ? 0 : 1) + w;
      row.push_back(word);
    }
    rows.push_back(Row(row, indent, room.width, false));
    first = false;
    start = end + 1;
  }
  return rows;
}

int WidestRow(std::span<const std::string> rows) {
  int widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, TextCells(row));
  return widest;
}

}  // namespace device

namespace device {

std::vector<std::string> WrapMeasured(std::string_view text, int width,
                                      const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string row;
    for (std::string_view word : Words(text.substr(start, end - start))) {
      std::string longer = row.empty() ? std::string(word) : row + " " + std::string(word);
      // The whole candidate row is measured, not word by word. At 8 pixels a character, 16 for
      // 'm', and a width of 48, "mm a" is exactly 48 and stays, while "mm a b" is 64 and starts a
      // new row.
      if (!row.empty() && measure(longer) > width) {
        rows.push_back(row);
        row = std::string(word);
      } else {
        row = std::move(longer);
      }
    }
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

}  // namespace device
