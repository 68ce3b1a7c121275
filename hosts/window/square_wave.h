// The PC speaker as a sound source: a square wave whose frequency can change at
// any moment. The phase runs on across frequency changes, starts and stops are
// softened over a few milliseconds, and a DC blocker keeps the level centred.
// Each change is placed on the sample that matches its moment on the program's
// clock, so changes a fraction of a millisecond apart sound as they were meant.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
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

// A tone change at a moment of the program's clock (steady clock, ns).
struct ToneChange {
  std::int64_t atNs = 0;
  unsigned hz = 0;
};

// Tone changes from the program's thread to the audio callback, in order, with
// no lock: one thread pushes, one thread takes.
class ToneQueue {
 public:
  // False when full (the change is lost).
  bool Push(const ToneChange& change);
  // The oldest change, or null.
  const ToneChange* Front() const;
  void Pop();
  // Whether nothing waits to be taken; safe to ask from a third thread.
  bool Empty() const;

 private:
  static constexpr std::size_t kCapacity = 4096;
  std::array<ToneChange, kCapacity> ring_{};
  std::atomic<std::size_t> head_{0};  // next to take
  std::atomic<std::size_t> tail_{0};  // next to fill
};

// Which sample of the audio stream a moment of the program's clock falls on.
// Sample n plays at origin + n / rate; the origin is set at the first block so
// that everything the program did before a block is rendered starts in it or
// later, `marginNs` of slack included, and moved only when the device's
// callbacks drift out of that: earlier than the schedule (a change would come
// too late for its sample) or, over a whole window of blocks, far later than
// needed (the latency would grow). Between such moves every change lands on
// exactly the sample of its moment.
class SampleClock {
 public:
  SampleClock(double rateHz, int blockFrames, std::int64_t marginNs);
  // At the start of each block: the time the callback runs and the block's first sample.
  void OnBlock(std::int64_t nowNs, std::int64_t firstSample);
  std::int64_t SampleAt(std::int64_t timeNs) const;
  // The device stopped asking for blocks (paused) and is about to ask again:
  // the next block sets the origin afresh, as the first one did.
  void Restart() { started_ = false; }
  bool Started() const { return started_; }
  // Moves the origin earlier so that `timeNs` falls on `sample` if it falls
  // before it, by at most `mostNs`: everything after plays that much later.
  void NotBefore(std::int64_t timeNs, std::int64_t sample, std::int64_t mostNs);
  // How often the origin was moved after the first block.
  int Moves() const { return moves_; }

  // A window of blocks over which the least slack is watched, and the slack
  // beyond the margin that it may keep before the origin moves back.
  static constexpr int kWindowBlocks = 256;
  static constexpr std::int64_t kSpareNs = 25'000'000;

 private:
  void Anchor(std::int64_t nowNs, std::int64_t blockEnd);
  double rateHz_;
  int blockFrames_;
  std::int64_t marginNs_;
  bool started_ = false;
  double originNs_ = 0;
  std::int64_t leastLeadNs_ = 0;
  int blocksWatched_ = 0;
  int moves_ = 0;
};

// The speaker as the audio callback plays it: the wave, its clock and the
// changes still to come.
struct Speaker {
  Speaker(double rateHz, int blockFrames, std::int64_t marginNs)
      : clock(rateHz, blockFrames, marginNs) {
    wave.sampleRateHz = rateHz;
  }
  SquareWave wave;
  SampleClock clock;
  ToneQueue queue;
  unsigned hz = 0;                // the tone sounding now (callback's side)
  std::int64_t nextSample = 0;    // the first sample of the next block
  std::atomic<bool> lost{false};  // a change did not fit the queue: play `latestHz`
  std::atomic<unsigned> latestHz{0};
  std::atomic<bool> muted{false};  // the window was closed: silence at once
  // Set by the callback after a block when the speaker is at rest (see
  // SpeakerAtRest), cleared when it sounds again.
  std::atomic<bool> resting{false};
};

// Program's side: the tone becomes `hz` at `atNs`.
void SetSpeakerTone(Speaker& speaker, unsigned hz, std::int64_t atNs);
// Audio callback's side: the next `count` samples, the callback running at `nowNs`.
void RenderSpeaker(Speaker& speaker, float* out, int count, std::int64_t nowNs);
// Callback's side: no tone, none to come, and the output settled at zero, so
// that the device may stop asking for blocks without a click.
bool SpeakerAtRest(const Speaker& speaker);
// Before the device asks for blocks again after a pause (the callback not
// running): the next block places the changes made meanwhile on their samples
// from a fresh origin, and the stream goes on without a gap in its numbering.
void ResumeSpeaker(Speaker& speaker);
// With the callback held off for good (a device that stopped asking for blocks
// is being closed): the speaker falls silent, and the changes made up to
// `upToNs` that the device never played are dropped, since played now they
// would sound late; later ones stay queued for the next device.
void SilenceSpeaker(Speaker& speaker, std::int64_t upToNs);

}  // namespace window
