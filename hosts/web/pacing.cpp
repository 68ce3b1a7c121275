/*
 * Chains each delay to the previous due time held in `pacing`.
 */
#include "hosts/web/pacing.h"

#include <algorithm>

namespace web {

std::uint64_t PacedDue(Pacing& pacing, std::uint64_t deadlineMs, unsigned ms, std::uint64_t nowMs) {
  std::uint64_t due = deadlineMs;
  if (pacing.scheduled) {
    const std::uint64_t chained = pacing.dueMs + ms;
    // Last due at 200, a 100 ms delay asked at 1000 is due at 300.
    if (nowMs <= chained + kMaxCatchUpMs) due = std::min(chained, deadlineMs);
  }
  pacing.scheduled = true;
  pacing.dueMs = due;
  return due;
}

}  // namespace web
