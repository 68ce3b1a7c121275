#include "device/window/window_host.h"

#include <SDL.h>

#include <algorithm>

#include "device/window/key_map.h"

namespace window {

namespace {

constexpr std::uint64_t kFrameMs = 16;  // present at least this often while waiting
// The longest single sleep in a Delay: the system lets a sleep run late by a
// thousandth of its length, so a long Delay sleeps in slices to stay on time.
constexpr std::uint64_t kSleepSliceMs = 100;
constexpr std::uint64_t kBlinkHalfMs = 267;  // the text cursor's blink, on and off
constexpr int kAudioRateHz = 48000;
constexpr int kAudioFrames = 512;

}  // namespace

bool ShowsOnADisplay(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  const std::string name = driver;
  // SDL falls back to drivers that draw nowhere when no display is reachable;
  // they count only when asked for by name.
  const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
  return !invisible || (requested != nullptr && name == requested);
}

int RenderArgb(const device::Screen& screen,
               std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>& scratch,
               std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>& out) {
  auto argb = [](device::Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  };
  if (screen.mode == device::DisplayMode::Graphics) {
    std::array<std::uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i)
      colours[i] = argb(device::kStandardColours[screen.palette[i] & 15]);
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    return device::kScreenHeightPx;
  }
  const int height = device::RenderRgb(screen, scratch);
  const std::size_t count = static_cast<std::size_t>(height) * device::kScreenWidthPx;
  for (std::size_t i = 0; i < count; ++i) out[i] = argb(scratch[i]);
  return height;
}

WindowHost::~WindowHost() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowHost::Open(std::string& error) {
  constexpr const char* kNoDisplay =
      "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = kNoDisplay;
    return false;
  }
  // Without a Wayland display, go straight to X11: no fallback drivers, and no
  // messages from a Wayland library probing for a compositor that is not there.
  if (!SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = SDL_getenv("DISPLAY");
    error = std::string("cannot open a window") +
            (display ? std::string(" on display ") + display : "") + ": " + SDL_GetError();
    return false;
  }
  if (!ShowsOnADisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    const char* display = SDL_getenv("DISPLAY");
    error = std::string("cannot open a window: no display could be reached (DISPLAY=") +
            (display ? display : "") + ")";
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  window_ = SDL_CreateWindow("Kinetra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             device::kScreenWidthPx, device::kScreenHeightPx,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // No vsync: drawing never waits for the display.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RenderSetLogicalSize(renderer_, device::kScreenWidthPx, device::kScreenHeightPx);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               device::kScreenWidthPx, device::kScreenHeightPx);
  if (!texture_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  startTicks_ = SDL_GetTicks64();
  // The window shows its first frame before the audio device is looked for.
  PresentIfDue(true);

  // Sound is optional: without an audio device the program runs silent.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kAudioRateHz;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kAudioFrames;
    want.callback = &WindowHost::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ != 0) {
      wave_.sampleRateHz = have.freq;
      SDL_PauseAudioDevice(audio_, 0);
    }
  }
  if (audio_ == 0) SDL_Log("kinetra: no audio device (%s); running silent", SDL_GetError());
  return true;
}

void WindowHost::AudioCallback(void* self, std::uint8_t* stream, int bytes) {
  auto* host = static_cast<WindowHost*>(self);
  RenderSquareWave(host->wave_, host->toneHz_.load(std::memory_order_relaxed),
                   reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

std::uint64_t WindowHost::NowMs() { return SDL_GetTicks64() - startTicks_; }

void WindowHost::SetTone(unsigned hz) { toneHz_.store(hz, std::memory_order_relaxed); }

void WindowHost::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  PresentIfDue(true);
}

void WindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (!quit_) {
        quit_ = true;
        toneHz_ = 0;
        device::RequestQuit();
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      lastScancode_ = sym.scancode;
      KeyPress press;
      press.keycode = sym.sym;
      press.scancode = sym.scancode;
      press.shift = (sym.mod & KMOD_SHIFT) != 0;
      press.ctrl = (sym.mod & KMOD_CTRL) != 0;
      press.alt = (sym.mod & KMOD_ALT) != 0;
      const KeyAction action = MapKeyDown(press);
      if (action.kind == KeyAction::Kind::ToggleFullscreen) {
        if (!event.key.repeat) ToggleFullscreen();
      } else if (action.kind == KeyAction::Kind::Key) {
        // A keypad digit also arrives as text when the system's Num Lock is on.
        swallowKeypadText_ = action.key.keypad;
        device::PushKey(action.key);
        keyArrived_ = true;
      }
      break;
    }
    case SDL_TEXTINPUT: {
      if (swallowKeypadText_) {
        swallowKeypadText_ = false;
        break;
      }
      if (std::optional<device::HostKey> key = MapTextInput(event.text.text, lastScancode_)) {
        device::PushKey(*key);
        keyArrived_ = true;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        PresentIfDue(true);
      break;
    default:
      break;
  }
}

void WindowHost::PresentIfDue(bool force) {
  const std::uint64_t now = NowMs();
  const device::Screen& screen = device::TheScreen();
  const bool cursorOn = screen.cursorShown && (now / kBlinkHalfMs) % 2 == 0;
  const bool changed = screen.version != presentedVersion_ || cursorOn != presentedCursor_;
  if (!force && (!changed || now - lastPresentMs_ < kFrameMs)) return;
  lastPresentMs_ = now;
  presentedVersion_ = screen.version;
  presentedCursor_ = cursorOn;

  int height;
  if (cursorOn == screen.cursorShown) {
    height = RenderArgb(screen, rgb_, argb_);
  } else {
    device::Screen blinked = screen;  // rare: only while a line is typed
    blinked.cursorShown = cursorOn;
    height = RenderArgb(blinked, rgb_, argb_);
  }
  SDL_Rect source{0, 0, device::kScreenWidthPx, height};
  SDL_UpdateTexture(texture_, &source, argb_.data(), device::kScreenWidthPx * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The 400 lines of the text screen fill the same 4:3 frame, as on a VGA monitor.
  SDL_Rect frame{0, 0, device::kScreenWidthPx, device::kScreenHeightPx};
  SDL_RenderCopy(renderer_, texture_, &source, &frame);
  SDL_RenderPresent(renderer_);
}

void WindowHost::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  PresentIfDue();
}

void WindowHost::SleepUntil(std::uint64_t deadlineMs) {
  for (;;) {
    PumpEvents();
    const std::uint64_t now = NowMs();
    if (quit_ || now >= deadlineMs) return;
    // Wake for the frame only when one is waiting to be presented (or the
    // cursor blinks); otherwise sleep towards the deadline, events waking us early.
    const device::Screen& screen = device::TheScreen();
    std::uint64_t untilFrame = deadlineMs - now;
    if (screen.version != presentedVersion_) {
      untilFrame = kFrameMs - std::min(kFrameMs, now - lastPresentMs_);
    } else if (screen.cursorShown) {
      untilFrame = kBlinkHalfMs - now % kBlinkHalfMs;
    }
    const std::uint64_t wait =
        std::clamp<std::uint64_t>(std::min(deadlineMs - now, untilFrame), 1, kSleepSliceMs);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) HandleEvent(event);
  }
}

void WindowHost::WaitForInput(device::WaitKind, long, const device::KeyOffer&) {
  keyArrived_ = false;
  PresentIfDue(true);
  for (;;) {
    PumpEvents();
    if (quit_ || keyArrived_) return;
    // Sleep until an event, waking for the cursor's blink.
    SDL_Event event;
    const int timeout = device::TheScreen().cursorShown ? static_cast<int>(kBlinkHalfMs) / 4 : 250;
    if (SDL_WaitEventTimeout(&event, timeout)) HandleEvent(event);
  }
}

}  // namespace window
