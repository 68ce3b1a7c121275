#include "intro/introduction.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "device/textfile.h"
#include "shell/data_path.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

// Shown on page 2 in place of its file's 16th line: it opens the author's
// self-introduction, which page 3 goes on with.
constexpr CpStr kAuthorLine = "     About the author: I made this tutorial for students who are"_cp;
constexpr int kNoLineReplaced = 0;

// Writes one line of the text and moves to the start of the next row. A line
// that fills its last row to the window's edge has already wrapped there, so it
// takes no line end of its own: a line of exactly 68 characters (or 136, 204)
// keeps the rows below it where they were.
void WriteIntroLine(CpStr text) {
  Write(text);
  // Only a glyph moves the cursor on; a bell or a backspace at the end does not.
  const bool endsWithGlyph =
      !text.empty() && text[text.size() - 1] != 7 && text[text.size() - 1] != 8;
  if (!endsWithGlyph || WhereX() != 1) WriteLn();
}

// The room of a translated page: the 68-column window's rows 3 to 21 (screen
// rows 5 to 23, above the footer); a page that needs more starts on screen
// row 3 in a window of 74 columns (4 to 77).
constexpr int kPageWidth = 68;
constexpr int kPageRows = 19;
constexpr int kWidePageWidth = 74;
constexpr int kWidePageRows = 21;

struct TranslatedRows {
  std::vector<std::string> rows;
  bool wide = false;
};

// A page's paragraphs (translated where the catalogue has them) as rows; none
// when nothing on the page is translated. Page 2's author line opens a
// paragraph that page 3 goes on with: in a translation it is one message,
// shown whole at the top of page 3.
std::optional<TranslatedRows> TranslatedPage(std::int16_t page, const std::vector<CpString>& lines,
                                             int authorLine) {
  if (device::CurrentLanguage().empty()) return std::nullopt;
  std::vector<std::string> utf8;
  for (const CpString& line : lines) utf8.push_back(cp437::ToUtf8(line.bytes()));
  if (authorLine > 0) utf8.resize(static_cast<std::size_t>(authorLine - 1));
  struct Block {
    std::string context, id;
    int indent, hanging;
    bool blankBefore;
  };
  std::vector<Block> blocks;
  if (page == 3) {
    const std::vector<device::LaidParagraph> first = device::SplitParagraphs(utf8);
    if (!first.empty()) {
      std::vector<std::string> author{cp437::ToUtf8(kAuthorLine.bytes())};
      author.insert(author.end(), utf8.begin() + static_cast<std::ptrdiff_t>(first[0].first),
                    utf8.begin() + static_cast<std::ptrdiff_t>(first[0].first + first[0].count));
      blocks.push_back({"introduction/about the author",
                        device::JoinLaidLines(author, device::LaidWidth(author)),
                        static_cast<int>(kAuthorLine.bytes().find_first_not_of(' ')), 0, false});
      utf8.erase(utf8.begin(),
                 utf8.begin() + static_cast<std::ptrdiff_t>(first[0].first + first[0].count));
    }
  }
  const std::string context = "introduction/page " + std::to_string(page);
  std::size_t lineAfter = 0;
  bool firstParagraph = true;
  for (const device::LaidParagraph& p : device::SplitParagraphs(utf8)) {
    const bool blank =
        (!firstParagraph && p.first > lineAfter) || (firstParagraph && !blocks.empty());
    blocks.push_back({context, p.message, p.indent, p.hanging, blank});
    lineAfter = p.first + p.count;
    firstParagraph = false;
  }
  bool anyTranslated = false;
  std::vector<std::string> texts;
  for (const Block& block : blocks) {
    const std::optional<Utf8String> text = TranslatedMessage(block.context, block.id);
    anyTranslated = anyTranslated || text.has_value();
    texts.push_back(text ? text->bytes() : block.id);
  }
  if (!anyTranslated) return std::nullopt;
  auto layOut = [&](int width) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i].blankBefore) rows.emplace_back();
      const std::vector<std::string> wrapped =
          device::WrapText(texts[i], {width, blocks[i].indent, false, blocks[i].hanging});
      rows.insert(rows.end(), wrapped.begin(), wrapped.end());
    }
    return rows;
  };
  TranslatedRows laid{layOut(kPageWidth), false};
  if (static_cast<int>(laid.rows.size()) > kPageRows) laid = {layOut(kWidePageWidth), true};
  const int width = laid.wide ? kWidePageWidth : kPageWidth;
  if (static_cast<int>(laid.rows.size()) > (laid.wide ? kWidePageRows : kPageRows) ||
      device::WidestRow(laid.rows) > width)
    device::NoteOverflow(context);
  return laid;
}

// One introduction page: box and heading, then the file's first lines from
// column 9 of row 5 in a 68-column window, then the page footer. The line
// numbered authorLine is read but the author line is shown in its place.
void ShowIntroPage(std::int16_t& page, const char* fileName, int lineCount, int authorLine) {
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  Window(1, 1, 80, 25);
  GotoXY(30, 1);
  // Translators: the introduction's heading, on the box's top edge, centred.
  const ShownText heading = Message("introduction/heading", "INTRODUCTION"_cp);
  if (heading.IsTranslated()) GotoXY(std::max(3, 36 - heading.Cells() / 2), 1);
  Write(heading);
  Window(9, 3, 76, 24);
  GotoXY(1, 3);
  TextFile file;
  OpenTextFile(file, DataFileName(fileName));
  std::vector<CpString> lines;
  for (int line = 1; line <= lineCount; ++line) lines.push_back(ReadTextLine(file));
  CloseTextFile(file);
  if (const auto laid = TranslatedPage(page, lines, authorLine)) {
    if (laid->wide) {
      Window(4, 3, 77, 24);
      GotoXY(1, 1);
    }
    for (const std::string& row : laid->rows) {
      if (const std::optional<Utf8Str> text = Utf8Str::Validate(row)) Write(*text);
      if (WhereX() != 1 || row.empty()) WriteLn();
    }
  } else {
    for (int line = 1; line <= lineCount; ++line)
      WriteIntroLine(line == authorLine ? kAuthorLine
                                        : CpStr(lines[static_cast<std::size_t>(line - 1)]));
  }
  WaitPageKey(page);
}

}  // namespace

void IntroPage1(std::int16_t& page) { ShowIntroPage(page, "intr1.tex", 16, kNoLineReplaced); }

void IntroPage2(std::int16_t& page) { ShowIntroPage(page, "intr2.tex", 16, 16); }

void IntroPage3(std::int16_t& page) { ShowIntroPage(page, "intr3.tex", 15, kNoLineReplaced); }

void ShowIntroduction() {
  std::int16_t page = 1;
  do {
    switch (page) {
      case 1:
        IntroPage1(page);
        break;
      case 2:
        IntroPage2(page);
        break;
      default:
        IntroPage3(page);
        break;
    }
  } while (page >= 1 && page <= 3);
}
