// The browser host: the screen drawn into the page's canvas, keys from the
// page's keyboard events, the speaker as a square wave through Web Audio. The
// program's blocking waits yield to the browser (Asyncify), so it runs unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "device/host/host.h"

namespace web {

class WebHost final : public device::Host {
 public:
  WebHost();

  std::uint64_t NowMs() override;
  void PumpEvents() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  void WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) override;
  void SetTone(unsigned hz) override;

  // Shows the screen as the program left it.
  void PresentLastFrame() { PresentIfDue(true); }

 private:
  // Hands the page's queued keys to the keyboard; true when one arrived.
  bool TakePageKeys();
  // Presents when the screen (or the cursor's blink) changed and a frame is due.
  void PresentIfDue(bool force = false);

  double startMs_ = 0;
  std::uint64_t lastPresentMs_ = 0;
  std::uint64_t presentedVersion_ = ~0ull;
  bool presentedCursor_ = false;
  bool keyArrived_ = false;
  std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx> rgb_{};
  std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx> rgba_{};
};

// Tells the page the program has ended with `code`.
void ReportProgramEnd(int code);

}  // namespace web
