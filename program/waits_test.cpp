// What each wait of the program offers its host, and what the menu announces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/menu.h"
#include "tests/support/headless_run.h"

namespace {

// The value of `"name":"..."` in a log line (no escapes inside), or "?".
std::string Field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return "?";
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

std::vector<std::string> Lines(const HeadlessRun& run, const std::string& ev) {
  std::vector<std::string> lines;
  for (const std::string& line : run.log)
    if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

// Each script runs out at the wait named, so the log's last wait is that one.
TEST(KeyOffer, EachKindOfWaitOffersTheKeysThatActThere) {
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
    ASSERT_EQ(run.exitCode, 3) << c.wait << ": " << run.errors;
    const std::vector<std::string> waits = Lines(run, "wait");
    ASSERT_FALSE(waits.empty()) << c.wait;
    EXPECT_EQ(Field(waits.back(), "mode"), c.mode) << c.wait;
    EXPECT_EQ(Field(waits.back(), "keys"), c.offered) << c.wait;
  }
}

TEST(MainMenu, AnnouncesTheItemEachMoveHighlights) {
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
  ASSERT_EQ(views.size(), 2u);
  const std::string pad(13, ' ');
  EXPECT_EQ(views[1], R"({"t":0,"ev":"view","wait":2,"text":")" + std::string(33, ' ') +
                          R"(MAIN  MENU\n)" + pad + R"(1. INTRODUCTION\n)" + pad +
                          R"(2. NEWTON'S LAWS OF MOTION\n)" + pad +
                          R"(3. ROTATION MOTION AND RIGID BODY\n)" + pad + R"(4. PROBLEMS\n)" +
                          pad + R"(5. QUIT\n  Use up and down arrow keys to select the menu.)" +
                          R"( Press [Return] to select \"2\""})");
}

}  // namespace
