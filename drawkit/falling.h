// Bodies that move in a picture as mechanics says: a launch under constant
// acceleration (a fall from rest, a throw, a jump, a slide), and a speed that
// follows energy along a track. Positions are in pixels along one axis, time
// in animation steps; a lesson keeps only its numbers.
#pragma once

#include <functional>
#include <vector>

#include "drawkit/rounding.h"

// Time in animation steps, and the rates measured in them.
using Steps = double;
using PixelsPerStep = double;
using PixelsPerStep2 = double;

// Motion along one axis under constant acceleration from step 0.
struct Launch {
  double start = 0;                 // pixels, at step 0
  PixelsPerStep velocity = 0;       // at step 0
  PixelsPerStep2 acceleration = 0;  // constant

  // The position after t steps: start + v t + a t²/2.
  double At(Steps t) const { return start + velocity * t + acceleration * t * t / 2; }
  // The position after t steps, to the nearest whole pixel.
  int PixelAt(Steps t) const { return RoundHalfAway(At(t)); }
};

// The launch from `start` at `velocity` whose constant acceleration brings it
// to `end` at step `steps`.
inline Launch LaunchTo(double start, double end, Steps steps, PixelsPerStep velocity) {
  return {start, velocity, 2 * (end - start - velocity * steps) / (steps * steps)};
}

// The throw from `start` that rises `rise` pixels (positive: the way it goes
// first) to its apex at step `apexStep` and comes back to `start` at twice
// that step, as a parabola in time.
inline Launch LaunchToApex(double start, double rise, Steps apexStep) {
  return {start, 2 * rise / apexStep, -2 * rise / (apexStep * apexStep)};
}

// The rows a body falling from rest has dropped after `step` of the `steps`
// steps in which it falls `rows` rows: uniform acceleration, the drop growing
// with the square of the time.
inline int FallenRows(int step, int steps, int rows) {
  return LaunchTo(0, rows, steps, 0).PixelAt(step);
}

// A body running along a track without friction: its speed follows energy,
// v² = 2 g (energyHeight - height), so it is fastest where the track is lowest.
// `height(s)` is the track's height (pixels, y up) at distance s along it;
// `energyHeight` the height at which the body would come to rest. Returns the
// distance along the track at each of the steps 0 to `steps`: 0 first,
// `length` last, the time scaled (that is, g chosen) so that the run takes
// exactly `steps` steps. The track must stay below energyHeight.
std::vector<double> DistancesAlongTrack(const std::function<double(double s)>& height,
                                        double length, double energyHeight, int steps);
