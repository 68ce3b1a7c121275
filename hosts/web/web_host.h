// The browser host: the screen drawn into the page's canvas, keys from the
// page's keyboard events and its key bar, the speaker as a square wave through
// Web Audio. The program's blocking waits yield to the browser (Asyncify), so
// it runs unchanged; while it sleeps, the page puts its newest frame on the
// canvas from requestAnimationFrame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "device/host/host.h"
#include "hosts/web/frame.h"
#include "hosts/web/pacing.h"

namespace web {

class WebHost final : public device::Host {
 public:
  WebHost();
  ~WebHost() override;

  std::uint64_t NowMs() override;
  void PumpEvents() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  void SleepUntilOrKey(std::uint64_t deadlineMs) override;
  void WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) override;
  void SetTone(unsigned hz) override;
  void Report(const device::DeviceEvent& event) override;

  // Puts the screen on the canvas when it (or the cursor's blink) changed
  // since the frame shown last; true when it did.
  bool PresentIfChanged();
  // Puts the whole screen on the canvas again (after a change of palette).
  void ShowAgain();

 private:
  // Hands the page's queued keys to the keyboard; true when one arrived.
  bool TakePageKeys();
  // Asks the page for an animation frame when there is a new screen to show.
  void RequestFrameIfChanged();
  // A paused picture's wait for the key that resumes it.
  void WaitWhilePaused(const device::KeyOffer& offer);

  double startMs_ = 0;
  std::uint64_t blinkStartMs_ = 0;
  std::uint64_t presentedVersion_ = 0;
  bool presentedCursor_ = false;
  std::array<RgbaFrame, 2> frames_{};
  int shownFrame_ = 0;    // the frame on the canvas
  int shownHeight_ = -1;  // its height; -1 before the first frame was shown
  std::string choices_;   // the choices of the wait reported last (ChoiceOfferJson)
  Pacing pacing_;         // the delays' schedule since the last wait
  unsigned delayMs_ = 0;  // the length of the delay reported last
};

// Whether the page's setting asks for the predictions before the pictures.
bool PagePredictions();

// Tells the page the program has ended with `code`.
void ReportProgramEnd(int code);

}  // namespace web
