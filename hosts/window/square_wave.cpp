#include "hosts/window/square_wave.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace window {

double SpeakerFrequencyHz(unsigned requestedHz) {
  constexpr double kTimerHz = 1193182.0;
  if (requestedHz == 0) return 0;
  const double divisor = std::max(1.0, std::round(kTimerHz / requestedHz));
  return kTimerHz / divisor;
}

void RenderSquareWave(SquareWave& wave, unsigned hz, float* out, int count) {
  const double target = hz > 0 ? 1.0 : 0.0;
  if (hz > 0) wave.frequencyHz = SpeakerFrequencyHz(hz);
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
    const double filtered = sample - wave.dcIn + kDcPole * wave.dcOut;
    wave.dcIn = sample;
    wave.dcOut = filtered;
    out[i] = static_cast<float>(filtered);
  }
}

bool ToneQueue::Push(const ToneChange& change) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) >= kCapacity) return false;
  ring_[tail % kCapacity] = change;
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

const ToneChange* ToneQueue::Front() const {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return nullptr;
  return &ring_[head % kCapacity];
}

bool ToneQueue::Empty() const {
  return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

void ToneQueue::Pop() {
  head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

SampleClock::SampleClock(double rateHz, int blockFrames, std::int64_t marginNs)
    : rateHz_(rateHz), blockFrames_(blockFrames), marginNs_(marginNs) {}

void SampleClock::Anchor(std::int64_t nowNs, std::int64_t blockEnd) {
  // The block's end falls `marginNs` before the callback that renders it.
  originNs_ = static_cast<double>(nowNs - marginNs_) - blockEnd * 1e9 / rateHz_;
}

void SampleClock::OnBlock(std::int64_t nowNs, std::int64_t firstSample) {
  const std::int64_t blockEnd = firstSample + blockFrames_;
  if (!started_) {
    started_ = true;
    Anchor(nowNs, blockEnd);
    leastLeadNs_ = marginNs_;
    blocksWatched_ = 0;
    return;
  }
  // How long before this callback the block's last moment passed.
  const auto lead = static_cast<std::int64_t>(nowNs - (originNs_ + blockEnd * 1e9 / rateHz_));
  if (lead < 0 || lead > 1'000'000'000) {
    // Called earlier than the schedule (or after a stall): changes made from
    // now until the block's end would miss their samples.
    Anchor(nowNs, blockEnd);
    ++moves_;
    leastLeadNs_ = marginNs_;
    blocksWatched_ = 0;
    return;
  }
  if (blocksWatched_ == 0 || lead < leastLeadNs_) leastLeadNs_ = lead;
  if (++blocksWatched_ >= kWindowBlocks) {
    // Called later than needed all along: the device runs slow; take back the
    // latency it built up.
    if (leastLeadNs_ > marginNs_ + kSpareNs) {
      originNs_ += static_cast<double>(leastLeadNs_ - marginNs_);
      ++moves_;
    }
    blocksWatched_ = 0;
  }
}

std::int64_t SampleClock::SampleAt(std::int64_t timeNs) const {
  return static_cast<std::int64_t>(std::floor((timeNs - originNs_) * rateHz_ / 1e9));
}

void SampleClock::NotBefore(std::int64_t timeNs, std::int64_t sample, std::int64_t mostNs) {
  const double origin = static_cast<double>(timeNs) - static_cast<double>(sample) * 1e9 / rateHz_;
  if (origin < originNs_ && originNs_ - origin <= static_cast<double>(mostNs)) originNs_ = origin;
}

void SetSpeakerTone(Speaker& speaker, unsigned hz, std::int64_t atNs) {
  speaker.latestHz.store(hz, std::memory_order_relaxed);
  if (!speaker.queue.Push({atNs, hz})) speaker.lost.store(true, std::memory_order_release);
}

void RenderSpeaker(Speaker& speaker, float* out, int count, std::int64_t nowNs) {
  const bool resumed = !speaker.clock.Started() && speaker.nextSample > 0;
  speaker.clock.OnBlock(nowNs, speaker.nextSample);
  const std::int64_t first = speaker.nextSample;
  // The tone that woke a paused device came a little before its first block:
  // it starts on that block's first sample, and what follows keeps its spacing.
  constexpr std::int64_t kMostResumeNs = 100'000'000;
  if (const ToneChange* change = speaker.queue.Front(); resumed && change)
    speaker.clock.NotBefore(change->atNs, first, kMostResumeNs);
  const std::int64_t end = first + count;
  std::int64_t at = first;
  if (speaker.muted.load(std::memory_order_relaxed)) {
    while (speaker.queue.Front()) speaker.queue.Pop();
    speaker.hz = 0;
  }
  while (const ToneChange* change = speaker.queue.Front()) {
    const std::int64_t sample = std::max(at, speaker.clock.SampleAt(change->atNs));
    if (sample >= end) break;
    RenderSquareWave(speaker.wave, speaker.hz, out + (at - first), static_cast<int>(sample - at));
    speaker.hz = change->hz;
    at = sample;
    speaker.queue.Pop();
  }
  if (speaker.lost.exchange(false, std::memory_order_acquire) && !speaker.queue.Front())
    speaker.hz = speaker.latestHz.load(std::memory_order_relaxed);
  if (speaker.muted.load(std::memory_order_relaxed)) speaker.hz = 0;
  RenderSquareWave(speaker.wave, speaker.hz, out + (at - first), static_cast<int>(end - at));
  speaker.nextSample = end;
  speaker.resting.store(SpeakerAtRest(speaker), std::memory_order_release);
}

bool SpeakerAtRest(const Speaker& speaker) {
  // The DC blocker's tail falls below a 16-bit step some 40 ms after a tone.
  constexpr double kSettled = 1.0 / 65536;
  return speaker.hz == 0 && speaker.wave.gain == 0 && std::fabs(speaker.wave.dcOut) < kSettled &&
         speaker.queue.Empty() && !speaker.lost.load(std::memory_order_acquire);
}

void ResumeSpeaker(Speaker& speaker) {
  speaker.clock.Restart();
  speaker.wave.dcIn = 0;
  speaker.wave.dcOut = 0;
  speaker.resting.store(false, std::memory_order_release);
}

void SilenceSpeaker(Speaker& speaker, std::int64_t upToNs) {
  while (const ToneChange* change = speaker.queue.Front()) {
    if (change->atNs > upToNs) break;
    speaker.queue.Pop();
  }
  if (speaker.latestHz.load(std::memory_order_relaxed) == 0)
    speaker.lost.store(false, std::memory_order_release);
  speaker.hz = 0;
  speaker.wave.gain = 0;
  speaker.wave.dcIn = 0;
  speaker.wave.dcOut = 0;
  speaker.resting.store(SpeakerAtRest(speaker), std::memory_order_release);
}

}  // namespace window
