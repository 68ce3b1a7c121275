// Page 2, the car and its box: the text page, the two animations frame by
// frame, the final picture, the tones, and the page turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/graph.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"

namespace {

using device::Screen;

// Lesson viewport: screen point (1, 21), 638 x 438 pixels; its last three rows
// hold the top of the page footer, which the lessons leave alone.
constexpr int kViewX = 1;
constexpr int kViewY = 21;
constexpr int kViewW = 638;
constexpr int kViewH = 435;

int Px(const Screen& s, int vx, int vy) { return s.pixels[(vy + kViewY) * 640 + vx + kViewX]; }

struct Box {
  int x1, y1, x2, y2;  // viewport, inclusive
};

// Pixels of the given colours inside the box.
int CountIn(const Screen& s, Box b, std::initializer_list<int> colours) {
  int n = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x)
      if (std::find(colours.begin(), colours.end(), Px(s, x, y)) != colours.end()) ++n;
  return n;
}
int Count(const Screen& s, std::initializer_list<int> colours) {
  return CountIn(s, {0, 0, kViewW - 1, kViewH - 1}, colours);
}
// The bounding box of the pixels of the given colours.
Box Extent(const Screen& s, std::initializer_list<int> colours) {
  Box b{kViewW, kViewH, -1, -1};
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      if (std::find(colours.begin(), colours.end(), Px(s, x, y)) != colours.end()) {
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
  return b;
}
// Whether the w x h block at (ax, ay) of `a` equals the one at (bx, by) of `b`.
bool SameBlock(const Screen& a, int ax, int ay, const Screen& b, int bx, int by, int w, int h) {
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx)
      if (Px(a, ax + dx, ay + dy) != Px(b, bx + dx, by + dy)) return false;
  return true;
}

// Stands between the device layer and the host in use while it lives, and
// hands the screen to `onDelay` at every Delay of a graphics page: the frames
// of an animation.
class FrameSpy final : public device::Host {
 public:
  FrameSpy(device::Host& inner, std::function<void(const Screen&)> onDelay)
      : inner_(inner), onDelay_(std::move(onDelay)) {
    device::InstallHost(this);
  }
  ~FrameSpy() override { device::InstallHost(&inner_); }
  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void PumpEvents() override { inner_.PumpEvents(); }
  void SleepUntil(std::uint64_t deadlineMs) override { inner_.SleepUntil(deadlineMs); }
  void WaitForInput(device::WaitKind kind, long n) override { inner_.WaitForInput(kind, n); }
  void SetTone(unsigned hz) override { inner_.SetTone(hz); }
  void Report(const device::DeviceEvent& event) override {
    if (event.kind == device::DeviceEvent::Kind::Delay &&
        device::TheScreen().mode == device::DisplayMode::Graphics) {
      onDelay_(device::TheScreen());
    }
    inner_.Report(event);
  }

 private:
  device::Host& inner_;
  std::function<void(const Screen&)> onDelay_;
};

// Runs page 2 with the key script, showing every animation frame to onFrame;
// `page` receives the page number the lesson left.
HeadlessRun RunPage(
    const std::string& keys, std::int16_t& page,
    std::function<void(const Screen&)> onFrame = [](const Screen&) {}) {
  return RunHeadless(
      [&] {
        FrameSpy spy(device::TheHost(), onFrame);
        page = 2;
        FirstLawExampleLesson(page);
      },
      {keys});
}

// The tone and delay events of the log, as "S500", "D20", "N", from the
// moment graphics mode is entered.
std::vector<std::string> GraphicsTones(const std::vector<std::string>& log) {
  static const std::regex ev(R"re("ev":"(\w+)")re");
  static const std::regex hz(R"re("hz":(\d+))re");
  static const std::regex ms(R"re("ms":(\d+))re");
  std::vector<std::string> out;
  bool graphics = false;
  std::smatch m;
  for (const std::string& line : log) {
    if (!std::regex_search(line, m, ev)) continue;
    const std::string kind = m[1];
    if (kind == "initgraph") graphics = true;
    if (!graphics) continue;
    if (kind == "sound" && std::regex_search(line, m, hz)) out.push_back("S" + m[1].str());
    if (kind == "nosound") out.push_back("N");
    if (kind == "delay" && std::regex_search(line, m, ms)) out.push_back("D" + m[1].str());
  }
  return out;
}

std::string Row(const Screen& s, int col1, int row1, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += static_cast<char>(s.Cell(col1 - 1 + i, row1 - 1).ch);
  return text;
}

TEST(FirstLawExample, TextPageShowsTitleTextAndPrompt) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  const Screen& text = run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  struct Expected {
    int col, row;
    CpStr text;
  };
  for (const Expected& e : {
           Expected{23, 1, "An Example of First Law of Motion"_cp},
           Expected{11, 6, "  When you travel in a car, you should find that Newton's"_cp},
           Expected{11, 19, "  An environment  in which Newton's  first law holds true"_cp},
           Expected{11, 20, "is called an inertial coordinate system."_cp},
           Expected{24, 24, "push any key for the next page"_cp},
           Expected{9, 5, "╔"_cp},
           Expected{70, 21, "╝"_cp},
       }) {
    EXPECT_EQ(Row(text, e.col, e.row, e.text.size()), std::string(e.text.bytes()))
        << "at column " << e.col << ", row " << e.row;
  }
  // No line runs into the inner box's right edge.
  for (int row = 6; row <= 20; ++row)
    EXPECT_EQ(Row(text, 70, row, 1), std::string("║"_cp.bytes())) << row;
  // Rows 7 to 17 hold the rest of the twelve lines, row 18 stays empty.
  for (int row = 7; row <= 17; ++row)
    EXPECT_NE(Row(text, 11, row, 58), std::string(58, ' ')) << row;
  EXPECT_EQ(Row(text, 11, 18, 58), std::string(58, ' '));
}

TEST(FirstLawExample, CarAndBoxMoveWithoutTrailOrOverlap) {
  std::vector<int> carPixels, boxPixels;
  std::vector<Box> boxExtents;
  Screen firstFrame;
  bool haveFirst = false;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space early:PgUp PgDn", page, [&](const Screen& s) {
    if (!haveFirst) firstFrame = s, haveFirst = true;
    carPixels.push_back(Count(s, {Brown, DarkGray}));
    boxPixels.push_back(Count(s, {LightGreen}));
    boxExtents.push_back(Extent(s, {LightGreen}));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(carPixels.size(), 51u + 63u) << "one delay a step";

  // The car as captured: where the lesson says it stands.
  const Box car = Extent(firstFrame, {Brown, DarkGray});
  EXPECT_EQ(car.x1, 38);
  EXPECT_EQ(car.x2, 176);
  EXPECT_EQ(car.y1, 43);
  EXPECT_EQ(car.y2, 91);
  const int carSize = carPixels[0];
  const int boxSize = 21 * 11;
  ASSERT_GT(carSize, 2000);

  // Every frame shows each car and each box whole, exactly once: no copy
  // covers a car, and no copy leaves a trail.
  for (std::size_t f = 0; f < carPixels.size(); ++f) {
    const int cars = f < 51 ? 1 : 2;
    EXPECT_EQ(carPixels[f], cars * carSize) << "frame " << f;
    EXPECT_EQ(boxPixels[f], cars * boxSize) << "frame " << f;
  }
  // In the first animation the box keeps its x and sinks no lower than y 82
  // (image top 70).
  for (std::size_t f = 0; f < 51; ++f) {
    EXPECT_EQ(boxExtents[f].x1, 100) << "frame " << f;
    EXPECT_EQ(boxExtents[f].x2, 120) << "frame " << f;
    EXPECT_LE(boxExtents[f].y1, 82) << "frame " << f;
  }

  // The final picture: both cars with their image at x 320, the first box
  // behind the first car at (80, 70), the second in front of the second car at
  // (545, 294), nothing else of them.
  ASSERT_EQ(run.waits.size(), 2u);
  const Screen& last = run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  EXPECT_TRUE(SameBlock(last, 320, 43, firstFrame, 20, 43, 161, 58));
  EXPECT_TRUE(SameBlock(last, 320, 263, firstFrame, 20, 43, 161, 58));
  EXPECT_TRUE(SameBlock(last, 80, 70, firstFrame, 80, 20, 41, 23));
  EXPECT_TRUE(SameBlock(last, 545, 294, firstFrame, 80, 20, 41, 23));
  EXPECT_EQ(Count(last, {Brown, DarkGray}), 2 * carSize);
  EXPECT_EQ(Count(last, {LightGreen}), 2 * boxSize);
  EXPECT_EQ(last.palette[0], Blue);
  // The four caption lines, in yellow, between and below the cars.
  for (int top : {140, 180, 350, 390})
    EXPECT_GT(CountIn(last, {0, top, kViewW - 1, top + 15}, {Yellow}), 50) << "caption at " << top;
  EXPECT_EQ(Count(last, {Yellow}), CountIn(last, {0, 140, kViewW - 1, 420}, {Yellow}));

  // The PgUp typed during the animation was dropped; PgDn turned the page.
  EXPECT_EQ(page, 3);
}

TEST(FirstLawExample, TonesAndDelays) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (int i = -20; i <= 30; ++i) {  // drive-off: idle low, then high
    expected.insert(expected.end(), {i < 0 ? "S100" : "S500", "D20", "N"});
  }
  for (int i = 1; i <= 63; ++i) {  // together at 500 Hz, braking at 50 Hz
    expected.insert(expected.end(), {i <= 30 ? "S500" : "S50", "D20", "N"});
  }
  EXPECT_EQ(GraphicsTones(run.log), expected);
  const auto closes = std::count_if(run.log.begin(), run.log.end(), [](const std::string& l) {
    return l.find(R"("ev":"closegraph","images":0)") != std::string::npos;
  });
  EXPECT_EQ(closes, 1);
}

TEST(FirstLawExample, PageTurnsByOne) {
  for (const auto& [keys, after] :
       {std::pair{"Space PgUp", 1}, std::pair{"Space PgDn", 3}, std::pair{"PgUp PgDn", 3}}) {
    std::int16_t page = 0;
    HeadlessRun run = RunPage(keys, page);
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    EXPECT_EQ(run.waits.size(), 2u) << keys;
    EXPECT_EQ(page, after) << keys;
  }
}

}  // namespace
