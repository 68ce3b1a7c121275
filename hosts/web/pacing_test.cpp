// The browser's delays keep their schedule when the tab's timers wake late.
#include "hosts/web/pacing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A run of `steps` delays of `ms`, the device layer's deadline each time now +
// ms (as after a clock far behind), on a clock whose timers wake only at
// multiples of `tickMs` (a hidden tab's once a second; 1 for a visible tab).
// Returns when the run ends.
std::uint64_t RunDelays(int steps, unsigned ms, std::uint64_t tickMs, std::uint64_t start = 0) {
  web::Pacing pacing;
  std::uint64_t now = start;
  for (int i = 0; i < steps; ++i) {
    const std::uint64_t due = web::PacedDue(pacing, now + ms, ms, now);
    if (now < due) now = (due + tickMs - 1) / tickMs * tickMs;  // the timer's wake-up
  }
  return now;
}

TEST(PacedDue, ARunOfDelaysEndsOnTimeWhenTimersWakeOnlyOnceASecond) {
  const struct {
    int steps;
    unsigned ms;
    std::uint64_t tickMs;
    std::uint64_t endsBy;  // the run's length, plus at most one late wake-up
  } cases[] = {
      {108, 100, 1, 10800},     // visible: exactly on time
      {108, 100, 1000, 11000},  // hidden: ten steps caught up at each wake-up
      {54, 200, 1000, 11000},  {30, 360, 1000, 11000}, {5, 2000, 1000, 10000},
  };
  for (const auto& c : cases) {
    const std::uint64_t end = RunDelays(c.steps, c.ms, c.tickMs);
    EXPECT_GE(end, static_cast<std::uint64_t>(c.steps) * c.ms) << c.steps << " x " << c.ms << " ms";
    EXPECT_LE(end, c.endsBy) << c.steps << " x " << c.ms << " ms, timers every " << c.tickMs;
  }
}

TEST(PacedDue, NeverLaterThanTheDeviceAsksAndStartsAfreshFarBehind) {
  web::Pacing pacing;
  EXPECT_EQ(web::PacedDue(pacing, 100, 100, 0), 100u);
  // On time: the chain and the device agree.
  EXPECT_EQ(web::PacedDue(pacing, 200, 100, 100), 200u);
  // Woken 800 ms late: the next step is due on the schedule, not after the wake-up.
  EXPECT_EQ(web::PacedDue(pacing, 1100, 100, 1000), 300u);
  // A clock far behind (a frozen tab) starts from the device's deadline.
  EXPECT_EQ(web::PacedDue(pacing, 60100, 100, 60000), 60100u);
  // A fresh schedule (after a wait for the user) takes the device's deadline.
  web::Pacing fresh;
  EXPECT_EQ(web::PacedDue(fresh, 5100, 100, 5000), 5100u);
}

}  // namespace
