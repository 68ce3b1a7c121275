#include "title/title_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "shell/data_path.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"
#include "title/title_picture.h"

namespace {

// Every run starts, as the program does, with no directory typed for the title.
class TitleScreen : public ::testing::Test {
 protected:
  void SetUp() override { TitlePath = {}; }
};

std::vector<std::string> Events(const HeadlessRun& run, const std::string& kind) {
  std::vector<std::string> lines;
  for (const std::string& line : run.log)
    if (line.find("\"ev\":\"" + kind + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

long Field(const std::string& line, const std::string& name) {
  const std::size_t at = line.find("\"" + name + "\":");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + name.size() + 3));
}

TEST_F(TitleScreen, ApplesFallAndLeaveThePictureAsItWas) {
  const HeadlessRun title = RunHeadless([] { ShowTitleScreen(); }, {"Space"});
  ASSERT_EQ(title.exitCode, 0) << title.errors;
  // The same picture drawn without apples.
  const HeadlessRun still = RunHeadless(
      [] {
        CpString path;
        OpenGraphicsFrom(path);
        SetBkColor(Yellow);
        DrawTree();
        DrawPortrait();
        DrawTitleTexts();
        ReadKeyEvent();
        CloseGraph();
      },
      {"Space"});
  ASSERT_EQ(title.waits.size(), 1u);
  ASSERT_EQ(still.waits.size(), 1u);
  EXPECT_TRUE(title.waits[0].pixels == still.waits[0].pixels);
  EXPECT_EQ(title.waits[0].palette[0], Yellow);
  // Every buffer is given back before graphics mode ends.
  const auto closes = Events(title, "closegraph");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(Field(closes[0], "images"), 0);
}

// Each apple falls as a body dropped from rest: its drop grows with the square
// of the time, so every frame it falls farther than the frame before, from the
// cell it hung in to 21 times its step lower in the last of its 21 frames. All
// fall under one gravity, 4/3 rows a frame² (21 x 14 rows in 21 frames): an
// apple with a shorter fall hangs a few frames longer before it comes loose.
TEST_F(TitleScreen, ApplesFallFromRestFasterEveryFrame) {
  struct Fall {
    int x, hangTop, step;  // the apple's column, its cell's top, its step
  };
  constexpr Fall kFalls[] = {
      {600, 225, 12}, {320, 235, 14}, {490, 265, 11}, {280, 215, 14}, {470, 205, 10}};
  // The top row of red in the falling apple's column, below where it hung
  // (so no apple still on the tree counts), or -1.
  std::vector<int> inkTops;
  int frame = 0;
  const HeadlessRun run =
      lesson_run::RunWithFrames([] { ShowTitleScreen(); }, {"Space"},
                                [&](const device::Screen& s) {
                                  if (frame++ == 0) return;  // the pause before the first fall
                                  const Fall& fall = kFalls[(frame - 2) / 21];
                                  int top = -1;
                                  for (int y = fall.hangTop; y < 480 && top < 0; ++y)
                                    for (int x = fall.x - 16; x <= fall.x + 16; ++x)
                                      if (s.pixels[y * 640 + x] == Red) top = y;
                                  inkTops.push_back(top);
                                });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(inkTops.size(), 5u * 21);
  for (std::size_t a = 0; a < 5; ++a) {
    const Fall& fall = kFalls[a];
    const int rows = 21 * fall.step;
    constexpr double kG = 4.0 / 3;
    const double loose = 21 - std::sqrt(2 * rows / kG);  // when it comes loose
    auto drop = [&](int n) { return n <= loose ? 0.0 : kG * (n - loose) * (n - loose) / 2; };
    int lastDrop = 0, shown = 0;
    int lastTop = fall.hangTop;
    for (int n = 1; n <= 21; ++n) {
      const int ink = inkTops[a * 21 + n - 1];
      const int expectedTop = fall.hangTop + static_cast<int>(std::lround(drop(n)));
      if (expectedTop + 14 > 479) {  // wholly below the screen
        EXPECT_EQ(ink, -1) << "apple " << a + 1 << ", frame " << n;
        continue;
      }
      ++shown;
      // The apple's ink starts 14 rows below its rectangle's top.
      const int top = ink - 14;
      EXPECT_NEAR(top, fall.hangTop + drop(n), 0.5) << "apple " << a + 1 << ", frame " << n;
      EXPECT_GE(top - lastTop, lastDrop) << "apple " << a + 1 << ", frame " << n;
      lastDrop = top - lastTop;
      lastTop = top;
    }
    // Seen falling for most of its frames, and at the end more than three
    // times as fast as over its first three frames.
    EXPECT_GE(shown, 15) << "apple " << a + 1;
    const double firstThree = (inkTops[a * 21 + 2] - 14 - fall.hangTop) / 3.0;
    EXPECT_GT(lastDrop, 3 * firstThree) << "apple " << a + 1;
  }
  // The last apple lands where it did when it fell at one speed: its last
  // frame at rows 429 to 461.
  EXPECT_EQ(inkTops[4 * 21 + 20], 429);
}

TEST_F(TitleScreen, FallingTonesAndTiming) {
  const HeadlessRun run = RunHeadless([] { ShowTitleScreen(); }, {"Space"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<long> delays, tones;
  long waitTime = -1;
  int silences = 0;
  for (const std::string& line : run.log) {
    if (line.find("\"ev\":\"delay\"") != std::string::npos) delays.push_back(Field(line, "ms"));
    if (line.find("\"ev\":\"sound\"") != std::string::npos) tones.push_back(Field(line, "hz"));
    if (line.find("\"ev\":\"nosound\"") != std::string::npos) ++silences;
    if (line.find("\"ev\":\"wait\"") != std::string::npos) waitTime = Field(line, "t");
  }
  ASSERT_EQ(delays.size(), 1u + 5 * 21);
  EXPECT_EQ(delays[0], 300);
  for (std::size_t i = 1; i < delays.size(); ++i) EXPECT_EQ(delays[i], 100) << i;
  ASSERT_EQ(tones.size(), 5u * 21);
  for (std::size_t i = 0; i < tones.size(); ++i) EXPECT_EQ(tones[i], 500 - 10 * long(i % 21)) << i;
  EXPECT_EQ(silences, 5);
  EXPECT_EQ(waitTime, 10800);
}

TEST_F(TitleScreen, PortraitFaceIsOneWhitePolygonWithDarkFeatures) {
  const HeadlessRun run = RunHeadless([] { ShowTitleScreen(); }, {"Space"});
  ASSERT_EQ(run.waits.size(), 1u);
  const auto& px = run.waits[0].pixels;
  // Count the white regions of the portrait's box (x 24-180, rows 19-159).
  std::vector<bool> seen(640 * 480, false);
  int regions = 0, darkInside = 0;
  for (int y = 19; y <= 159; ++y)
    for (int x = 24; x <= 180; ++x) {
      if (px[y * 640 + x] != White || seen[y * 640 + x]) continue;
      ++regions;
      std::vector<int> stack{y * 640 + x};
      seen[y * 640 + x] = true;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int ax = at % 640, ay = at / 640;
        const int next[4][2] = {{ax + 1, ay}, {ax - 1, ay}, {ax, ay + 1}, {ax, ay - 1}};
        for (const auto& n : next) {
          if (n[0] < 24 || n[0] > 180 || n[1] < 19 || n[1] > 159) continue;
          const int k = n[1] * 640 + n[0];
          if (seen[k]) continue;
          if (px[k] == DarkGray) ++darkInside;
          if (px[k] != White) continue;
          seen[k] = true;
          stack.push_back(k);
        }
      }
    }
  EXPECT_GE(regions, 1);
  // Features drawn over the face split off small white islands at most; the
  // face itself is one region, and dark grey borders it from inside.
  EXPECT_LE(regions, 4);
  EXPECT_GT(darkInside, 0);
}

TEST_F(TitleScreen, TitleWordSpansItsSevenCells) {
  const HeadlessRun run = RunHeadless([] { ShowTitleScreen(); }, {"Space"});
  ASSERT_EQ(run.waits.size(), 1u);
  const auto& px = run.waits[0].pixels;
  int left = 640, right = -1;
  for (int y = 180; y < 260; ++y)
    for (int x = 0; x < 640; ++x)
      if (px[y * 640 + x] == Red) left = std::min(left, x), right = std::max(right, x);
  EXPECT_EQ(left, 60);
  EXPECT_LE(right, 619);
  EXPECT_GE(right, 600);
}

TEST_F(TitleScreen, KeysPressedDuringTheFallsAreDiscarded) {
  const HeadlessRun run = RunHeadless([] { ShowTitleScreen(); }, {"early:Enter early:Space"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errors.find("headless: key script exhausted at wait 1"), std::string::npos);
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mode, device::DisplayMode::Graphics);
}

}  // namespace
