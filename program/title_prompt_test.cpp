// The directory typed at the title screen's prompt, through the whole program:
// the title finds its files there, the chapter's title page asks again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/graph.h"
#include "program/program.h"
#include "shell/data_path.h"
#include "tests/support/headless_run.h"
#include "title/title_screen.h"

namespace {

// Every run starts, as the program does, with no directory typed for the title.
class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override { TitlePath = {}; }
};

TEST_F(TitleScreen, TypedDriverDirectoryServesTheTitleOnly) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / "kinetra-title-no-driver";
  std::filesystem::create_directories(empty);
  const std::string data = KINETRA_DATA_DIR;
  const HeadlessRun run =
      RunHeadless(KinetraProgram, {"type:" + data + " Enter Space Down Enter", empty.string()});
  // The chapter's title page asks again: the data path still names the start directory.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(TitlePath.bytes(), data + "/");
  EXPECT_EQ(DataPath.bytes(), empty.string() + "/");
  ASSERT_GE(run.waits.size(), 2u);
  EXPECT_EQ(run.waits.front().mode, device::DisplayMode::Text);
  EXPECT_EQ(run.waits.back().mode, device::DisplayMode::Text);
  std::string firstRow;
  for (int col = 0; col < 16; ++col) firstRow += static_cast<char>(run.waits[0].Cell(col, 0).ch);
  EXPECT_EQ(firstRow, "Graphics error: ");
  int prompts = 0;
  for (const std::string& line : run.log)
    prompts += line.find("\"ev\":\"initgraph\",\"result\":-3") != std::string::npos;
  EXPECT_EQ(prompts, 2);
}

}  // namespace
