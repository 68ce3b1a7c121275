#include "hosts/window/square_wave.h"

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

// A device that asks for a block every 10 ms exactly: each change lands on the
// sample of its moment, whatever the block it falls in.
TEST(Speaker, ChangesLandOnTheSamplesOfTheirMoments) {
  constexpr double kRate = 48000;
  constexpr int kBlock = 480;  // 10 ms
  constexpr std::int64_t kMs = 1'000'000;
  Speaker speaker(kRate, kBlock, 4 * kMs);
  const std::int64_t t0 = 1'000 * kMs;
  std::vector<float> out(kBlock * 60);
  // Changes at 3.25 ms, 27.5 ms and 27.6 ms after the first callback, made
  // between callbacks as a program would.
  struct Change {
    std::int64_t at;
    unsigned hz;
  };
  const Change changes[] = {{t0 + 3 * kMs + kMs / 4, 500},
                            {t0 + 27 * kMs + kMs / 2, 1000},
                            {t0 + 27 * kMs + 6 * kMs / 10, 2000}};
  std::size_t next = 0;
  std::vector<std::int64_t> expected;
  for (int block = 0; block < 60; ++block) {
    const std::int64_t now = t0 + block * 10 * kMs;
    while (next < 3 && changes[next].at <= now) {
      SetSpeakerTone(speaker, changes[next].hz, changes[next].at);
      expected.push_back(speaker.clock.SampleAt(changes[next].at));
      ++next;
    }
    RenderSpeaker(speaker, out.data() + block * kBlock, kBlock, now);
  }
  ASSERT_EQ(expected.size(), 3u);
  // Relative to the first change, the others are where the clock says.
  EXPECT_EQ(expected[1] - expected[0], static_cast<std::int64_t>(24.25 * 48));
  EXPECT_NEAR(static_cast<double>(expected[2] - expected[1]), 0.1 * 48, 1);
  EXPECT_EQ(speaker.clock.Moves(), 0);
  // Silence up to the first change's sample, sound from it on.
  for (std::int64_t i = 0; i < expected[0]; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_NE(out[expected[0] + 10], 0.0f);
  EXPECT_EQ(speaker.hz, 2000u);
}

// An off and on again a tenth of a millisecond later: the level dips by a few
// per cent at most, where a whole silent block was a hole of several milliseconds.
TEST(Speaker, OffAndOnWithinAMillisecondLeavesNoHole) {
  constexpr int kBlock = 480;
  constexpr std::int64_t kMs = 1'000'000;
  Speaker speaker(48000, kBlock, 4 * kMs);
  std::vector<float> out(kBlock * 40);
  const std::int64_t t0 = 5'000 * kMs;
  for (int block = 0; block < 40; ++block) {
    const std::int64_t now = t0 + block * 10 * kMs;
    if (block == 1) SetSpeakerTone(speaker, 440, now - kMs);
    if (block == 20) {
      SetSpeakerTone(speaker, 0, now - 5 * kMs);
      SetSpeakerTone(speaker, 440, now - 5 * kMs + kMs / 10);
    }
    RenderSpeaker(speaker, out.data() + block * kBlock, kBlock, now);
  }
  // The peak over each stretch of one period stays near the tone's level.
  const int period = 48000 / 440 + 1;
  double least = 1, most = 0;
  for (int start = kBlock * 5; start + period < kBlock * 38; start += period / 4) {
    double peak = 0;
    for (int i = start; i < start + period; ++i) peak = std::max(peak, double(std::fabs(out[i])));
    least = std::min(least, peak);
    most = std::max(most, peak);
  }
  EXPECT_GT(least, 0.8 * most);
}

// A device paused while the speaker rests and resumed by the next tone, some
// milliseconds after that tone was set (the video thread has to wake first):
// the speaker rests only once its output has settled, the resumed stream goes
// on at the sample after the last one played, the waking tone starts on its
// own sample or, resumed late, on the resumed block's first, and the tone after
// it lands exactly as far on as it was set, whatever the delay of the resume.
TEST(Speaker, ResumedByATonePlaysItFromTheFirstSampleWithItsSpacingKept) {
  constexpr int kBlock = 480;
  constexpr std::int64_t kMs = 1'000'000;
  for (const std::int64_t resumeDelayNs : {1 * kMs, 9 * kMs, 23 * kMs, 60 * kMs}) {
    Speaker speaker(48000, kBlock, 4 * kMs);
    std::vector<float> out(kBlock * 100);
    const std::int64_t t0 = 5'000 * kMs;
    int block = 0;
    auto render = [&](std::int64_t now) {
      RenderSpeaker(speaker, out.data() + block * kBlock, kBlock, now);
      ++block;
    };
    // A short tone, then silence until the speaker rests.
    SetSpeakerTone(speaker, 440, t0 - 2 * kMs);
    render(t0);
    SetSpeakerTone(speaker, 0, t0 + 5 * kMs);
    int rested = -1;
    for (int k = 1; k < 30 && rested < 0; ++k) {
      EXPECT_FALSE(speaker.resting) << "at rest while still sounding, block " << k;
      render(t0 + k * 10 * kMs);
      if (speaker.resting) rested = block;
    }
    ASSERT_GT(rested, 0) << "never came to rest";
    EXPECT_LT(std::fabs(out[rested * kBlock - 1]), 1.0 / 65536)
        << "paused mid-way through the tail";
    // Paused: no callbacks for two seconds. Then a tone, and later another.
    const std::int64_t toneAt = t0 + 2'000 * kMs;
    SetSpeakerTone(speaker, 500, toneAt);
    ResumeSpeaker(speaker);
    const std::int64_t resumedAt = block * kBlock;
    render(toneAt + resumeDelayNs);
    SetSpeakerTone(speaker, 1000, toneAt + 100 * kMs);
    for (int k = 1; k < 40; ++k) render(toneAt + resumeDelayNs + k * 10 * kMs);
    EXPECT_EQ(speaker.nextSample, static_cast<std::int64_t>(block) * kBlock);
    // The waking tone on the sample of its moment, and never before the
    // resumed block: a late resume starts it on that block's first sample.
    const std::int64_t onset = speaker.clock.SampleAt(toneAt);
    EXPECT_GE(onset, resumedAt);
    if (resumeDelayNs > 14 * kMs) {
      EXPECT_EQ(onset, resumedAt) << resumeDelayNs / kMs << " ms";
    }
    EXPECT_LT(std::fabs(out[onset - 1]), 1.0 / 65536) << "sound before the tone";
    EXPECT_NE(out[onset], 0.0f) << resumeDelayNs / kMs << " ms: the tone starts late";
    EXPECT_EQ(speaker.clock.SampleAt(toneAt + 100 * kMs) - onset, 4800)
        << resumeDelayNs / kMs << " ms";
    EXPECT_EQ(speaker.hz, 1000u);
    EXPECT_EQ(speaker.clock.Moves(), 0);
  }
}

// A device that stops asking for blocks in the middle of a tone (a sound
// server late by seconds) is closed before it has played the tone's end: the
// speaker falls silent, the tone and its end are dropped, a tone set after
// the silence stays queued, and the next device plays that tone from its first
// block with nothing of the old one in it.
TEST(Speaker, SilencedAfterAStalledDeviceKeepsOnlyTheChangesAfterTheSilence) {
  constexpr int kBlock = 480;
  constexpr std::int64_t kMs = 1'000'000;
  for (const bool toneWaits : {false, true}) {
    Speaker speaker(48000, kBlock, 4 * kMs);
    std::vector<float> out(kBlock * 40);
    const std::int64_t t0 = 5'000 * kMs;
    SetSpeakerTone(speaker, 440, t0 - 2 * kMs);
    RenderSpeaker(speaker, out.data(), kBlock, t0);
    RenderSpeaker(speaker, out.data() + kBlock, kBlock, t0 + 10 * kMs);
    ASSERT_EQ(speaker.hz, 440u);
    // No block asked for after these; the program ends the tone.
    const std::int64_t silentAt = t0 + 200 * kMs;
    SetSpeakerTone(speaker, 0, silentAt);
    if (toneWaits) SetSpeakerTone(speaker, 750, silentAt + 600 * kMs);
    EXPECT_FALSE(speaker.resting);
    SilenceSpeaker(speaker, silentAt);
    EXPECT_EQ(speaker.hz, 0u);
    EXPECT_EQ(speaker.resting.load(), !toneWaits);
    EXPECT_EQ(speaker.queue.Empty(), !toneWaits);
    if (!toneWaits) {
      EXPECT_TRUE(SpeakerAtRest(speaker));
      continue;
    }
    // The next device: its first block starts the waiting tone at once.
    ResumeSpeaker(speaker);
    const std::int64_t first = speaker.nextSample;
    RenderSpeaker(speaker, out.data() + 2 * kBlock, kBlock, silentAt + 620 * kMs);
    EXPECT_EQ(speaker.hz, 750u);
    EXPECT_EQ(speaker.clock.SampleAt(silentAt + 600 * kMs), first);
    // The 750 Hz wave from the ramp's start: its first samples rise from zero
    // (no 440 Hz at full gain left over).
    EXPECT_LT(std::fabs(out[2 * kBlock]), 0.3 * 0.01);
    double peak = 0;
    for (int i = 2 * kBlock; i < 3 * kBlock; ++i) peak = std::max(peak, double(std::fabs(out[i])));
    EXPECT_GT(peak, 0.2);
  }
}

TEST(SampleClock, MovesOnlyWhenTheDeviceDriftsOutOfItsSlack) {
  constexpr std::int64_t kMs = 1'000'000;
  constexpr int kBlock = 480;
  // A device on time: no moves, and the block's end passes the margin before its callback.
  SampleClock steady(48000, kBlock, 4 * kMs);
  for (int k = 0; k < 1000; ++k) steady.OnBlock(k * 10 * kMs, std::int64_t{k} * kBlock);
  EXPECT_EQ(steady.Moves(), 0);
  EXPECT_NEAR(static_cast<double>(steady.SampleAt(999 * 10 * kMs - 4 * kMs)), 1000.0 * kBlock, 1);
  // Callbacks 1 % fast: a change would miss its sample, so the origin moves
  // back, each time by little.
  SampleClock fast(48000, kBlock, 4 * kMs);
  for (int k = 0; k < 1000; ++k) fast.OnBlock(k * 99 * kMs / 10, std::int64_t{k} * kBlock);
  EXPECT_GT(fast.Moves(), 0);
  EXPECT_LE(fast.Moves(), 30);
  // Callbacks 1 % slow: the latency grows until a window of blocks shows it.
  SampleClock slow(48000, kBlock, 4 * kMs);
  for (int k = 0; k < 2000; ++k) slow.OnBlock(k * 101 * kMs / 10, std::int64_t{k} * kBlock);
  EXPECT_GT(slow.Moves(), 0);
  const std::int64_t now = 1999 * 101 * kMs / 10;
  // The block rendered now ended at most the margin, the spare slack and one
  // window's drift before now (without the moves, 200 ms).
  const double leadMs = (static_cast<double>(slow.SampleAt(now)) - 2000.0 * kBlock) / 48.0;
  EXPECT_GE(leadMs, 0);
  EXPECT_LT(leadMs, 4 + SampleClock::kSpareNs / 1e6 + SampleClock::kWindowBlocks * 0.1 + 1);
}

}  // namespace
}  // namespace window
