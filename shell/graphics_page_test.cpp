/*
 * Runs small programs headless with scripted keys, then checks what opening the graphics screen
 * leaves behind: pixels of the lesson frame, prompt lines on the text screen, the data path and
 * the log of driver attempts. A body that opens graphics calls InitDataPath first, because
 * OpenGraphics looks for the driver in DataPath. The second item of a run's script, where given,
 * is the directory the run starts in. Screens are taken at the waits for input, so a body whose
 * picture matters has to wait for a key while that picture is still up.
 */
#include "shell/graphics_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "device/crt.h"
#include "device/graph.h"
#include "shell/data_path.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"

namespace {

int Pixel(const device::Screen& s, int x, int y) { return s.pixels[y * 640 + x]; }

// The row counts from 0 and trailing blanks are dropped. On a blank row the search gives npos, and
// npos + 1 wraps to 0, so the result is "".
std::string TextRow(const device::Screen& s, int row0) {
  std::string text;
  for (int col = 0; col < 80; ++col) text += static_cast<char>(s.Cell(col, row0).ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(OpenLessonPage, FrameAndClippedViewport) {
  const HeadlessRun run = RunHeadless(
      [] {
        InitDataPath();
        OpenGraphics();
        OpenLessonPage("Frame"_cp);
        // These coordinates are relative to the viewport, whose origin OpenLessonPage leaves at
        // screen (1, 21): (636, 436) lands on (637, 457).
        PutPixel(0, 0, Yellow);
        PutPixel(636, 436, LightBlue);
        PutPixel(637, 437, LightCyan);
        PutPixel(638, 438, LightMagenta);  // beyond the viewport: clipped
        ReadKeyEvent();
        CloseGraph();
      },
      {"Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 1u);
  const device::Screen& s = run.waits[0];
  EXPECT_EQ(s.mode, device::DisplayMode::Graphics);
  // The title letters are 16 pixels high, so the frame's top edge is at 16 + 4 = 20 and its bottom
  // edge at 479 - 20 = 459.
  for (int x : {0, 1, 319, 638, 639}) {
    EXPECT_EQ(Pixel(s, x, 20), Red) << x;
    EXPECT_EQ(Pixel(s, x, 459), Red) << x;
  }
  for (int y : {20, 21, 240, 458, 459}) {
    EXPECT_EQ(Pixel(s, 0, y), Red) << y;
    EXPECT_EQ(Pixel(s, 639, y), Red) << y;
  }
  EXPECT_EQ(Pixel(s, 1, 21), Yellow);
  EXPECT_EQ(Pixel(s, 637, 457), LightBlue);
  EXPECT_EQ(Pixel(s, 638, 458), LightCyan);
  // Without clipping, the pixel at (638, 438) would land here, on the frame's corner, and replace
  // its red.
  EXPECT_EQ(Pixel(s, 639, 459), Red);
  // The title is green, in the 16 rows from y = 2, centred on x = 319.
  int greenTop = 480, greenBottom = -1, greenLeft = 640, greenRight = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 640; ++x)
      if (Pixel(s, x, y) == Green) {
        greenTop = std::min(greenTop, y), greenBottom = std::max(greenBottom, y);
        greenLeft = std::min(greenLeft, x), greenRight = std::max(greenRight, x);
      }
  EXPECT_GE(greenTop, 2);
  EXPECT_LE(greenBottom, 17);
  // The box covers only the pixels drawn, so blank columns inside the letters can shift its middle
  // off 319.
  EXPECT_NEAR((greenLeft + greenRight) / 2.0, 319, 8);
  // The footer is green below the frame's bottom edge.
  bool footer = false;
  for (int y = 460; y < 480; ++y)
    for (int x = 0; x < 640; ++x) footer = footer || Pixel(s, x, y) == Green;
  EXPECT_TRUE(footer);
}

// The start directory, /no/such/place and the empty directory each fail in turn; the data
// directory, typed last, ends the loop.
TEST(OpenGraphics, PromptsForTheDriverDirectoryUntilItIsFound) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "kinetra-no-driver";
  std::filesystem::create_directories(empty);
  const std::string data = KINETRA_DATA_DIR;
  CpString typed;
  int mode = -1;
  const HeadlessRun run = RunHeadless(
      [&] {
        InitDataPath();
        OpenGraphics();
        typed = DataPath;
        mode = static_cast<int>(device::TheScreen().mode);
        CloseGraph();
      },
      {"type:/no/such/place Enter type:" + empty.string() + "/ Enter type:" + data + " Enter",
       empty.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(mode, static_cast<int>(device::DisplayMode::Graphics));
  // The typed directory replaces the data path, with the separator added.
  EXPECT_EQ(typed.bytes(), data + "/");
  // Three failed attempts: the error line and both prompt lines each time.
  const device::Screen& s = run.waits.back();
  // The last wait is the third prompt's. The fourth attempt follows its Enter, so this screen is
  // still the text one, with the lines of all three failures.
  int errors = 0, floppy = 0, full = 0;
  for (int row = 0; row < 25; ++row) {
    const std::string line = TextRow(s, row);
    errors += line.rfind("Graphics error: ", 0) == 0;
    floppy += line == "If you use floppy disk, please enter the drive;";
    full += line == "If you have installed programs, please enter the full path:";
  }
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(floppy, 3);
  EXPECT_EQ(full, 3);
  int initgraphs = 0, found = 0;
  for (const std::string& line : run.log) {
    // One log line per attempt, three failed and one successful; the second count takes only
    // result 0.
    initgraphs += line.find("\"ev\":\"initgraph\"") != std::string::npos;
    found += line.find("\"ev\":\"initgraph\",\"result\":0") != std::string::npos;
  }
  EXPECT_EQ(initgraphs, 4);
  EXPECT_EQ(found, 1);
}

// A letter typed on the CP437 screen names the folder whose UTF-8 name has it.
TEST(OpenGraphics, TypedDirectoryWithAccentedLettersIsFound) {
  namespace fs = std::filesystem;
  // The process number keeps test runs going on at the same time out of each other's folder.
  const fs::path base = fs::temp_directory_path() / ("kinetra-typed-" + std::to_string(::getpid()));
  const std::string folder = base.string() + "/donn\u00e9es-\u00c5ngstr\u00f6m";
  fs::create_directories(base);
  std::error_code error;
  // A link gives the accented name a real driver behind it without copying the data files.
  fs::create_directory_symlink(fs::absolute(KINETRA_DATA_DIR), folder, error);
  ASSERT_FALSE(error) << error.message();
  CpString typed;
  int mode = -1;
  const HeadlessRun run = RunHeadless(
      [&] {
        InitDataPath();
        OpenGraphics();
        typed = DataPath;
        mode = static_cast<int>(device::TheScreen().mode);
        CloseGraph();
      },
      {"type:" + folder + " Enter", base.string()});
  // Removes the link itself, not the data directory it points to, and comes before the checks so
  // that a failed one leaves no folder behind.
  fs::remove_all(base, error);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(mode, static_cast<int>(device::DisplayMode::Graphics));
  EXPECT_EQ(typed.bytes(), folder + "/");
}

TEST(OpenGraphics, NoPromptWhenTheDriverIsThere) {
  const HeadlessRun run = RunHeadless(
      [] {
        InitDataPath();
        OpenGraphics();
        CloseGraph();
        // Waiting after CloseGraph captures the text screen, where any error or prompt line would
        // show.
        ReadKeyEvent();
      },
      {"Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 1u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(TextRow(run.waits[0], row), "") << row;
}

TEST(InitDataPath, EndsInExactlyOneSeparator) {
  CpString path;
  RunHeadless(
      [&] {
        InitDataPath();
        path = DataPath;
      },
      {"", "/"});
  EXPECT_EQ(path.bytes(), "/");
  const std::string data = KINETRA_DATA_DIR;
  RunHeadless(
      [&] {
        InitDataPath();
        path = DataPath;
      },
      {"", data});
  EXPECT_EQ(path.bytes(), data + "/");
  // Uses the DataPath that the second run left set.
  EXPECT_EQ(DataFileName("intr1.tex"), data + "/intr1.tex");
}

}  // namespace
