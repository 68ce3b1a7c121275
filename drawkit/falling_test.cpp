// The kinematics the pictures move by: launches under constant acceleration
// and a speed that follows energy along a track.
#include "drawkit/falling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(Launch, ReachesItsEndWithConstantSecondDifferences) {
  struct Case {
    double start, end, steps, velocity;
  };
  for (const Case& c : {Case{0, 200, 40, 0}, Case{0, -220, 15, 18}, Case{259, 202, 44, -3}}) {
    const Launch l = LaunchTo(c.start, c.end, c.steps, c.velocity);
    EXPECT_DOUBLE_EQ(l.At(0), c.start);
    EXPECT_NEAR(l.At(c.steps), c.end, 1e-9);
    EXPECT_NEAR(l.At(1) - l.At(0), c.velocity + l.acceleration / 2, 1e-9);
    for (int t = 1; t < c.steps; ++t)
      EXPECT_NEAR(l.At(t + 1) - 2 * l.At(t) + l.At(t - 1), l.acceleration, 1e-9) << t;
  }
}

TEST(Launch, ToApexRisesAndComesBackSymmetrically) {
  const Launch jump = LaunchToApex(0, 120, 6);
  EXPECT_NEAR(jump.At(6), 120, 1e-9);
  EXPECT_NEAR(jump.At(12), 0, 1e-9);
  for (int t = 0; t <= 6; ++t) EXPECT_NEAR(jump.At(6 - t), jump.At(6 + t), 1e-9) << t;
  // Slowing on the way up: each step up shorter than the one before.
  for (int t = 1; t < 6; ++t) EXPECT_LT(jump.At(t + 1) - jump.At(t), jump.At(t) - jump.At(t - 1));
}

TEST(Launch, FallenRowsIsAFallFromRest) {
  EXPECT_EQ(FallenRows(0, 25, 50), 0);
  EXPECT_EQ(FallenRows(25, 25, 50), 50);
  EXPECT_EQ(FallenRows(5, 10, 100), 25);
}

TEST(DistancesAlongTrack, LevelTrackRunsAtOneSpeedAndADropSpeedsUp) {
  // Level: the same distance every step.
  const std::vector<double> level = DistancesAlongTrack([](double) { return 0.0; }, 100, 10, 10);
  ASSERT_EQ(level.size(), 11u);
  for (int k = 0; k <= 10; ++k) EXPECT_NEAR(level[k], 10.0 * k, 1e-6) << k;
  // A slope falling one pixel a pixel from the energy line: the speed, the
  // square root of the height fallen, grows along it; started at rest it
  // would be a free fall, here it starts at a height of 1 under the line.
  const std::vector<double> slope = DistancesAlongTrack([](double s) { return -s; }, 99, 1, 20);
  ASSERT_EQ(slope.size(), 21u);
  EXPECT_EQ(slope.front(), 0);
  EXPECT_EQ(slope.back(), 99);
  for (int k = 1; k < 20; ++k) EXPECT_GT(slope[k + 1] - slope[k], slope[k] - slope[k - 1]) << k;
  // Speed goes as √(H - y): between two places the ratio of their steps
  // is the ratio of those roots.
  const double early = slope[2] - slope[1], late = slope[19] - slope[18];
  const double hEarly = 1 + (slope[1] + slope[2]) / 2, hLate = 1 + (slope[18] + slope[19]) / 2;
  EXPECT_NEAR(late / early, std::sqrt(hLate / hEarly), 0.05 * late / early);
}

}  // namespace
