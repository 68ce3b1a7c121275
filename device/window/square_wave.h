// The PC speaker as a sound source: a square wave whose frequency can change at
// any moment. The phase runs on across frequency changes, starts and stops are
// softened over a few milliseconds, and a DC blocker keeps the level centred.
#pragma once

#include <cstdint>

namespace window {

// The PC timer divides 1193182 Hz by a whole number; the frequency it really plays.
double SpeakerFrequencyHz(unsigned requestedHz);

struct SquareWave {
  double sampleRateHz = 48000;
  double amplitude = 0.3;  // about a third of full scale
  double rampMs = 3;       // softening of each start and stop
  // Synthesis state.
  double phase = 0;            // 0..1 within the current cycle
  double gain = 0;             // 0 silent .. 1 full, moved towards the target
  double frequencyHz = 0;      // the frequency last set (kept while fading out)
  double dcIn = 0, dcOut = 0;  // DC blocker memory
};

// Renders `count` mono samples for a tone of `hz` (0 = silence).
void RenderSquareWave(SquareWave& wave, unsigned hz, float* out, int count);

}  // namespace window
