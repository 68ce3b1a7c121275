// The desktop host: an SDL2 window (640 x 480 at any integer scale, the 4:3
// picture kept), the keyboard, and the speaker through the audio device.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "device/host/host.h"
#include "device/window/square_wave.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace window {

// Whether a video driver shows a window to a user; drivers that draw nowhere
// count only when `requested` (SDL_VIDEODRIVER) names them.
bool ShowsOnADisplay(const char* driver, const char* requested);

// The screen as the window shows it: 0xAARRGGBB pixels (alpha opaque), the same
// colours as device::RenderRgb, whose result it uses as scratch in text mode.
// Graphics go straight from palette index to pixel. Returns the height rendered.
int RenderArgb(const device::Screen& screen,
               std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>& scratch,
               std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>& out);

class WindowHost final : public device::Host {
 public:
  WindowHost() = default;
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window (and, if it can, the audio device). On failure returns
  // false with the reason in `error`.
  bool Open(std::string& error);

  std::uint64_t NowMs() override;
  void PumpEvents() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  void WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) override;
  void SetTone(unsigned hz) override;
  // Full screen on the desktop's resolution, or back to the window (F11 and
  // Alt+Enter do the same).
  void ToggleFullscreen();

 private:
  void HandleEvent(const SDL_Event& event);
  // Presents when the screen (or the cursor's blink) changed and a frame is due.
  void PresentIfDue(bool force = false);
  static void AudioCallback(void* self, std::uint8_t* stream, int bytes);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t audio_ = 0;
  std::uint64_t startTicks_ = 0;
  std::uint64_t lastPresentMs_ = 0;
  std::uint64_t presentedVersion_ = ~0ull;
  bool presentedCursor_ = false;
  bool quit_ = false;
  bool keyArrived_ = false;
  bool swallowKeypadText_ = false;
  std::int32_t lastScancode_ = 0;
  std::atomic<unsigned> toneHz_{0};
  SquareWave wave_;
  std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx> rgb_{};
  std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx> argb_{};
};

}  // namespace window
