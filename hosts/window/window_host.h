// The desktop host: an SDL2 window (the 640 x 480 picture at whole-number
// scales where they fit, never cropped, 4:3 kept), the keyboard, and the
// speaker through the audio device.
//
// The program runs on its own thread and never waits for the screen: at each
// call into the host it hands over the frame it finished (a copy), and a video
// thread that owns everything SDL does with the window (events, drawing,
// presenting, the audio device) shows the newest frame, at most once per
// display refresh and never twice unchanged.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/host/host.h"
#include "hosts/window/event_wait.h"
#include "hosts/window/renderer_choice.h"
#include "hosts/window/square_wave.h"

namespace window {

// Whether a video driver shows a window to a user; drivers that draw nowhere
// count only when `requested` (SDL_VIDEODRIVER) names them.
bool ShowsOnADisplay(const char* driver, const char* requested);

// The screen as the window shows it: 0xAARRGGBB pixels (alpha opaque), the same
// colours as device::RenderRgb, straight from colour index to pixel; a text
// screen's cursor drawn when it is shown and `cursorOn` (the blink's phase).
// Returns the height rendered.
int RenderArgb(const device::Screen& screen, bool cursorOn,
               std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>& out);

// The text screen as indices of the standard colours (640 x 400), the cursor's
// underline drawn when `cursorOn`.
void RenderTextIndices(
    const device::Screen& screen, bool cursorOn,
    std::array<std::uint8_t, device::kScreenWidthPx * device::kScreenHeightPx>& out);

struct WindowOptions {
  RendererOption renderer = RendererOption::Automatic;
  bool fullscreen = false;  // full screen before the program's clock starts
};

// How the desktop knows the window.
struct WindowLook {
  // The window's class (X11's WM_CLASS, Wayland's app id): the desktop entry's
  // name, so that a dock ties the window to its launcher. Empty: SDL's own.
  std::string windowClass;
  // The window's icon, iconSize x iconSize pixels of 32-bit ARGB; none when null.
  const std::uint32_t* iconArgb = nullptr;
  int iconSize = 0;
};

// What the video thread has done, for tests and the benchmark.
struct PresentStats {
  std::uint64_t frames = 0;        // frames the program handed over
  std::uint64_t presents = 0;      // frames put on the screen
  std::uint64_t repeats = 0;       // presents of a frame already shown, with no window event asking
  std::uint64_t presentNs = 0;     // wall time of the presents, drawing included
  std::uint64_t sendNs = 0;        // of that, the time SDL took to hand the frame to the display
  std::uint64_t presentCpuNs = 0;  // the video thread's CPU time in them
  std::uint64_t shownVersion = 0;  // the screen version on the screen now
  int windowWidth = 0, windowHeight = 0;  // the window's pixels at the last present
  int refreshHz = 0;
};

class WindowHost final : public device::Host {
 public:
  WindowHost();
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window (and, once the first frame is shown, the audio device if
  // there is one). On failure returns false with the reason in `error`.
  bool Open(std::string& error, const WindowOptions& options = {}, const WindowLook& look = {});

  std::uint64_t NowMs() override;
  void PumpEvents() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  void SleepUntilOrKey(std::uint64_t deadlineMs) override;
  void WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) override;
  void SetTone(unsigned hz) override;
  // Full screen on the desktop's resolution, or back to the same window (F11
  // and Alt+Enter do the same).
  void ToggleFullscreen();
  // Ends the program as closing the window does, from any thread (a signal to
  // end): silence at once, and the program's next wait or delay returns.
  void RequestEnd();

  // Keeps the error the program ends with, for ErrorText.
  void Report(const device::DeviceEvent& event) override;
  // The error's message and its further line (the file it names), UTF-8, as
  // standard error shows them; empty until the program reports an error.
  const std::string& ErrorText() const { return errorText_; }

  PresentStats Stats() const;
  // The renderer in use, as logged at start-up.
  std::string RendererDescription() const;
  // Whether the speaker plays (false until the audio device has been tried).
  bool HasAudio() const { return audio_.load() == AudioState::Open; }
  // Whether the audio device is paused: it is while the speaker is silent.
  bool AudioPaused() const { return audioPaused_.load(); }
  // Whether the audio device has been tried (opened or not).
  bool AudioTried() const { return audio_.load() != AudioState::Untried; }

 private:
  struct Video;
  enum class AudioState { Untried, Open, None };

  void Publish();
  void TakeKeys();
  void Wake();
  void PostWake();
  void VideoMain(WindowOptions options, WindowLook look);
  void PauseAudioWhileSilent(Video& v);
  std::uint32_t OpenAudioDevice();
  template <typename Toggle>
  void EnterFullscreenBeforeTheClock(Video& v, Toggle& toggleFullscreen);

  // The clock's zero; set again once the window is open, while the video thread runs.
  std::atomic<std::int64_t> startNs_{0};
  std::unique_ptr<Video> video_;
  std::thread thread_;
  std::thread waker_;

  // Shared between the program's thread and the video thread.
  std::string errorText_;  // the program's thread only
  mutable std::mutex mutex_;
  std::condition_variable programWake_;
  std::unique_ptr<device::Screen> pending_;  // the newest finished frame
  bool pendingFresh_ = false;
  std::vector<device::HostKey> keys_;
  bool opened_ = false, openDone_ = false;
  std::string openError_;
  std::string rendererDescription_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> wakePosted_{false};
  std::atomic<bool> wakeWanted_{false};
  std::atomic<bool> wakerStop_{false};
  // Held while posting a wake-up into SDL's queue; set once the video thread
  // starts closing the window, after which nothing is posted.
  std::mutex postMutex_;
  bool closing_ = false;
  std::atomic<int> fullscreenRequests_{0};
  std::atomic<AudioState> audio_{AudioState::Untried};
  std::atomic<bool> audioPaused_{false};
  // When the program last silenced the speaker (steady clock, ns), 0 while a
  // tone sounds.
  std::atomic<std::int64_t> silentSinceNs_{0};
  std::uint32_t wakeEvent_ = 0;  // 0 when the wait is the host's own
  EventWait wait_;

  // The program's thread only.
  std::uint64_t publishedVersion_ = ~0ull;
  bool quitPassedOn_ = false;
  unsigned toneHz_ = 0;  // the tone last set

  Speaker speaker_;
};

}  // namespace window
