#include "drawkit/falling.h"

#include <cmath>
#include <cstddef>

std::vector<double> DistancesAlongTrack(const std::function<double(double s)>& height,
                                        double length, double energyHeight, int steps) {
  // The time to cover each slice of the track, with g = 1/2 (v² = H - y), by
  // the midpoint rule; then the whole run rescaled to `steps` steps.
  constexpr int kSlices = 4000;
  const double ds = length / kSlices;
  std::vector<double> time(kSlices + 1, 0.0);
  for (int k = 0; k < kSlices; ++k) {
    const double speed = std::sqrt(energyHeight - height((k + 0.5) * ds));
    time[k + 1] = time[k] + ds / speed;
  }
  const double scale = steps / time[kSlices];
  std::vector<double> at(static_cast<std::size_t>(steps) + 1, 0.0);
  std::size_t k = 0;
  for (int step = 1; step < steps; ++step) {
    const double t = step / scale;
    while (time[k + 1] < t) ++k;
    at[step] = (k + (t - time[k]) / (time[k + 1] - time[k])) * ds;
  }
  at[steps] = length;
  return at;
}
