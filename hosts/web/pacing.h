// The pace of the program's delays in the browser. A hidden tab's timers wake
// at most once a second, so every step of an animation would take a second;
// instead each sleep is due when the one before it was due plus its own
// length, however late the one before woke, so that a run of delays catches
// up and ends on time. A wait for the user starts the schedule afresh, and so
// does a clock so far behind that catching up would rush the picture.
#pragma once

#include <cstdint>

namespace web {

inline constexpr std::uint64_t kMaxCatchUpMs = 2500;

struct Pacing {
  bool scheduled = false;   // a delay was due since the last wait for the user
  std::uint64_t dueMs = 0;  // when it was due
};

// When a sleep of `ms` that the device layer wants over at `deadlineMs` is
// due, at `nowMs`; never later than `deadlineMs`. Keeps it in `pacing`.
std::uint64_t PacedDue(Pacing& pacing, std::uint64_t deadlineMs, unsigned ms, std::uint64_t nowMs);

}  // namespace web
