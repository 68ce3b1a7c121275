#include "hosts/window/window_host.h"

#include <SDL.h>
#ifdef __linux__
#include <dlfcn.h>
#endif
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/window/display_probe.h"
#include "hosts/window/key_map.h"
#include "hosts/window/picture_fit.h"

namespace window {

namespace {

constexpr std::int64_t kBlinkHalfMs = 267;  // the text cursor's blink, on and off
constexpr int kAudioRateHz = 48000;
// 10 ms a block: the disk audio driver then keeps the real clock's pace too.
constexpr int kAudioFrames = 480;
constexpr std::int64_t kAudioMarginNs = 4'000'000;
constexpr int kDefaultRefreshHz = 60;
// A paused device still wakes SDL's audio thread a hundred times a second to
// write silence (and a sound server's threads with it): after this long at
// rest it is closed, with the audio subsystem, and opened again by the next
// tone. Short enough that the process is quiet within a second of the last
// tone; long enough that the rests between a melody's notes only pause it.
// A device that has not played the speaker's end this long after the program
// silenced it (a sound server asking for its blocks seconds late) is closed
// too: what it has not played would sound late.
constexpr std::int64_t kCloseRestingAudioNs = 500'000'000;

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// The ALSA library reports every device it fails to find on stderr; without a
// sound card that is eight lines before SDL gives up. The program says it once.
#ifdef __linux__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietAlsa() {
#ifdef __linux__
  void* alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto* set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&IgnoreAlsaError);
#endif
}

}  // namespace

bool ShowsOnADisplay(const char* driver, const char* requested) {
  if (driver == nullptr) return false;
  const std::string name = driver;
  // SDL falls back to drivers that draw nowhere when no display is reachable;
  // they count only when asked for by name.
  const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
  return !invisible || (requested != nullptr && name == requested);
}

int RenderArgb(const device::Screen& screen, bool cursorOn,
               std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>& out) {
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) {
    const device::Rgb c = device::ScreenColours()[screen.mode == device::DisplayMode::Graphics
                                                      ? screen.palette[i] & 15
                                                      : i];
    colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  if (screen.mode == device::DisplayMode::Graphics) {
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    device::OutlineDrawnTexts(screen, out.data(), 0xFF000000u, 0xFFFFFFFFu);
    return device::kScreenHeightPx;
  }
  device::RenderTextScreen(screen, cursorOn && screen.cursorShown, out.data(),
                           [&colours](std::uint8_t index) { return colours[index]; });
  return device::kTextScreenHeightPx;
}

void RenderTextIndices(
    const device::Screen& screen, bool cursorOn,
    std::array<std::uint8_t, device::kScreenWidthPx * device::kScreenHeightPx>& out) {
  device::RenderTextScreen(screen, cursorOn, out.data(), [](std::uint8_t index) { return index; });
}

// Everything the video thread owns. Only that thread touches it.
struct WindowHost::Video {
  enum class Path { Surface, Renderer };
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own pixels (Path::Surface)
  Path path = Path::Surface;
  bool bordersDrawn = false;
  PictureRect lastRect;
  std::unique_ptr<device::Screen> shown = std::make_unique<device::Screen>();
  bool haveFrame = false;
  std::uint64_t presentedVersion = ~0ull;
  bool presentedCursor = false;
  bool redraw = false;  // the window asked to be drawn again (exposed, resized)
  std::int64_t lastPresentNs = 0;
  std::int64_t refreshNs = 1'000'000'000 / kDefaultRefreshHz;
  int refreshHz = kDefaultRefreshHz;
  bool fullscreen = false;
  bool ownFullscreen = false;  // sized by the host: no window manager to ask
  SDL_Rect windowed{};
  DisplayProbe probe;
  bool swallowKeypadText = false;
  std::int32_t lastScancode = 0;
  SDL_AudioDeviceID audio = 0;  // 0 also while closed at rest
  std::int64_t pausedSinceNs = 0;
  // Closing a device waits for SDL's audio thread, which waits for the sound
  // server to ask for a block: a thread of its own closes it, and the device
  // opens again only once that thread is done.
  std::thread closer;
  std::atomic<bool> closed{false};
  std::array<std::uint8_t, device::kScreenWidthPx * device::kScreenHeightPx> text{};
  // The picture in the window's pixels now, as indices into its colours.
  std::array<std::uint8_t, device::kScreenWidthPx * device::kScreenHeightPx> last{};
  std::array<std::uint32_t, 16> lastColours{};
  int lastRows = 0;
  std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx> argb{};
  PresentStats stats;
};

WindowHost::WindowHost()
    : pending_(std::make_unique<device::Screen>()),
      speaker_(kAudioRateHz, kAudioFrames, kAudioMarginNs) {
  startNs_ = SteadyNs();
  silentSinceNs_ = startNs_.load();
}

WindowHost::~WindowHost() {
  if (waker_.joinable()) {
    wakerStop_ = true;
    wakeWanted_ = true;
    wakeWanted_.notify_one();
    waker_.join();
  }
  if (thread_.joinable()) {
    stop_ = true;
    if (wait_.Own())
      wait_.Wake();
    else
      PostWake();
    thread_.join();
  }
}

bool WindowHost::Open(std::string& error, const WindowOptions& options, const WindowLook& look) {
#ifndef _WIN32  // a Windows desktop always has its display
  constexpr const char* kNoDisplay =
      "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = kNoDisplay;
    return false;
  }
#endif
  if (!look.windowClass.empty()) {
    // Read by SDL when the video thread starts it; the caller's own setting wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", look.windowClass.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", look.windowClass.c_str(), 0);
  }
  thread_ = std::thread([this, options, look] { VideoMain(options, look); });
  std::unique_lock lock(mutex_);
  programWake_.wait(lock, [this] { return openDone_; });
  if (!opened_) {
    error = openError_;
    lock.unlock();
    thread_.join();
    return false;
  }
  std::fprintf(stderr, "renderer: %s\n", rendererDescription_.c_str());
  lock.unlock();
  // With a wait of its own, the program's thread wakes the video thread directly.
  if (!wait_.Own())
    waker_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "kinetra-waker");
      for (;;) {
        wakeWanted_.wait(false);
        wakeWanted_ = false;
        if (wakerStop_) return;
        PostWake();
      }
    });
  startNs_ = SteadyNs();
  return true;
}

void WindowHost::Report(const device::DeviceEvent& event) {
  if (event.kind != device::DeviceEvent::Kind::Error) return;
  errorText_ = event.text;
  if (!event.detail.empty()) errorText_ += "\n" + event.detail;
}

std::uint64_t WindowHost::NowMs() {
  return static_cast<std::uint64_t>((SteadyNs() - startNs_) / 1'000'000);
}

void WindowHost::SetTone(unsigned hz) {
  if (audio_.load(std::memory_order_relaxed) == AudioState::None) return;
  // The same tone again changes nothing: a NoSound after silence leaves a
  // paused device paused.
  if (hz == toneHz_) return;
  toneHz_ = hz;
  const std::int64_t now = SteadyNs();
  silentSinceNs_ = hz == 0 ? now : 0;
  SetSpeakerTone(speaker_, hz, now);
  // The video thread resumes a paused device; it pauses only with nothing
  // queued, and looks again after pausing (see PauseAudioWhileSilent). At a
  // silence it learns when to close a device that never plays its end.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (audioPaused_.load() || hz == 0) Wake();
}

void WindowHost::ToggleFullscreen() {
  ++fullscreenRequests_;
  Wake();
}

void WindowHost::RequestEnd() {
  speaker_.muted = true;
  std::lock_guard lock(mutex_);
  quit_ = true;
  programWake_.notify_all();
}

PresentStats WindowHost::Stats() const {
  std::lock_guard lock(mutex_);
  return video_ ? video_->stats : PresentStats{};
}

std::string WindowHost::RendererDescription() const {
  std::lock_guard lock(mutex_);
  return rendererDescription_;
}

// The program's thread asks for the video thread to look at what it handed over.
// Posting an event into SDL's queue can wait for SDL's locks and the display
// connection, so a thread of its own posts it: the program's thread only sets a
// flag and wakes that thread.
void WindowHost::Wake() {
  if (wakeWanted_.exchange(true)) return;
  if (wait_.Own())
    wait_.Wake();
  else
    wakeWanted_.notify_one();
}

void WindowHost::PostWake() {
  std::lock_guard lock(postMutex_);
  if (closing_ || wakeEvent_ == 0 || wakePosted_.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

// The program's thread: hands over the frame it finished, if it changed.
void WindowHost::Publish() {
  const device::Screen& screen = device::TheScreen();
  if (screen.version == publishedVersion_) return;
  {
    std::lock_guard lock(mutex_);
    *pending_ = screen;
    pendingFresh_ = true;
  }
  publishedVersion_ = screen.version;
  Wake();
}

void WindowHost::TakeKeys() {
  std::vector<device::HostKey> keys;
  {
    std::lock_guard lock(mutex_);
    keys.swap(keys_);
  }
  for (const device::HostKey& key : keys) device::PushKey(key);
  if (quit_ && !quitPassedOn_) {
    quitPassedOn_ = true;
    device::RequestQuit();
  }
}

void WindowHost::PumpEvents() {
  Publish();
  TakeKeys();
}

void WindowHost::SleepUntil(std::uint64_t deadlineMs) {
  PumpEvents();
  const auto start =
      std::chrono::steady_clock::time_point(std::chrono::nanoseconds(startNs_.load()));
  // One sleep to the deadline on the steady clock (a spurious wake-up sleeps
  // again): a long Delay with nothing to draw wakes the thread once.
  std::unique_lock lock(mutex_);
  while (!quit_ && NowMs() < deadlineMs)
    programWake_.wait_until(lock, start + std::chrono::milliseconds(deadlineMs),
                            [this] { return quit_.load(); });
  lock.unlock();
  TakeKeys();
}

void WindowHost::SleepUntilOrKey(std::uint64_t deadlineMs) {
  PumpEvents();
  const auto start =
      std::chrono::steady_clock::time_point(std::chrono::nanoseconds(startNs_.load()));
  std::unique_lock lock(mutex_);
  while (!quit_ && keys_.empty() && NowMs() < deadlineMs)
    programWake_.wait_until(lock, start + std::chrono::milliseconds(deadlineMs),
                            [this] { return quit_ || !keys_.empty(); });
  lock.unlock();
  TakeKeys();
}

void WindowHost::WaitForInput(device::WaitKind, long, const device::KeyOffer&) {
  PumpEvents();
  {
    // The video thread notifies on every key and on quitting.
    std::unique_lock lock(mutex_);
    programWake_.wait(lock, [this] { return quit_ || !keys_.empty(); });
  }
  TakeKeys();
}

void WindowHost::VideoMain(WindowOptions options, WindowLook look) {
  pthread_setname_np(pthread_self(), "kinetra-video");  // as /proc and the benchmark name it
  auto video = std::make_unique<Video>();
  Video& v = *video;
  auto closeAll = [&] {
    if (v.closer.joinable()) v.closer.join();  // SDL_Quit ends the audio subsystem
    if (v.audio != 0) SDL_CloseAudioDevice(v.audio);
    if (v.texture) SDL_DestroyTexture(v.texture);
    if (v.renderer) SDL_DestroyRenderer(v.renderer);
    if (v.window) SDL_DestroyWindow(v.window);
    SDL_Quit();
  };
  auto fail = [&](std::string message) {
    closeAll();
    std::lock_guard lock(mutex_);
    openError_ = std::move(message);
    openDone_ = true;
    programWake_.notify_all();
  };

  // Without a Wayland display, go straight to X11: no fallback drivers, and no
  // messages from a Wayland library probing for a compositor that is not there.
#ifndef _WIN32
  if (!SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  // The window's own pixels, not a texture drawn by a test OpenGL context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = SDL_getenv("DISPLAY");
    return fail(std::string("cannot open a window") +
                (display ? std::string(" on display ") + display : "") + ": " + SDL_GetError());
  }
  if (!ShowsOnADisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    const char* display = SDL_getenv("DISPLAY");
    return fail(std::string("cannot open a window: no display could be reached (DISPLAY=") +
                (display ? display : "") + ")");
  }
  v.window = SDL_CreateWindow("Kinetra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              device::kScreenWidthPx, device::kScreenHeightPx,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!v.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  if (look.iconArgb && look.iconSize > 0) {
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(look.iconArgb), look.iconSize, look.iconSize, 32,
            look.iconSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetWindowIcon(v.window, icon);
      SDL_FreeSurface(icon);
    }
  }
#ifdef _WIN32
  // The manifest makes the program DPI aware, so Windows no longer stretches
  // (and blurs) the window on a scaled display: the window takes the
  // display's scale itself, in whole steps so that each pixel stays square,
  // as far as the display has room.
  {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(v.window));
    float dpi = 0;
    SDL_Rect room{};
    if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 &&
        SDL_GetDisplayUsableBounds(display, &room) == 0) {
      int scale = static_cast<int>(dpi / 96.0f + 0.01f);
      while (scale > 1 &&
             (device::kScreenWidthPx * scale > room.w || device::kScreenHeightPx * scale > room.h))
        --scale;
      if (scale > 1) {
        SDL_SetWindowSize(v.window, device::kScreenWidthPx * scale,
                          device::kScreenHeightPx * scale);
        SDL_SetWindowPosition(v.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
      }
    }
  }
#endif
  v.probe = ProbeDisplay(v.window);

  // The renderer: the GPU's where there is one, else the window's own pixels.
  std::string description;
  bool accelerated = false;
  std::string why;
  if (options.renderer == RendererOption::Accelerated) {
    accelerated = true;
    why = "chosen with --renderer=accelerated";
  } else if (options.renderer == RendererOption::Software) {
    why = "chosen with --renderer=software";
  } else {
    DisplayFacts facts = EnvironmentFacts();
    facts.directRendering = v.probe.directRendering;
    accelerated = WorthTryingAccelerated(facts);
    if (!accelerated)
      why = facts.softwareForced ? "OpenGL is set to render in software"
                                 : "the display offers no GPU";
  }
  if (accelerated) {
    // Should OpenGL turn out to render on the CPU (llvmpipe), a few threads
    // draw this picture at any window size; one a core would leave none free
    // for the program's thread to wake on time.
    SDL_setenv("LP_NUM_THREADS", "4", 0);
    v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED);
    if (!v.renderer) {
      why = std::string("no accelerated renderer: ") + SDL_GetError();
    } else {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(v.renderer, &info);
      std::string gl;
      using GetString = const unsigned char* (*)(unsigned);
      if (info.name && std::strncmp(info.name, "opengl", 6) == 0) {
        if (auto* get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
          constexpr unsigned kGlRenderer = 0x1F01;
          if (const unsigned char* name = get(kGlRenderer))
            gl = reinterpret_cast<const char*>(name);
        }
      }
      const std::string what =
          std::string(info.name ? info.name : "?") + (gl.empty() ? "" : ", " + gl);
      if (options.renderer == RendererOption::Automatic && IsSoftwareRasteriser(gl)) {
        SDL_DestroyRenderer(v.renderer);
        v.renderer = nullptr;
        why = "the accelerated renderer is " + what + ", a software rasteriser";
      } else {
        v.path = Video::Path::Renderer;
        description = "accelerated (" + what + (why.empty() ? "" : "; " + why) + ")";
      }
    }
  }
  if (v.path == Video::Path::Surface) {
    v.surface = SDL_GetWindowSurface(v.window);
    if (!v.surface || v.surface->format->BytesPerPixel != 4) {
      // No 32-bit window surface: SDL's own software renderer instead.
      v.surface = nullptr;
      v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
      if (!v.renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
      v.path = Video::Path::Renderer;
      description = "software (SDL's software renderer; " + why + ")";
    } else {
      description = "software (the window's own pixels; " + why + ")";
    }
  }
  if (v.path == Video::Path::Renderer) {
    v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  device::kScreenWidthPx, device::kScreenHeightPx);
    if (!v.texture) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  auto readRefresh = [&] {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(v.window);
    v.refreshHz =
        (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
            ? mode.refresh_rate
            : kDefaultRefreshHz;
    v.refreshNs = 1'000'000'000 / v.refreshHz;
  };
  auto toggleFullscreen = [&] {
    if (!v.fullscreen) {
      SDL_GetWindowPosition(v.window, &v.windowed.x, &v.windowed.y);
      SDL_GetWindowSize(v.window, &v.windowed.w, &v.windowed.h);
      v.ownFullscreen = v.probe.x11 && !v.probe.windowManager;
      if (v.ownFullscreen) {
        // Nobody answers a full-screen request: cover the display ourselves.
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(v.window)), &bounds);
        SDL_SetWindowBordered(v.window, SDL_FALSE);
        SDL_SetWindowPosition(v.window, bounds.x, bounds.y);
        SDL_SetWindowSize(v.window, bounds.w, bounds.h);
        SDL_RaiseWindow(v.window);
      } else {
        SDL_SetWindowFullscreen(v.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      v.fullscreen = true;
    } else {
      if (v.ownFullscreen) {
        SDL_SetWindowSize(v.window, v.windowed.w, v.windowed.h);
        SDL_SetWindowPosition(v.window, v.windowed.x, v.windowed.y);
        SDL_SetWindowBordered(v.window, SDL_TRUE);
      } else {
        SDL_SetWindowFullscreen(v.window, 0);
        SDL_SetWindowSize(v.window, v.windowed.w, v.windowed.h);
        SDL_SetWindowPosition(v.window, v.windowed.x, v.windowed.y);
      }
      v.fullscreen = false;
    }
    v.surface = nullptr;
    v.redraw = true;
    readRefresh();
  };

  readRefresh();
  if (options.fullscreen) EnterFullscreenBeforeTheClock(v, toggleFullscreen);
  SDL_StartTextInput();
  const bool ownWait = wait_.Attach(v.window);
  const std::uint32_t wake = ownWait ? static_cast<std::uint32_t>(-1) : SDL_RegisterEvents(1);
  {
    std::lock_guard lock(mutex_);
    video_ = std::move(video);
    wakeEvent_ = wake == static_cast<std::uint32_t>(-1) ? 0 : wake;
    rendererDescription_ = description;
    opened_ = true;
    openDone_ = true;
    programWake_.notify_all();
  }

  auto present = [&](bool cursorOn) {
    const std::int64_t wall0 = SteadyNs(), cpu0 = ThreadCpuNs();
    std::int64_t sendFrom = wall0;
    const device::Screen& screen = *v.shown;
    const bool graphics = screen.mode == device::DisplayMode::Graphics;
    int width = 0, height = 0;
    if (v.path == Video::Path::Surface) {
      if (!v.surface) {
        v.surface = SDL_GetWindowSurface(v.window);
        v.bordersDrawn = false;
      }
      if (!v.surface) return;
      SDL_Surface* s = v.surface;
      width = s->w;
      height = s->h;
      std::array<std::uint32_t, 16> colours;
      for (int i = 0; i < 16; ++i) {
        const device::Rgb c = device::ScreenColours()[graphics ? screen.palette[i] & 15 : i];
        colours[i] = SDL_MapRGB(s->format, c.r, c.g, c.b);
      }
      const PictureRect rect = FitPicture(s->w, s->h);
      if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
      auto* pixels = static_cast<std::uint32_t*>(s->pixels);
      const int pitch = s->pitch / 4;
      const bool borders = !v.bordersDrawn || rect != v.lastRect;
      if (borders) FillBorders(pixels, pitch, s->w, s->h, rect, SDL_MapRGB(s->format, 0, 0, 0));
      const std::uint8_t* source = screen.pixels.data();
      int rows = device::kScreenHeightPx;
      if (!graphics) {
        RenderTextIndices(screen, cursorOn, v.text);
        source = v.text.data();
        rows = device::kTextScreenHeightPx;
      }
      // Only what changed since the last present is drawn and sent.
      const bool whole = borders || colours != v.lastColours || rows != v.lastRows;
      const SourceArea area = whole ? kWholeSource : ChangedArea(source, v.last.data(), rows);
      PictureRect written;
      if (graphics && device::HighContrastColoursInUse()) {
        // High contrast outlines the page's texts: their outlines reach a
        // pixel beyond what changed.
        for (std::size_t i = 0; i < screen.pixels.size(); ++i)
          v.argb[i] = colours[screen.pixels[i] & 15];
        device::OutlineDrawnTexts(screen, v.argb.data(), SDL_MapRGB(s->format, 0, 0, 0),
                                  SDL_MapRGB(s->format, 255, 255, 255));
        SourceArea wider = area;
        if (!whole && !area.Empty())
          wider = {std::max(0, area.x0 - 1), std::max(0, area.y0 - 1),
                   std::min(device::kScreenWidthPx, area.x1 + 1), std::min(rows, area.y1 + 1)};
        written = ScalePixels(v.argb.data(), rows, pixels, pitch, rect, wider);
      } else {
        written = ScaleIndexed(source, rows, colours, pixels, pitch, rect, area);
      }
      // What the window holds now: only the rows that changed need copying.
      const SourceArea kept = whole ? SourceArea{0, 0, device::kScreenWidthPx, rows} : area;
      if (!kept.Empty()) {
        const std::size_t from = static_cast<std::size_t>(kept.y0) * device::kScreenWidthPx;
        const std::size_t to = static_cast<std::size_t>(kept.y1) * device::kScreenWidthPx;
        std::memcpy(v.last.data() + from, source + from, to - from);
      }
      v.lastColours = colours;
      v.lastRows = rows;
      if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
      sendFrom = SteadyNs();
      if (borders) {
        SDL_UpdateWindowSurface(v.window);
      } else if (written.w > 0) {
        const SDL_Rect changed{written.x, written.y, written.w, written.h};
        SDL_UpdateWindowSurfaceRects(v.window, &changed, 1);
      }
      v.bordersDrawn = true;
      v.lastRect = rect;
    } else {
      const int rows = RenderArgb(screen, cursorOn, v.argb);
      SDL_Rect source{0, 0, device::kScreenWidthPx, rows};
      SDL_UpdateTexture(v.texture, &source, v.argb.data(), device::kScreenWidthPx * 4);
      SDL_GetRendererOutputSize(v.renderer, &width, &height);
      const PictureRect rect = FitPicture(width, height);
      const SDL_Rect frame{rect.x, rect.y, rect.w, rect.h};
      SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
      SDL_RenderClear(v.renderer);
      SDL_RenderCopy(v.renderer, v.texture, &source, &frame);
      sendFrom = SteadyNs();
      SDL_RenderPresent(v.renderer);
    }
    const bool repeat =
        screen.version == v.presentedVersion && cursorOn == v.presentedCursor && !v.redraw;
    v.presentedVersion = screen.version;
    v.presentedCursor = cursorOn;
    v.redraw = false;
    const std::int64_t wall1 = SteadyNs();
    v.lastPresentNs = wall1;
    std::lock_guard lock(mutex_);
    v.stats.presents++;
    if (repeat) v.stats.repeats++;
    v.stats.presentNs += static_cast<std::uint64_t>(wall1 - wall0);
    v.stats.sendNs += static_cast<std::uint64_t>(wall1 - sendFrom);
    v.stats.presentCpuNs += static_cast<std::uint64_t>(ThreadCpuNs() - cpu0);
    v.stats.shownVersion = screen.version;
    v.stats.windowWidth = width;
    v.stats.windowHeight = height;
    v.stats.refreshHz = v.refreshHz;
  };

  auto pushKey = [&](const device::HostKey& key) {
    std::lock_guard lock(mutex_);
    keys_.push_back(key);
    programWake_.notify_all();
  };

  auto handle = [&](const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        if (!quit_) RequestEnd();
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& sym = event.key.keysym;
        v.lastScancode = sym.scancode;
        KeyPress press;
        press.keycode = sym.sym;
        press.scancode = sym.scancode;
        press.shift = (sym.mod & KMOD_SHIFT) != 0;
        press.ctrl = (sym.mod & KMOD_CTRL) != 0;
        press.alt = (sym.mod & KMOD_ALT) != 0;
        const KeyAction action = MapKeyDown(press);
        if (action.kind == KeyAction::Kind::ToggleFullscreen) {
          if (!event.key.repeat) toggleFullscreen();
        } else if (action.kind == KeyAction::Kind::Key) {
          // A keypad digit also arrives as text when the system's Num Lock is on.
          v.swallowKeypadText = action.key.keypad;
          pushKey(action.key);
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (v.swallowKeypadText) {
          v.swallowKeypadText = false;
          break;
        }
        if (std::optional<device::HostKey> key = MapTextInput(event.text.text, v.lastScancode))
          pushKey(*key);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
          v.surface = nullptr;
          v.redraw = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          v.redraw = true;
        } else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          readRefresh();
        }
        break;
      default:
        break;
    }
  };

  auto openAudio = [&] {
    v.audio = OpenAudioDevice();
    if (v.audio != 0) {
      audio_ = AudioState::Open;
      SDL_PauseAudioDevice(v.audio, 0);
    } else {
      audio_ = AudioState::None;
      std::fputs("no audio device: running silent\n", stderr);
    }
  };

  while (!stop_) {
    // Sleep until an event, a frame that may be shown, or the cursor's blink.
    const std::int64_t now = SteadyNs();
    // With none of those due, no timeout: the program's wake-up, a key, the
    // window or a quit signal ends the wait.
    std::int64_t timeoutNs = -1;
    const bool unshown = v.haveFrame && (v.shown->version != v.presentedVersion || v.redraw);
    if (unshown) timeoutNs = std::max<std::int64_t>(0, v.lastPresentNs + v.refreshNs - now);
    if (v.haveFrame && v.shown->cursorShown) {
      const std::int64_t ms = (now - startNs_) / 1'000'000;
      const std::int64_t blinkNs = (kBlinkHalfMs - ms % kBlinkHalfMs) * 1'000'000;
      timeoutNs = timeoutNs < 0 ? blinkNs : std::min(timeoutNs, blinkNs);
    }
    if (v.audio != 0) {
      // The resting device's close, or the end of the wait for a late device
      // to play the silence.
      const std::int64_t silent = silentSinceNs_.load();
      const std::int64_t since = audioPaused_ ? v.pausedSinceNs : silent;
      if (audioPaused_ || silent != 0) {
        const std::int64_t closeNs = std::max<std::int64_t>(0, since + kCloseRestingAudioNs - now);
        timeoutNs = timeoutNs < 0 ? closeNs : std::min(timeoutNs, closeNs);
      }
    }
    SDL_Event event;
    const int timeoutMs = timeoutNs < 0 ? -1 : static_cast<int>((timeoutNs + 999'999) / 1'000'000);
    if (ownWait) {
      wait_.Wait(timeoutMs);
      // Wakes from now on write again; what they announce is looked at below.
      wakeWanted_.exchange(false);
      while (SDL_PollEvent(&event)) handle(event);
    } else {
      if (SDL_WaitEventTimeout(&event, timeoutMs)) {
        if (event.type != wakeEvent_) handle(event);
        while (SDL_PollEvent(&event))
          if (event.type != wakeEvent_) handle(event);
      }
      wakePosted_ = false;
    }
    PauseAudioWhileSilent(v);
    for (int n = fullscreenRequests_.exchange(0); n > 0; --n) toggleFullscreen();
    {
      std::lock_guard lock(mutex_);
      if (pendingFresh_) {
        std::swap(pending_, v.shown);
        pendingFresh_ = false;
        v.haveFrame = true;
        v.stats.frames++;
      }
    }
    if (!v.haveFrame) continue;
    const std::int64_t t = SteadyNs();
    const bool cursorOn =
        v.shown->cursorShown && ((t - startNs_) / 1'000'000 / kBlinkHalfMs) % 2 == 0;
    const bool changed =
        v.shown->version != v.presentedVersion || cursorOn != v.presentedCursor || v.redraw;
    if (changed && t - v.lastPresentNs >= v.refreshNs) present(cursorOn);
    if (audio_ == AudioState::Untried && v.stats.presents > 0) openAudio();
  }

  {
    // A wake-up posted from now on could reach a window already destroyed.
    std::lock_guard lock(postMutex_);
    closing_ = true;
  }
  closeAll();
}

// Started full screen, the window takes the display's size, and its first
// full-size present (black) is made, before the program's clock starts: at 4K
// that present allocates and sends the window's 33 MB of pixels, and in the
// program's time it held up the title's first frames.
template <typename Toggle>
void WindowHost::EnterFullscreenBeforeTheClock(Video& v, Toggle& toggleFullscreen) {
  toggleFullscreen();
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(v.window)), &bounds);
  const std::int64_t giveUp = SteadyNs() + 1'000'000'000;
  for (;;) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(v.window, &w, &h);
    if ((w == bounds.w && h == bounds.h) || SteadyNs() > giveUp) break;
    SDL_Delay(2);
  }
  SDL_FlushEvent(SDL_WINDOWEVENT);
  v.redraw = false;
  if (v.path == Video::Path::Surface) {
    v.surface = SDL_GetWindowSurface(v.window);
    if (v.surface) {
      SDL_FillRect(v.surface, nullptr, SDL_MapRGB(v.surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(v.window);
    }
  } else {
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    SDL_RenderPresent(v.renderer);
  }
}

// A device left playing renders silence a hundred times a second: paused while
// the speaker rests, resumed when a tone is queued. Either way round, the
// callback is held off while the state changes.
void WindowHost::PauseAudioWhileSilent(Video& v) {
  if (audio_.load() != AudioState::Open) return;
  if (v.closer.joinable()) {
    // The last device is still closing: it wakes this thread when it is done.
    if (!v.closed.load()) return;
    v.closer.join();
    // The subsystem ends on the thread that started it (COM on Windows).
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!audioPaused_.load()) {
    const std::int64_t silent = silentSinceNs_.load();
    const bool late = silent != 0 && SteadyNs() - silent >= kCloseRestingAudioNs;
    if (!speaker_.resting.load() && !late) return;
    SDL_LockAudioDevice(v.audio);
    const bool rest = SpeakerAtRest(speaker_);
    if (rest || late) {
      SDL_PauseAudioDevice(v.audio, 1);
      audioPaused_ = true;
      v.pausedSinceNs = SteadyNs();
      if (!rest) {
        // The device never asked for the blocks of the silence: it closes now.
        SilenceSpeaker(speaker_, silent);
        v.pausedSinceNs -= kCloseRestingAudioNs;
      }
    }
    SDL_UnlockAudioDevice(v.audio);
    if (!rest && !late) return;
    // A tone set while pausing: SetTone saw the device playing and woke no one.
    std::atomic_thread_fence(std::memory_order_seq_cst);
  }
  const bool queued = !speaker_.queue.Empty() || speaker_.lost.load();
  if (!queued) {
    if (v.audio != 0 && SteadyNs() - v.pausedSinceNs >= kCloseRestingAudioNs) {
      v.closed = false;
      v.closer = std::thread([this, &v, device = v.audio] {
        pthread_setname_np(pthread_self(), "kinetra-audio");
        SDL_CloseAudioDevice(device);
        v.closed = true;
        Wake();  // the video thread ends the audio subsystem
      });
      v.audio = 0;
    }
    return;
  }
  if (v.audio == 0) {
    v.audio = OpenAudioDevice();  // opens paused
    if (v.audio == 0) {
      audio_ = AudioState::None;
      std::fputs("the audio device could not be opened again: running silent\n", stderr);
      return;
    }
  }
  SDL_LockAudioDevice(v.audio);
  ResumeSpeaker(speaker_);
  SDL_PauseAudioDevice(v.audio, 0);
  audioPaused_ = false;
  SDL_UnlockAudioDevice(v.audio);
}

// The default device, paused, for the speaker: 0 (and the audio subsystem shut
// down again) when there is none.
std::uint32_t WindowHost::OpenAudioDevice() {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRateHz;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kAudioFrames;
  want.callback = [](void* self, std::uint8_t* stream, int bytes) {
    WindowHost& host = *static_cast<WindowHost*>(self);
    RenderSpeaker(host.speaker_, reinterpret_cast<float*>(stream),
                  bytes / static_cast<int>(sizeof(float)), SteadyNs());
    // At rest: the video thread pauses the device.
    if (host.speaker_.resting.load(std::memory_order_relaxed)) host.Wake();
  };
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // Nothing of the audio subsystem stays running without a device (ALSA's
  // hot-plug watch wakes ten times a second).
  if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

}  // namespace window
