// What each wait of the program offers its host, and what the menu announces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "program/menu.h"
#include "tests/support/headless_run.h"

namespace {

// The value of `"name":"..."` in a log line (no escapes inside), or "?".
std::string Field(const std::string& line, const std::string& name) {
  // The key takes in the value's opening quote, so only string values match: a number such as
  // "selected":0 gives "?". For "mode":"text" the key is 8 characters long, the value starts at 8
  // and the next quote at 12 ends it, leaving text. The first match in the line wins.
  const std::string key = "\"" + name + "\":\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "?";
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

// Keeps the log's order, so back() of the result is the run's latest event of that kind.
std::vector<std::string> Lines(const HeadlessRun& run, const std::string& ev) {
  std::vector<std::string> lines;
  for (const std::string& line : run.log)
    if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

// Each script runs out at the wait named, so the log's last wait is that one.
TEST(KeyOffer, EachKindOfWaitOffersTheKeysThatActThere) {
  // The keys lead from the menu's first item to the wait. "Up Up Enter" opens item 4, because Up
  // wraps from 1 to 5 and then goes to 4; an empty script stops at the menu's own first wait.
  const struct {
    const char* wait;
    const char* keys;
    const char* mode;
    const char* offered;
  } cases[] = {
      {"the menu", "", "text", "Up Down Enter"},
      {"an introduction page", "Enter", "text", "PgUp PgDn"},
      {"a chapter's title page", "Down Enter", "graphics", "Any"},
      {"a lesson text page that turns the page", "Down Enter Space", "text", "PgUp PgDn"},
      {"a lesson text page that asks for any key", "Down Enter Space PgDn", "text", "Any"},
      {"a lesson picture", "Down Enter Space PgDn Space", "graphics", "PgUp PgDn"},
      {"a lesson text page that leads on to its picture", "Down Enter Space PgDn Space PgDn",
       "text", "PgUp PgDn"},
      {"the problems overview", "Up Up Enter", "graphics", "Any"},
      {"the answer selector", "Up Up Enter Space", "text", "Left Right Enter"},
      {"after a right answer", "Up Up Enter Space Right Enter", "text", "Home Enter Any"},
      {"an explanation", "Up Up Enter Space Right Enter Enter", "text", "PgUp Home Any"},
      {"the button bar after a wrong answer", "Up Up Enter Space Enter", "text",
       "Left Right Enter"},
      {"the problem-number prompt", "Up Up Enter Space Enter Left Enter", "text", "Digits"},
      {"the problem-number prompt, a digit typed", "Up Up Enter Space Enter Left Enter 1", "text",
       "Digits"},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = RunHeadless(MainMenu, {c.keys});
    // 3 is the exit code of a run whose keys are used up while the program still waits; a menu
    // left through Quit gives 0.
    ASSERT_EQ(run.exitCode, 3) << c.wait << ": " << run.errors;
    const std::vector<std::string> waits = Lines(run, "wait");
    ASSERT_FALSE(waits.empty()) << c.wait;
    EXPECT_EQ(Field(waits.back(), "mode"), c.mode) << c.wait;
    // The whole string is compared, so the order of the offered keys counts too.
    EXPECT_EQ(Field(waits.back(), "keys"), c.offered) << c.wait;
  }
}

// The choices a wait line states: "move", "selected" and each item's name and
// box, and that every box holds its choice's label on the screen of that wait.
TEST(ChoiceOffer, EachChooserStatesItsChoicesWhereTheScreenDrawsThem) {
  const struct {
    const char* wait;
    const char* keys;
    const char* move;  // "" where the wait offers no choices
    // Counted from 0, unlike the menu's item numbers: Up from item 1 wraps to item 5, which is 4
    // here.
    int selected;
    // Left empty where a case is only about the selection after a move; the names are then not
    // compared.
    std::vector<std::string> names;
  } cases[] = {
      {"the menu",
       "",
       "Up Down",
       0,
       {"Introduction", "Newton's laws of motion", "Rotation motion and rigid body", "Problems",
        "Quit"}},
      {"the menu after Up", "Up", "Up Down", 4, {}},
      {"the answer selector",
       "Up Up Enter Space",
       "Left Right",
       0,
       {"Answer A", "Answer B", "Answer C", "Answer D"}},
      {"the answer selector after Left", "Up Up Enter Space Left", "Left Right", 3, {}},
      {"the button bar after a wrong answer",
       "Up Up Enter Space Enter",
       "Left Right",
       0,
       {"Try Again", "Next Problem", "Correct Answer", "To Menu", "Last Problem",
        "Go To Problem #"}},
      {"the button bar after Right", "Up Up Enter Space Enter Right", "Left Right", 1, {}},
      {"an introduction page", "Enter", "", 0, {}},
      {"the problem-number prompt", "Up Up Enter Space Enter Left Enter", "", 0, {}},
  };
  // The raw string needs its own delimiter, re, because the pattern contains a parenthesis
  // followed by a quote, which would end a plain one. The groups 1 to 5 are name, x, y, w and h,
  // and they match only in that order and without blanks.
  const std::regex item(R"re(\{"name":"([^"]*)","x":(\d+),"y":(\d+),"w":(\d+),"h":(\d+)\})re");
  for (const auto& c : cases) {
    const HeadlessRun run = RunHeadless(MainMenu, {c.keys});
    ASSERT_EQ(run.exitCode, 3) << c.wait << ": " << run.errors;
    const std::vector<std::string> waits = Lines(run, "wait");
    ASSERT_FALSE(waits.empty()) << c.wait;
    const std::string& line = waits.back();
    const std::size_t at = line.find("\"choices\":");
    // Here the missing choices are the expected result. The case must end before substr, which
    // throws when given npos.
    if (*c.move == '\0') {
      EXPECT_EQ(at, std::string::npos) << c.wait << ": " << line;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << c.wait << ": " << line;
    const std::string choices = line.substr(at);
    EXPECT_EQ(Field(choices, "move"), c.move) << c.wait;
    // The comma after the number makes it match whole, so 1 is not found in 10.
    EXPECT_NE(choices.find("\"selected\":" + std::to_string(c.selected) + ","), std::string::npos)
        << c.wait << ": " << choices;
    std::vector<std::string> names;
    for (auto m = std::sregex_iterator(choices.begin(), choices.end(), item);
         m != std::sregex_iterator(); ++m) {
      const std::string name = (*m)[1];
      names.push_back(name);
      // The box is in pixels, and a text cell is 8 wide and 16 high. With x 104, y 112 and w 400
      // the cells read are columns 13 to 62 of row 7, all counted from 0.
      const int x = std::stoi((*m)[2]), y = std::stoi((*m)[3]), w = std::stoi((*m)[4]);
      EXPECT_EQ(std::stoi((*m)[5]), 16) << c.wait << ", " << name;
      // The cells of the box, as the screen shows them, hold the label.
      std::string cells;
      for (int col = x / 8; col < (x + w) / 8; ++col)
        cells += static_cast<char>(std::toupper(run.waits.back().Cell(col, y / 16).ch));
      // An answer's box shows only its letter, so "Answer B" is cut to "B". Other names are looked
      // for whole, in capitals on both sides, and may have more around them, as in "1.
      // INTRODUCTION".
      std::string label = name.rfind("Answer ", 0) == 0 ? name.substr(7) : name;
      std::transform(label.begin(), label.end(), label.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      EXPECT_NE(cells.find(label), std::string::npos) << c.wait << ", " << name << ": " << cells;
    }
    if (!c.names.empty()) {
      EXPECT_EQ(names, c.names) << c.wait;
    }
  }
}

TEST(MainMenu, AnnouncesTheItemEachMoveHighlights) {
  // The first three keys go to items 5, 1 and 2, Esc and Home change nothing, and three more Downs
  // reach 5, where Enter quits. That makes six announcements: none for item 1 as the menu opens,
  // and none for the two idle keys.
  const HeadlessRun run = RunHeadless(MainMenu, {"Up Down Down Esc Home Down Down Down Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> said;
  for (const std::string& line : Lines(run, "say")) said.push_back(Field(line, "text"));
  EXPECT_EQ(said, (std::vector<std::string>{
                      "5 of 5, Quit",
                      "1 of 5, Introduction",
                      "2 of 5, Newton's laws of motion",
                      "3 of 5, Rotation motion and rigid body",
                      "4 of 5, Problems",
                      "5 of 5, Quit",
                  }));
}

TEST(MainMenu, ItsTextViewIsTheMenuAsItReads) {
  const HeadlessRun run = RunHeadless(MainMenu, {"Down"});
  const std::vector<std::string> views = Lines(run, "view");
  // One view for each wait: the menu as it opens and again after Down. The second has item 2
  // highlighted, hence the 2 in its hint.
  ASSERT_EQ(views.size(), 2u);
  const std::string pad(13, ' ');
  // In the raw strings \n and \" stay as two characters each, the way the log line escapes them.
  // The blanks before each text are its column on the screen, 33 for the heading, 13 for the items
  // and 2 for the hint, while the empty rows between them are left out.
  EXPECT_EQ(views[1], R"({"t":0,"ev":"view","wait":2,"text":")" + std::string(33, ' ') +
                          R"(MAIN  MENU\n)" + pad + R"(1. INTRODUCTION\n)" + pad +
                          R"(2. NEWTON'S LAWS OF MOTION\n)" + pad +
                          R"(3. ROTATION MOTION AND RIGID BODY\n)" + pad + R"(4. PROBLEMS\n)" +
                          pad + R"(5. QUIT\n  Use up and down arrow keys to select the menu.)" +
                          R"( Press [Return] to select \"2\""})");
}

}  // namespace
