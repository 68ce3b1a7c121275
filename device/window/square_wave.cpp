/*
 * Generates a tone block by block. SquareWave carries the phase, gain and filter memory from one
 * call to the next, so consecutive blocks join smoothly; each sample moves the gain, shapes the
 * wave and then passes the filter.
 */
#include "device/window/square_wave.h"

#include <algorithm>
#include <cmath>

namespace window {

double SpeakerFrequencyHz(unsigned requestedHz) {
  constexpr double kTimerHz = 1193182.0;
  if (requestedHz == 0) return 0;
  // For 500 Hz, 2386.36 rounds to 2386, giving about 500.08 Hz. The minimum of 1 avoids dividing
  // by zero on very high requests.
  const double divisor = std::max(1.0, std::round(kTimerHz / requestedHz));
  return kTimerHz / divisor;
}

void RenderSquareWave(SquareWave& wave, unsigned hz, float* out, int count) {
  const double target = hz > 0 ? 1.0 : 0.0;
  if (hz > 0) wave.frequencyHz = SpeakerFrequencyHz(hz);
  // At 3 ms and 48000 Hz the ramp takes 144 samples.
  const double gainStep = 1.0 / std::max(1.0, wave.rampMs * wave.sampleRateHz / 1000.0);
  const double phaseStep = wave.frequencyHz / wave.sampleRateHz;
  // A one-pole high-pass filter far below the audible range removes DC.
  constexpr double kDcPole = 0.995;
  for (int i = 0; i < count; ++i) {
    if (wave.gain < target)
      wave.gain = std::min(target, wave.gain + gainStep);
    else if (wave.gain > target)
      wave.gain = std::max(target, wave.gain - gainStep);
    double sample = 0;
    if (wave.gain > 0) {
      // Band-limit the edges a little: a short linear slope across each
      // transition instead of a vertical step.
      const double edge = std::min(0.5, phaseStep * 2);
      const double p = wave.phase;
      double level;
      if (p < edge)
        level = -1 + 2 * (p / edge);
      else if (p < 0.5)
        level = 1;
      else if (p < 0.5 + edge)
        level = 1 - 2 * ((p - 0.5) / edge);
      else
        level = -1;
      sample = level * wave.amplitude * wave.gain;
      wave.phase += phaseStep;
      wave.phase -= std::floor(wave.phase);
    }
    // Runs in silence too, letting the remaining level decay.
    const double filtered = sample - wave.dcIn + kDcPole * wave.dcOut;
    wave.dcIn = sample;
    wave.dcOut = filtered;
    out[i] = static_cast<float>(filtered);
  }
}

}  // namespace window
