// Page 3, mass and weight: the text page, the two jumps frame by frame, the
// final picture, the tones, and the page turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using device::Screen;

using namespace lesson_run;

// Runs page 3 with the key script, showing every animation frame to onFrame;
// `page` receives the page number the lesson left.
HeadlessRun RunPage(const std::string& keys, std::int16_t& page, const FrameFn& onFrame = {}) {
  LessonRun lesson = RunLesson(MassAndWeightLesson, 3, keys, onFrame);
  page = lesson.page;
  return std::move(lesson.run);
}

TEST(MassAndWeight, TextPageShowsTitleAndThirteenLines) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  const Screen& text = run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  ExpectCells(text, {{32, 1, "Mass and Weight"_cp},
                     {12, 7, "    In Newton's  second  law of  motion,  F = m*a,  F"_cp},
                     {12, 8, "is the net force and m the mass: the measure of the"_cp},
                     {12, 13, "are very different quantities."_cp},
                     {12, 18, "is relatively small: with the same take-off speed she"_cp},
                     {12, 19, "jumps much higher there."_cp},
                     {11, 6, "╔"_cp},
                     {65, 20, "╝"_cp}});
  // No line runs into the inner box's right edge.
  for (int row = 7; row <= 19; ++row)
    EXPECT_EQ(Cells(text, 65, row, 1), std::string("║"_cp.bytes())) << row;
  // Thirteen lines inside the inner box, rows 7 to 19.
  for (int row = 7; row <= 19; ++row)
    EXPECT_NE(Cells(text, 12, row, 53), std::string(53, ' ')) << row;
  // The picture keeps the take-off speed, not the push, and mass and weight
  // are quantities.
  std::string words;
  for (int row = 7; row <= 19; ++row) words += Cells(text, 12, row, 53) + " ";
  EXPECT_EQ(words.find("push"), std::string::npos) << words;
  EXPECT_EQ(words.find("values"), std::string::npos) << words;
}

// The girl's pixels in one stage's column, above the ground bars.
constexpr Box kEarthColumn{0, 0, 349, 322};
constexpr Box kMoonColumn{350, 0, kViewW - 1, 322};
// The ground bars and their labels.
constexpr Box kEarthGround{0, 323, 349, kViewH - 1};
constexpr Box kMoonGround{350, 323, kViewW - 1, kViewH - 1};

// The figure's colours: hair, torso, face and limbs.
const std::initializer_list<int> kFigure = {DarkGray, Brown, Yellow};

// The ground bars' top row: feet on the ground stand on the row above.
constexpr int kGroundTop = 323;

// The frames of one stage: crouch, push-off, the leap frames from take-off
// to landing, the landing pose.
constexpr std::size_t kEarthFlight = 25;  // steps from take-off to landing
constexpr std::size_t kMoonFlight = 6 * kEarthFlight;
constexpr std::size_t kEarthFrames = 2 + kEarthFlight + 1 + 1;
constexpr std::size_t kMoonFrames = 2 + kMoonFlight + 1 + 1;

// The height above the ground of leap frame k: the same take-off speed, 3.2
// pixels a step, against gravity of 0.256 pixels a step² on the Earth and a
// sixth of it on the Moon, rounded to whole pixels.
int ModelHeight(double gravity, std::size_t k) {
  const double t = static_cast<double>(k);
  return static_cast<int>(std::lround(3.2 * t - gravity * t * t / 2));
}

bool SameArea(const Screen& a, const Screen& b, Box area) {
  return SameBlock(a, area.x1, area.y1, b, area.x1, area.y1, area.x2 - area.x1 + 1,
                   area.y2 - area.y1 + 1);
}
bool Blank(const Screen& s, Box area) {
  return CountIn(s, area, {Black}) == (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1);
}

struct Pose {
  int pixels;  // of the figure's colours
  Box extent;
};
Pose PoseIn(const Screen& s, Box column) {
  return {CountIn(s, column, kFigure), ExtentIn(s, column, kFigure)};
}
// The pose moved by (dx, dy).
Pose Moved(Pose p, int dx, int dy) {
  return {p.pixels, {p.extent.x1 + dx, p.extent.y1 + dy, p.extent.x2 + dx, p.extent.y2 + dy}};
}
void ExpectPose(const Pose& actual, const Pose& expected, const std::string& what) {
  EXPECT_EQ(actual.pixels, expected.pixels) << what;
  EXPECT_EQ(actual.extent.x1, expected.extent.x1) << what;
  EXPECT_EQ(actual.extent.y1, expected.extent.y1) << what;
  EXPECT_EQ(actual.extent.x2, expected.extent.x2) << what;
  EXPECT_EQ(actual.extent.y2, expected.extent.y2) << what;
}

TEST(MassAndWeight, OnePoseAtATimeAndTheGroundUntouched) {
  std::vector<Screen> frames;
  std::int16_t page = 0;
  HeadlessRun run =
      RunPage("PgDn early:PgUp PgDn", page, [&](const Screen& s) { frames.push_back(s); });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 2u);
  const Screen& last = run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  // The Earth: crouch, push off, 26 leap frames, the held landing tone; the
  // Moon: crouch, push off, 151 leap frames, the landing.
  ASSERT_EQ(frames.size(), kEarthFrames + kMoonFrames);
  std::vector<int> earthJump, moonJump;
  for (std::size_t k = 0; k <= kEarthFlight; ++k) earthJump.push_back(ModelHeight(0.256, k));
  for (std::size_t k = 0; k <= kMoonFlight; ++k) moonJump.push_back(ModelHeight(0.256 / 6, k));
  constexpr std::size_t m0 = kEarthFrames;  // the Moon's first frame

  const Pose crouch = PoseIn(frames[0], kEarthColumn);
  const Pose stand = PoseIn(frames[1], kEarthColumn);
  const Pose leap = PoseIn(frames[2], kEarthColumn);
  ASSERT_GT(crouch.pixels, 500);
  ASSERT_GT(stand.pixels, 500);
  ASSERT_GT(leap.pixels, 500);
  // Each frame shows the one pose it drew, at its height: every earlier pose
  // was erased whole.
  for (std::size_t k = 0; k < earthJump.size(); ++k)
    ExpectPose(PoseIn(frames[2 + k], kEarthColumn), Moved(leap, 0, -earthJump[k]),
               "Earth leap " + std::to_string(k));
  ExpectPose(PoseIn(frames[m0 - 1], kEarthColumn), stand, "Earth landing");
  ExpectPose(PoseIn(frames[m0], kMoonColumn), Moved(crouch, 300, 0), "Moon crouch");
  ExpectPose(PoseIn(frames[m0 + 1], kMoonColumn), Moved(stand, 300, 0), "Moon push-off");
  for (std::size_t k = 0; k < moonJump.size(); ++k)
    ExpectPose(PoseIn(frames[m0 + 2 + k], kMoonColumn), Moved(leap, 300, -moonJump[k]),
               "Moon leap " + std::to_string(k));
  ExpectPose(PoseIn(frames.back(), kMoonColumn), Moved(stand, 300, 0), "Moon landing");
  for (std::size_t f = m0; f < frames.size(); ++f)
    ExpectPose(PoseIn(frames[f], kEarthColumn), stand, "Earth girl, frame " + std::to_string(f));
  for (std::size_t f = 0; f < m0; ++f)
    EXPECT_EQ(PoseIn(frames[f], kMoonColumn).pixels, 0) << "frame " << f;

  // The patch never reaches the ground bars or the labels.
  for (std::size_t f = 0; f < frames.size(); ++f) {
    EXPECT_TRUE(SameArea(frames[f], last, kEarthGround)) << "frame " << f;
    if (f < m0) {
      EXPECT_TRUE(Blank(frames[f], kMoonGround)) << "frame " << f;
    } else {
      EXPECT_TRUE(SameArea(frames[f], last, kMoonGround)) << "frame " << f;
    }
  }

  // The final picture: both girls standing on their ground bars, the Earth's
  // bar and label green, the Moon's and the closing lines yellow.
  EXPECT_TRUE(SameArea(last, frames[1], {0, 140, 349, kGroundTop - 1}));
  EXPECT_TRUE(SameBlock(last, 450, 140, frames[1], 150, 140, 100, kGroundTop - 140));
  EXPECT_EQ(CountIn(last, {0, 0, kViewW - 1, kGroundTop - 1}, {DarkGray, Brown}),
            2 * CountIn(frames[1], {0, 0, kViewW - 1, kGroundTop - 1}, {DarkGray, Brown}));
  EXPECT_GT(CountIn(last, {50, 323, 300, 343}, {Green}), 2000);
  EXPECT_GT(CountIn(last, {350, 323, 600, 343}, {Yellow}), 2000);
  EXPECT_GT(CountIn(last, {0, 344, 349, kViewH - 1}, {Green}), 100);
  EXPECT_EQ(CountIn(last, {0, 344, 349, kViewH - 1}, {Yellow}), 0);
  EXPECT_GT(CountIn(last, {350, 344, kViewW - 1, kViewH - 1}, {Yellow}), 100);
  EXPECT_EQ(CountIn(last, {350, 344, kViewW - 1, kViewH - 1}, {Green}), 0);
  const Box closing{0, 40, kViewW - 1, 135};
  const int closingArea = (closing.x2 + 1) * (closing.y2 - closing.y1 + 1);
  EXPECT_GT(CountIn(last, {0, 50, kViewW - 1, 80}, {Yellow}), 200);
  EXPECT_GT(CountIn(last, {0, 100, kViewW - 1, 130}, {Yellow}), 200);
  EXPECT_EQ(CountIn(last, closing, {Black, Yellow}), closingArea);
  EXPECT_EQ(last.palette[0], Blue);

  // The PgUp typed during the animation was dropped; PgDn turned the page.
  EXPECT_EQ(page, 4);
}

// Tracked by her pose across the frames (20 ms each), each jump is a parabola
// in time: she takes off and lands with her feet on the ground, on the way up
// she slows and on the way down she speeds up, her height following one
// constant gravity all the way (a sixth of the Earth's on the Moon) from the
// same take-off speed. The Earth's jump is long enough to see, at least
// 200 ms in the air; the Moon's lasts six times as long and goes six times
// as high. She is on the page in every frame.
TEST(MassAndWeight, JumpsRiseAndFallAsThrownBodies) {
  std::vector<Box> earth, moon;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page, [&](const Screen& s) {
    earth.push_back(ExtentIn(s, kEarthColumn, kFigure));
    moon.push_back(ExtentIn(s, kMoonColumn, kFigure));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(earth.size(), kEarthFrames + kMoonFrames);
  for (std::size_t f = 0; f < earth.size(); ++f) {
    EXPECT_GE(earth[f].x2, 0) << "Earth girl shown, frame " << f;
    if (f >= kEarthFrames) {
      EXPECT_GE(moon[f].x2, 0) << "Moon girl shown, frame " << f;
    }
  }
  struct Jump {
    const char* where;
    const std::vector<Box>& column;
    std::size_t first;  // the push-off frame; the leap frames follow
    std::size_t count;  // frames from push-off to the landing pose
  };
  struct Flight {
    int top = 0;                    // pixels above take-off
    std::size_t airborne = 0;       // frames with her feet off the ground
    std::size_t landing = 0;        // leap frames from take-off to landing
    double speed = 0, gravity = 0;  // fitted: pixels a step, pixels a step²
  };
  auto measure = [](const Jump& j) {
    Flight fl;
    const Box takeOff = j.column[j.first + 1];
    // Her feet on the ground: crouching, pushing off, at take-off, at
    // landing and after.
    EXPECT_EQ(j.column[j.first - 1].y2, kGroundTop - 1) << j.where << ": crouch";
    EXPECT_EQ(j.column[j.first].y2, kGroundTop - 1) << j.where << ": push-off";
    EXPECT_EQ(takeOff.y2, kGroundTop - 1) << j.where << ": take-off";
    EXPECT_EQ(j.column[j.first + j.count - 1].y2, kGroundTop - 1) << j.where << ": landing pose";
    std::vector<int> h;
    for (std::size_t k = 1; k + 1 < j.count; ++k) {
      const Box b = j.column[j.first + k];
      EXPECT_LE(b.y2, kGroundTop - 1) << j.where << ": never in the ground, frame " << k;
      h.push_back(takeOff.y2 - b.y2);
      EXPECT_EQ(takeOff.y2 - b.y2, takeOff.y1 - b.y1) << j.where << ": one pose, frame " << k;
    }
    for (int x : h) fl.airborne += x > 0;
    fl.landing = h.size() - 1;
    EXPECT_EQ(h.back(), 0) << j.where << ": lands";
    fl.top = *std::max_element(h.begin(), h.end());
    // Height by a least-squares fit of v t - g t²/2: then every frame lies
    // on that parabola to within the rounding to whole pixels.
    double s11 = 0, s12 = 0, s22 = 0, b1 = 0, b2 = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
      const double t = static_cast<double>(k), u = -t * t / 2;
      s11 += t * t, s12 += t * u, s22 += u * u, b1 += t * h[k], b2 += u * h[k];
    }
    const double det = s11 * s22 - s12 * s12;
    fl.speed = (b1 * s22 - b2 * s12) / det;
    fl.gravity = (s11 * b2 - s12 * b1) / det;
    for (std::size_t k = 0; k < h.size(); ++k) {
      const double t = static_cast<double>(k);
      EXPECT_NEAR(h[k], fl.speed * t - fl.gravity * t * t / 2, 0.6) << j.where << ", frame " << k;
    }
    return fl;
  };
  const Flight e = measure({"Earth", earth, 1, kEarthFrames - 1});
  const Flight m = measure({"Moon", moon, kEarthFrames + 1, kMoonFrames - 1});
  EXPECT_GE(e.airborne * 20, 200u) << "ms in the air on the Earth";
  EXPECT_EQ(e.top, 20);
  EXPECT_NEAR(m.landing, 6.0 * e.landing, 1) << "six times as long";
  EXPECT_NEAR(m.airborne, 6.0 * e.airborne, 6) << "six times as long";
  EXPECT_NEAR(m.top, 6 * e.top, 1) << "six times as high";
  EXPECT_NEAR(m.speed, e.speed, 0.02 * e.speed) << "the same take-off speed";
  EXPECT_NEAR(m.gravity, e.gravity / 6, 0.02 * e.gravity / 6) << "a sixth of the gravity";
}

TEST(MassAndWeight, ToneSwitchesWithoutABreak) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (std::size_t flight : {kEarthFlight, kMoonFlight}) {
    expected.insert(expected.end(), {"S150", "D20", "S150", "D20"});  // crouch, push off
    for (std::size_t k = 0; k <= flight; ++k) expected.insert(expected.end(), {"S200", "D20"});
    expected.insert(expected.end(), {"S150", flight == kEarthFlight ? "D20" : "D60"});  // landing
  }
  expected.push_back("N");
  EXPECT_EQ(GraphicsTones(run.log), expected);
  EXPECT_EQ(CountLines(run.log, R"("ev":"closegraph","images":0)"), 1);
}

TEST(MassAndWeight, PageTurnsByOne) {
  for (const auto& [keys, after] : {std::pair{"PgUp PgUp", 2}, std::pair{"PgUp PgDn", 4}}) {
    std::int16_t page = 0;
    HeadlessRun run = RunPage(keys, page);
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    EXPECT_EQ(run.waits.size(), 2u) << keys;
    EXPECT_EQ(page, after) << keys;
  }
}

// With its settings changed the right-hand girl jumps on the world set, with
// the same take-off speed: tracked frame by frame, she rises v²/2g, as high
// as the Earth's jump times 9.8/g, whatever her mass.
TEST(MassAndWeightSettings, TheJumpGoesAsOneOverG) {
  const struct {
    const char* keys;  // from the finished picture: the world, then Down to the mass
    double g;
  } cases[] = {
      {"S Right Enter", 3.7},                                         // Mars, 50 kg
      {"S Down Right Right Right Right Right Right Enter", 9.8 / 6},  // the Moon, 80 kg
  };
  constexpr int kTodaysFrames = 29 + 154;
  constexpr int kEarthFrames = 29;
  for (const auto& c : cases) {
    std::vector<int> tops;  // the right-hand girl's top row, each frame of her jump
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 3;
          while (page == 3) MassAndWeightLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const Screen& s) {
          if (frame++ < kTodaysFrames + kEarthFrames) return;
          tops.push_back(ExtentIn(s, {350, 0, kViewW - 1, 320}, {Yellow}).y1);
        });
    ASSERT_GT(tops.size(), 5U) << c.g;
    // The leap starts at the third frame (after the crouch and the push).
    const int ground = tops[2];
    const int apex = *std::min_element(tops.begin() + 2, tops.end());
    // 3.2 pixels a step take-off, g = 0.256 pixels a step² on the Earth.
    const double law = 3.2 * 3.2 / (2 * 0.256 * c.g / 9.8);
    EXPECT_NEAR(ground - apex, law, std::max(1.0, 0.03 * law)) << c.g;
    // In the air 2v/g: the leap's frames, take-off and landing both on the ground.
    const double flight = 2 * 3.2 / (0.256 * c.g / 9.8);
    EXPECT_NEAR(static_cast<double>(tops.size()) - 4, flight, std::max(1.0, 0.03 * flight)) << c.g;
  }
}

// What the replay says of the right-hand jump holds with the g it names: her
// weight is m times that g, and she rises v²/2g for 2v/g, v her 2.45 m/s
// take-off (3.2 pixels a 20 ms step, 65.3 pixels a metre).
TEST(MassAndWeightSettings, TheWeightAndTheJumpFollowTheGNamed) {
  const char* const cases[] = {
      "S Down Right Right Right Right Right Right Enter",  // the Moon, 80 kg
      "S Down Right Right Right Right Right Right Right Right Right Right Enter",  // the Moon, 100
                                                                                   // kg
      "S Right Down Left Left Left Left Left Left Enter",                          // Mars, 20 kg
  };
  for (const char* keys : cases) {
    RunWithFrames(
        [] {
          std::int16_t page = 3;
          while (page == 3) MassAndWeightLesson(page);
        },
        {std::string("PgDn ") + keys}, {});
    const std::u8string described = device::PictureDescription();
    const std::string words(described.begin(), described.end());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        words, m,
        std::regex(
            "The same girl, ([0-9]+) kg, .* on [^,]+, g ([0-9.]+) metres per second squared, "
            "at the right\\..* there she weighs ([0-9]+) N and rises ([0-9.]+) m for "
            "([0-9.]+) s")))
        << words;
    const double mass = std::stod(m[1]), g = std::stod(m[2]);
    // Each to its last digit shown: g to 0.005, the weight to 0.5 N.
    EXPECT_NEAR(std::stod(m[3]), mass * g, mass * 0.005 + 0.5) << words;
    const double v = 3.2 / (0.256 / (9.8 * 0.02 * 0.02)) / 0.02;
    EXPECT_NEAR(std::stod(m[4]), v * v / (2 * g), 0.005 * v * v / (2 * g) + 0.005) << words;
    EXPECT_NEAR(std::stod(m[5]), 2 * v / g, 0.005 * 2 * v / g + 0.02) << words;
  }
}

// V draws her weight beside each girl, from her middle (row 262) down, both
// arrows at one scale: today's 25 N a pixel while the heavier one fits so,
// else 50 N a pixel, which the picture then gives by a key under the
// weights; whatever the world and her mass, each arrow ends above the ground
// bars (row 323).
TEST(MassAndWeightSettings, TheWeightArrowsFitAboveTheGroundAtOneScale) {
  const struct {
    const char* keys;  // from the finished picture
    double g;          // the right-hand world's
    double mass;
  } cases[] = {
      {"V", 9.8 / 6, 50},  // today's
      {"S Left Down Right Right Right Right Right Right Right Right Right Right Enter V", 9.8, 100},
      {"S Right Down Left Left Left Left Left Left Enter V", 3.7, 20},
      {"S Right Right Enter V", 24.8, 50},
      {"S Right Right Down Right Right Enter V", 24.8, 60},
      {"S Right Right Down Right Right Right Right Right Right Right Right Right Right Enter V",
       24.8, 100},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = RunWithFrames(
        [] {
          // A run its key script cut short on a finished picture leaves
          // that picture's extras (its clean copy under V and G).
          chapter_internal::ForgetExtras();
          std::int16_t page = 3;
          while (page == 3) MassAndWeightLesson(page);
        },
        {std::string("PgDn ") + c.keys}, {});
    ASSERT_FALSE(run.waits.empty()) << c.keys << run.errors;
    const Screen& s = run.waits.back();
    // Each arrow's column, under its value's row and above the ground.
    const Box earth = ExtentIn(s, {210, 259, 230, kGroundTop - 1}, {LightRed});
    const Box there = ExtentIn(s, {510, 259, 530, kGroundTop - 1}, {LightRed});
    ASSERT_LE(earth.y1, earth.y2) << c.keys << ": no arrow";
    ASSERT_LE(there.y1, there.y2) << c.keys << ": no arrow";
    EXPECT_LT(earth.y2, kGroundTop - 1) << c.keys << ": the Earth's arrow in the ground";
    EXPECT_LT(there.y2, kGroundTop - 1) << c.keys << ": the arrow in the ground";
    const double heavier = c.mass * std::max(9.8, c.g);
    const double newtonsPerPixel = heavier / 25 <= 59.5 ? 25 : 50;
    EXPECT_NEAR(earth.y2 - 262, c.mass * 9.8 / newtonsPerPixel, 0.5) << c.keys;
    EXPECT_NEAR(there.y2 - 262, c.mass * c.g / newtonsPerPixel, 0.5) << c.keys;
    // The key, a bar as long as 1000 N, under the weights' lines.
    const Box key = ExtentIn(s, {0, 398, kViewW - 1, 414}, {LightRed});
    if (newtonsPerPixel == 25) {
      EXPECT_GT(key.x1, key.x2) << c.keys << ": a key at today's scale";
    } else {
      EXPECT_LE(key.x1, key.x2) << c.keys << ": no key to the arrows' scale";
      const auto bar = [&](int row) {
        int longest = 0;
        for (int x = 0, run = 0; x < kViewW; ++x) {
          run = Px(s, x, row) == LightRed ? run + 1 : 0;
          longest = std::max(longest, run);
        }
        return longest;
      };
      EXPECT_EQ(bar(404 + 3), 1000 / 50 + 1) << c.keys << ": the key's bar";
    }
  }
}

}  // namespace
