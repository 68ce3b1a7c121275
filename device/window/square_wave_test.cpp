#include "device/window/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace window {
namespace {

double MaxStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double step = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    step = std::max(step, double(std::fabs(s[i] - s[i - 1])));
  return step;
}

TEST(SquareWave, FrequencyIsWhatThePcTimerCanPlay) {
  EXPECT_EQ(SpeakerFrequencyHz(0), 0);
  EXPECT_NEAR(SpeakerFrequencyHz(440), 440, 0.5);
  EXPECT_NEAR(SpeakerFrequencyHz(100), 100, 0.01);
  // 1193182 / 2386 rather than exactly 500.
  EXPECT_NEAR(SpeakerFrequencyHz(500), 1193182.0 / 2386, 1e-9);
}

TEST(SquareWave, StartsAndStopsWithoutClicks) {
  SquareWave wave;
  std::vector<float> s(48000);
  RenderSquareWave(wave, 0, s.data(), 100);
  RenderSquareWave(wave, 500, s.data() + 100, 4800);
  RenderSquareWave(wave, 0, s.data() + 4900, 4800);
  EXPECT_EQ(s[0], 0.0f);
  // The first and last milliseconds of the tone rise and fall gently.
  EXPECT_LT(MaxStep(s, 99, 110), 0.05);
  EXPECT_LT(std::fabs(s[4900 + 200]), 0.01);  // faded out within a few ms
  // At full level it is a real square wave of about a third of full scale.
  double peak = 0;
  for (std::size_t i = 1000; i < 2000; ++i) peak = std::max(peak, std::fabs(double(s[i])));
  EXPECT_GT(peak, 0.25);
  EXPECT_LT(peak, 0.45);
}

TEST(SquareWave, PhaseRunsOnAcrossFrequencyChanges) {
  SquareWave wave;
  std::vector<float> s(2000);
  RenderSquareWave(wave, 500, s.data(), 1000);
  const double phaseBefore = wave.phase;
  RenderSquareWave(wave, 700, s.data() + 1000, 1);
  const double step = SpeakerFrequencyHz(700) / wave.sampleRateHz;
  EXPECT_NEAR(wave.phase, std::fmod(phaseBefore + step, 1.0), 1e-9);
  RenderSquareWave(wave, 700, s.data() + 1001, 999);
  // No sample-to-sample jump larger than an ordinary softened edge.
  EXPECT_LT(MaxStep(s, 900, 1100), 0.35);
}

TEST(SquareWave, NoDcOffset) {
  SquareWave wave;
  std::vector<float> s(48000);
  RenderSquareWave(wave, 440, s.data(), 48000);
  double sum = 0;
  for (std::size_t i = 24000; i < 48000; ++i) sum += s[i];
  EXPECT_LT(std::fabs(sum / 24000), 0.005);
}

}  // namespace
}  // namespace window
