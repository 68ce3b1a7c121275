#include "intro/introduction.h"

#include "device/crt.h"
#include "device/graph.h"
#include "device/textfile.h"
#include "shell/data_path.h"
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
  Write("INTRODUCTION"_cp);
  Window(9, 3, 76, 24);
  GotoXY(1, 3);
  TextFile file;
  OpenTextFile(file, DataFileName(fileName));
  for (int line = 1; line <= lineCount; ++line) {
    const CpString text = ReadTextLine(file);
    WriteIntroLine(line == authorLine ? kAuthorLine : CpStr(text));
  }
  CloseTextFile(file);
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
