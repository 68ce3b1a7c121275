#include "hosts/window/window_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "device/crt.h"
#include "device/runtime_internal.h"

namespace window {
namespace {

// A present the test holds up: the calls that hand a frame to the display wait
// at this gate while a PresentHold lives.
struct PresentGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  int entered = 0;    // presents that reached the gate while it was held
  bool left = false;  // one of them went on
};
PresentGate& Gate() {
  static PresentGate gate;
  return gate;
}

class PresentHold {
 public:
  PresentHold() {
    std::lock_guard lock(Gate().mutex);
    Gate().holding = true;
    Gate().entered = 0;
    Gate().left = false;
  }
  ~PresentHold() { Release(); }
  void Release() {
    std::lock_guard lock(Gate().mutex);
    Gate().holding = false;
    Gate().changed.notify_all();
  }
  PresentHold(const PresentHold&) = delete;
  PresentHold& operator=(const PresentHold&) = delete;
  // Waits for a present to reach the gate; false after 20 s.
  bool WaitEntered() {
    std::unique_lock lock(Gate().mutex);
    return Gate().changed.wait_for(lock, std::chrono::seconds(20),
                                   [] { return Gate().entered > 0; });
  }
  int Entered() {
    std::lock_guard lock(Gate().mutex);
    return Gate().entered;
  }
  bool Left() {
    std::lock_guard lock(Gate().mutex);
    return Gate().left;
  }
};

}  // namespace

void PassPresentGate() {
  std::unique_lock lock(Gate().mutex);
  if (!Gate().holding) return;
  ++Gate().entered;
  Gate().changed.notify_all();
  Gate().changed.wait(lock, [] { return !Gate().holding; });
  Gate().left = true;
}

}  // namespace window

// The test's own definitions of SDL's calls that put a frame on the display
// take the place of the library's for the host linked into this test: each
// passes the gate, then calls SDL's.
template <typename Fn>
Fn RealSdl(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  window::PassPresentGate();
  static auto* real = RealSdl<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  return real(window);
}
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int n) {
  window::PassPresentGate();
  static auto* real =
      RealSdl<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  return real(window, rects, n);
}
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  window::PassPresentGate();
  static auto* real = RealSdl<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
}

namespace window {
namespace {

TEST(WindowHost, FallbackDriversAreNoDisplay) {
  EXPECT_TRUE(ShowsOnADisplay("x11", nullptr));
  EXPECT_TRUE(ShowsOnADisplay("wayland", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("offscreen", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("dummy", nullptr));
  EXPECT_FALSE(ShowsOnADisplay(nullptr, nullptr));
  // Asked for by name (for example to run the window host in a test), it counts.
  EXPECT_TRUE(ShowsOnADisplay("offscreen", "offscreen"));
}

// The window's pixels are RenderRgb's colours, opaque, in every mode: a graphics
// screen with every index and a changed palette, and a text screen with every
// colour pair and the cursor.
TEST(WindowHost, ArgbPixelsAreTheRgbColours) {
  auto graphics = std::make_unique<device::Screen>();
  graphics->mode = device::DisplayMode::Graphics;
  for (std::size_t i = 0; i < graphics->pixels.size(); ++i)
    graphics->pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  graphics->palette[0] = 14;  // SetBkColor(Yellow)
  graphics->palette[5] = 2;
  auto text = std::make_unique<device::Screen>();
  for (int k = 0; k < device::kTextCols * device::kTextRows; ++k)
    text->cells[k] = {static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(k % 16),
                      static_cast<std::uint8_t>(k / 16 % 8)};
  text->cursorShown = true;
  text->cursorCol = 5;
  text->cursorRow = 7;

  using Rgbs = std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>;
  using Argbs = std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>;
  for (const device::Screen* screen : {graphics.get(), text.get()}) {
    auto expected = std::make_unique<Rgbs>();
    auto out = std::make_unique<Argbs>();
    const int height = device::RenderRgb(*screen, *expected);
    ASSERT_EQ(RenderArgb(*screen, screen->cursorShown, *out), height);
    int wrong = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(height) * device::kScreenWidthPx; ++i) {
      const device::Rgb c = (*expected)[i];
      const std::uint32_t want = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
      if ((*out)[i] != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << (screen == text.get() ? "text" : "graphics");
  }
}

// The text screen drawn as colour indices shows RenderRgb's colours, with the
// cursor's underline only while it blinks on.
TEST(WindowHost, TextIndicesAreTheRgbColours) {
  auto text = std::make_unique<device::Screen>();
  for (int k = 0; k < device::kTextCols * device::kTextRows; ++k)
    text->cells[k] = {static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(k % 16),
                      static_cast<std::uint8_t>(k / 16 % 16)};  // high backgrounds count by 3 bits
  text->cursorShown = true;
  text->cursorCol = 5;
  text->cursorRow = 7;
  using Rgbs = std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>;
  auto expected = std::make_unique<Rgbs>();
  auto indices = std::make_unique<
      std::array<std::uint8_t, device::kScreenWidthPx * device::kScreenHeightPx>>();
  for (bool cursorOn : {true, false}) {
    text->cursorShown = cursorOn;
    ASSERT_EQ(device::RenderRgb(*text, *expected), device::kTextScreenHeightPx);
    text->cursorShown = true;
    RenderTextIndices(*text, cursorOn, *indices);
    int wrong = 0;
    for (std::size_t i = 0; i < std::size_t{device::kTextScreenHeightPx} * device::kScreenWidthPx;
         ++i) {
      const device::Rgb want = (*expected)[i];
      const device::Rgb got = device::kStandardColours[(*indices)[i]];
      if (got.r != want.r || got.g != want.g || got.b != want.b) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << (cursorOn ? "cursor on" : "cursor off");
  }
}

// The test's own clock, for the time a run took on this machine.
std::int64_t TestClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Polls until the newest frame is on the screen; false after 20 s, which only
// a hung video thread takes.
bool WaitUntilShown(WindowHost& host) {
  for (int i = 0; i < 800; ++i) {
    if (host.Stats().shownVersion == device::TheScreen().version) return true;
    host.SleepUntil(host.NowMs() + 25);
  }
  return false;
}

// The window host on SDL's dummy video driver (no display needed) and its disk
// audio driver, which writes what the speaker plays to a file.
class WindowHostOnDummyDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kinetra_window_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    audioFile_ = (dir_ / "speaker.raw").string();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile_.c_str(), 1);
    device::TheScreen() = device::Screen{};
    device::TheScreen().mode = device::DisplayMode::Graphics;
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(dir_);
  }
  static void Draw(int k) {
    device::Screen& screen = device::TheScreen();
    screen.pixels[static_cast<std::size_t>(k) % screen.pixels.size()] =
        static_cast<std::uint8_t>(k % 16);
    ++screen.version;
  }
  std::filesystem::path dir_;
  std::string audioFile_;
};

// Frames finished faster than the display refreshes are skipped, never shown
// late: at a wait the newest one is on the screen, shown once, and nothing is
// presented again while nothing changes. The figures are counts of events and
// the time the test itself measured, so a busy machine cannot change the verdict.
TEST_F(WindowHostOnDummyDrivers, ShowsTheNewestFrameOnceAndNeverRepeatsIt) {
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  EXPECT_NE(host.RendererDescription().find("software"), std::string::npos);
  // 100 frames at 2 ms steps: faster than any display's refresh.
  const std::int64_t t0 = TestClockNs();
  for (int k = 0; k < 100; ++k) {
    Draw(k);
    host.SleepUntil(host.NowMs() + 2);
  }
  ASSERT_TRUE(WaitUntilShown(host)) << "the newest frame never reached the screen";
  const PresentStats atWait = host.Stats();
  const std::int64_t elapsedNs = TestClockNs() - t0;
  EXPECT_EQ(atWait.shownVersion, device::TheScreen().version);
  EXPECT_EQ(atWait.repeats, 0u);
  EXPECT_LE(atWait.presents, atWait.frames);
  // At most once a refresh over the time the frames took on this machine.
  ASSERT_GT(atWait.refreshHz, 0);
  EXPECT_LE(atWait.presents,
            1 + static_cast<std::uint64_t>(elapsedNs) * atWait.refreshHz / 1'000'000'000u)
      << "presented more often than the display refreshes, over " << elapsedNs / 1'000'000 << " ms";
  // Nothing new drawn: however long the video thread waits, it presents nothing.
  host.SleepUntil(host.NowMs() + 300);
  EXPECT_EQ(host.Stats().presents, atWait.presents) << "an unchanged frame was presented again";
}

// A wait for a key has no timeout: it ends on a key, and on the window's close.
TEST_F(WindowHostOnDummyDrivers, AWaitForAKeyEndsOnAKeyAndOnQuit) {
  device::ResetKeyboard();
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  device::InstallHost(&host);
  Draw(1);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  key.key.keysym.sym = SDLK_ESCAPE;
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_PushEvent(&key);
  });
  const BiosKey pressed = ReadKey();
  presser.join();
  EXPECT_EQ(pressed.ch, 27);
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  host.WaitForInput(device::WaitKind::Key, 2, device::KeyOffer{});
  closer.join();
  device::InstallHost(nullptr);
}

// While a present is held up, the frames drawn meanwhile replace one another:
// once it ends, the newest is shown and the ones between are never presented.
TEST_F(WindowHostOnDummyDrivers, SkipsTheFramesDrawnWhileAPresentIsHeldUp) {
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  {
    PresentHold hold;
    Draw(0);
    host.PumpEvents();
    ASSERT_TRUE(hold.WaitEntered()) << "no present began";
    for (int k = 1; k < 100; ++k) {
      Draw(k);
      host.PumpEvents();
    }
  }
  ASSERT_TRUE(WaitUntilShown(host));
  const PresentStats stats = host.Stats();
  EXPECT_EQ(stats.shownVersion, device::TheScreen().version);
  // The held one and the newest: two frames taken, two presents.
  EXPECT_EQ(stats.frames, 2u);
  EXPECT_EQ(stats.presents, 2u);
  EXPECT_EQ(stats.repeats, 0u);
}

// A Delay ends when it is due however long presenting takes: the program's
// thread only hands the frame over. Here a present does not end at all until
// the program's thread has slept through fifty Delays and drawn a frame in each.
TEST_F(WindowHostOnDummyDrivers, SleepsEndWhileAPresentIsHeldUp) {
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  PresentHold hold;
  Draw(0);
  host.PumpEvents();
  ASSERT_TRUE(hold.WaitEntered()) << "no present began";
  // Should a sleep wait for the present, this lets it go after 20 s, and the
  // test fails rather than hangs.
  std::atomic<bool> slept{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !slept; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!slept) hold.Release();
  });
  for (int k = 1; k <= 50; ++k) {
    Draw(k);
    const std::uint64_t due = host.NowMs() + 2;
    host.SleepUntil(due);
    EXPECT_GE(host.NowMs(), due) << "Delay " << k << " ended early";
  }
  const bool left = hold.Left();
  slept = true;
  watchdog.join();
  EXPECT_EQ(hold.Entered(), 1) << "the present went on while it was held";
  EXPECT_FALSE(left) << "the sleeps waited for the present";
}

// What the disk driver recorded, as float samples.
std::vector<float> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// Rising zero crossings, found after the first sound.
std::vector<double> RisingCrossings(const std::vector<float>& s) {
  std::vector<double> at;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) at.push_back(i - s[i] / (s[i] - s[i - 1]));
  return at;
}

// The tones the program sets reach the recording at the samples of their
// moments: switches 100 ms apart on the program's clock are 100 ms apart in the
// recording, to within a period, and an off-and-on within a millisecond does
// not open a hole in the tone.
TEST_F(WindowHostOnDummyDrivers, TonesChangeOnTheSamplesOfTheirMoments) {
  std::vector<std::int64_t> switches;  // when the tone went 500 -> 1000 or back
  {
    WindowHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
    Draw(1);
    host.PumpEvents();  // the first frame, after which the audio device opens
    for (int i = 0; i < 200 && !host.HasAudio(); ++i) host.SleepUntil(host.NowMs() + 5);
    ASSERT_TRUE(host.HasAudio()) << "the disk audio driver did not open";
    host.SleepUntil(host.NowMs() + 100);
    auto now = [] { return std::chrono::steady_clock::now(); };
    const auto t0 = now();
    auto at = [&](int ms) { std::this_thread::sleep_until(t0 + std::chrono::milliseconds(ms)); };
    auto stamp = [&] {
      return std::chrono::duration_cast<std::chrono::microseconds>(now() - t0).count();
    };
    host.SetTone(500);
    for (int k = 1; k <= 6; ++k) {
      // Within each 500 Hz stretch, an off-and-on a fraction of a millisecond apart.
      if (k % 2 == 1) {
        at(k * 100 - 50);
        host.SetTone(0);
        host.SetTone(500);
      }
      at(k * 100);
      switches.push_back(stamp());
      host.SetTone(k % 2 == 1 ? 1000 : 500);
    }
    at(700);
    host.SetTone(0);
    at(800);
  }
  const std::vector<float> samples = ReadSamples(audioFile_);
  ASSERT_GT(samples.size(), 48000u * 7 / 10);
  const std::vector<double> rising = RisingCrossings(samples);
  // A switch shows where the period between rising crossings changes (96
  // samples at 500 Hz, 48 at 1000 Hz); a switch in mid-cycle leaves one period
  // in between, and the switch is taken at its middle.
  std::vector<double> found;
  int last = 0;  // 1 long, -1 short
  for (std::size_t i = 1; i < rising.size(); ++i) {
    const double period = rising[i] - rising[i - 1];
    const int kind = period > 86 && period < 106 ? 1 : period > 40 && period < 56 ? -1 : 0;
    if (kind == 0) continue;
    if (last != 0 && kind != last) {
      const bool between =
          i >= 2 && std::fabs(rising[i - 1] - rising[i - 2] - (last > 0 ? 96 : 48)) > 6;
      found.push_back(between ? (rising[i - 2] + rising[i - 1]) / 2 : rising[i - 1]);
    }
    last = kind;
  }
  ASSERT_EQ(found.size(), switches.size());
  for (std::size_t i = 1; i < found.size(); ++i) {
    const double recordedMs = (found[i] - found[0]) / 48.0;
    const double programMs = (switches[i] - switches[0]) / 1000.0;
    EXPECT_NEAR(recordedMs, programMs, 1.5) << "switch " << i;
  }
  // No hole: while the tone sounds, the peak over every stretch of a 500 Hz
  // period stays near the tone's level.
  const std::size_t from = static_cast<std::size_t>(found[0] - 90 * 48);
  const std::size_t to = static_cast<std::size_t>(found.back() + 90 * 48);
  double least = 1, most = 0;
  for (std::size_t start = from; start + 100 < to; start += 24) {
    double peak = 0;
    for (std::size_t i = start; i < start + 100; ++i)
      peak = std::max(peak, double(std::fabs(samples[i])));
    least = std::min(least, peak);
    most = std::max(most, peak);
  }
  EXPECT_GT(most, 0.2);
  EXPECT_GT(least, 0.75 * most);
}

// The speaker at rest pauses the device; the next tone resumes it and starts on
// its sample, the following change lands as far on as the program set it, and
// the device pauses again once the tone has ended. (The disk driver goes on
// writing silence while paused, so the recording keeps the real clock's pace.)
TEST_F(WindowHostOnDummyDrivers, AudioPausesWhileSilentAndResumesWithTheNextTone) {
  std::int64_t switchUs = 0;
  std::size_t before = 0;
  std::vector<float> recorded;
  {
    WindowHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
    Draw(1);
    host.PumpEvents();
    for (int i = 0; i < 400 && !(host.HasAudio() && host.AudioPaused()); ++i)
      host.SleepUntil(host.NowMs() + 5);
    ASSERT_TRUE(host.HasAudio()) << "the disk audio driver did not open";
    ASSERT_TRUE(host.AudioPaused()) << "the silent speaker left the device playing";
    host.SetTone(0);  // a NoSound in silence leaves it paused
    host.SleepUntil(host.NowMs() + 50);
    EXPECT_TRUE(host.AudioPaused());
    before = ReadSamples(audioFile_).size();
    const auto t0 = std::chrono::steady_clock::now();
    host.SetTone(500);
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(100));
    switchUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    host.SetTone(1000);
    EXPECT_FALSE(host.AudioPaused());
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(200));
    host.SetTone(0);
    for (int i = 0; i < 400 && !host.AudioPaused(); ++i) host.SleepUntil(host.NowMs() + 5);
    EXPECT_TRUE(host.AudioPaused()) << "the device was not paused after the tone";
    recorded = ReadSamples(audioFile_);
    // Long at rest, the device closes with the audio subsystem (a paused device
    // still wakes SDL's audio thread); the next tone opens it again.
    for (int i = 0; i < 1000 && SDL_WasInit(SDL_INIT_AUDIO) != 0; ++i)
      host.SleepUntil(host.NowMs() + 20);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the resting device stayed open";
    EXPECT_TRUE(host.HasAudio());
    host.SetTone(750);
    for (int i = 0; i < 400 && host.AudioPaused(); ++i) host.SleepUntil(host.NowMs() + 5);
    EXPECT_FALSE(host.AudioPaused());
    host.SleepUntil(host.NowMs() + 100);
    host.SetTone(0);
    host.SleepUntil(host.NowMs() + 100);
  }
  // The disk driver starts its file afresh on opening: the tone is in it.
  const std::vector<float> again = ReadSamples(audioFile_);
  EXPECT_GT(*std::max_element(again.begin(), again.end()), 0.2f) << "no tone after reopening";
  const std::vector<float> samples(recorded.begin() + static_cast<std::ptrdiff_t>(before),
                                   recorded.end());
  std::size_t onset = 0;
  while (onset < samples.size() && samples[onset] == 0.0f) ++onset;
  ASSERT_LT(onset, samples.size()) << "the tone was not played";
  // The 500 Hz stretch: its rising crossings 96 samples apart up to the switch.
  const std::vector<double> rising =
      RisingCrossings(std::vector<float>(samples.begin() + onset, samples.end()));
  double switchAt = -1;
  for (std::size_t i = 2; i < rising.size(); ++i)
    if (rising[i] - rising[i - 1] < 60 && rising[i - 1] - rising[i - 2] > 86) {
      switchAt = rising[i - 1];
      break;
    }
  ASSERT_GT(switchAt, 0) << "no switch to 1000 Hz";
  // A switch in mid-cycle shows at the next rising crossing: within one period.
  EXPECT_NEAR(switchAt / 48.0, switchUs / 1000.0, 2.0 + 1.5);
}

// Within a second of the last tone the device is closed (a paused device
// still wakes SDL's audio thread a hundred times a second); the next tone opens
// it again and its next change lands as far on from the tone's start as the
// program set it. The disk driver writes a block at a time at
// the real clock's pace, paused or not, so the recording's length after the
// tone is how long the device stayed open: a clock of the recording's own,
// which a busy machine can only make shorter.
TEST_F(WindowHostOnDummyDrivers, TheDeviceClosesWithinASecondOfSilenceAndReopensOnTime) {
  auto waitClosed = [](WindowHost& host) {
    for (int i = 0; i < 1000 && SDL_WasInit(SDL_INIT_AUDIO) != 0; ++i)
      host.SleepUntil(host.NowMs() + 10);
    return SDL_WasInit(SDL_INIT_AUDIO) == 0;
  };
  auto lastSound = [](const std::vector<float>& samples) {
    std::size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < 1e-4f) --end;
    return end;
  };
  std::vector<float> first, second;
  std::int64_t switchUs = 0;
  {
    WindowHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
    Draw(1);
    host.PumpEvents();
    for (int i = 0; i < 400 && !host.HasAudio(); ++i) host.SleepUntil(host.NowMs() + 5);
    ASSERT_TRUE(host.HasAudio()) << "the disk audio driver did not open";
    host.SetTone(500);
    host.SleepUntil(host.NowMs() + 100);
    host.SetTone(0);
    ASSERT_TRUE(waitClosed(host)) << "the resting device stayed open";
    first = ReadSamples(audioFile_);
    // The next tone after the silence, and a change 100 ms after it.
    const auto t0 = std::chrono::steady_clock::now();
    host.SetTone(750);
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(100));
    switchUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    host.SetTone(1500);
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(200));
    host.SetTone(0);
    ASSERT_TRUE(waitClosed(host)) << "the resting device stayed open after the second tone";
    // The disk driver starts its file afresh on opening: the second tone's.
    second = ReadSamples(audioFile_);
  }
  const std::size_t end = lastSound(first);
  ASSERT_GT(end, 0u) << "the first tone was not played";
  EXPECT_LT(first.size() - end, 48000u)
      << "the device stayed open " << (first.size() - end) / 48 << " ms after the tone";
  ASSERT_GT(second.size(), 9600u) << "the second tone was not recorded";
  std::size_t onset = 0;
  while (onset < second.size() && second[onset] == 0.0f) ++onset;
  ASSERT_LT(onset, second.size()) << "the second tone was not played";
  // The change to 1500 Hz (period 32 samples) after the 750 Hz stretch (64);
  // a change in mid-cycle leaves one period in between, taken at its middle.
  const std::vector<double> rising = RisingCrossings(second);
  double switchAt = -1;
  for (std::size_t i = 2; i < rising.size(); ++i)
    if (rising[i] - rising[i - 1] < 40) {
      const double between = rising[i - 1] - rising[i - 2];
      switchAt = between > 40 && between < 58 ? (rising[i - 2] + rising[i - 1]) / 2 : rising[i - 1];
      break;
    }
  ASSERT_GT(switchAt, 0) << "no switch to 1500 Hz";
  EXPECT_NEAR((switchAt - onset) / 48.0, switchUs / 1000.0, 1.5 + 1.5)
      << "the reopened device moved the change against the tone's start";
  EXPECT_LT(second.size() - lastSound(second), 48000u);
}

// A device that asks for its blocks seconds apart (as a sound server's null
// sink does after it was idle; here SDL's disk driver told to wait 6 s after
// each block) is let go once the program has been silent for a while, without
// waiting for it to play the silence, which it would play 6 s late: the
// recording of the reopened device holds only the block it wrote on opening.
// Closing waits for the driver's sleep; the window goes on showing frames
// meanwhile, and the next tone opens the device again. (The host lets the
// device go half a second into the silence: the 6 s leave a busy machine's
// video thread more than 5 s to do it before the driver would write again.)
TEST_F(WindowHostOnDummyDrivers, ADeviceThatAsksLateIsLetGoAfterTheSilence) {
  constexpr int kBlock = 480;  // the host's block, 10 ms
  setenv("SDL_DISKAUDIODELAY", "6000", 1);
  auto waitFor = [](WindowHost& host, auto done) {
    for (int i = 0; i < 3000 && !done(); ++i) host.SleepUntil(host.NowMs() + 10);
    return done();
  };
  auto closed = [] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; };
  std::vector<float> recorded;
  {
    WindowHost host;
    std::string error;
    ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
    Draw(1);
    host.PumpEvents();
    ASSERT_TRUE(waitFor(host, [&] { return host.HasAudio(); })) << "the disk driver did not open";
    ASSERT_TRUE(waitFor(host, closed)) << "the resting device stayed open";
    host.SetTone(500);
    ASSERT_TRUE(waitFor(host, [&] { return !host.AudioPaused(); }));
    host.SleepUntil(host.NowMs() + 100);
    host.SetTone(0);
    ASSERT_TRUE(waitFor(host, [&] { return host.AudioPaused(); }))
        << "the device was kept for the silence it had not played";
    // A frame while the device closes is shown.
    Draw(2);
    EXPECT_TRUE(
        waitFor(host, [&] { return host.Stats().shownVersion == device::TheScreen().version; }));
    ASSERT_TRUE(waitFor(host, closed)) << "the device was never closed";
    recorded = ReadSamples(audioFile_);
    // The next tone opens it again.
    host.SetTone(750);
    EXPECT_TRUE(waitFor(host, [] { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }));
    EXPECT_TRUE(host.HasAudio());
    host.SetTone(0);
  }
  // The driver wrote a block of silence as it opened, paused, and would have
  // asked for the next one 3 s later: the tone, which would sound that late,
  // is dropped, and the device never plays it.
  EXPECT_LE(recorded.size(), static_cast<std::size_t>(kBlock))
      << "the device wrote " << recorded.size() / kBlock << " blocks";
}

#ifdef __linux__
// The program thread's voluntary context switches so far.
long VoluntarySwitches() {
  std::ifstream status("/proc/thread-self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// A long Delay with nothing to draw is one sleep: the thread gives up its core
// once or twice, not ten times a second. (A busy machine takes the core away
// more often, but those are the involuntary switches, not counted here.)
TEST_F(WindowHostOnDummyDrivers, ALongDelayIsOneSleep) {
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  Draw(1);
  host.PumpEvents();
  host.SleepUntil(host.NowMs() + 100);
  const long before = VoluntarySwitches();
  ASSERT_GE(before, 0);
  const std::uint64_t due = host.NowMs() + 1500;
  host.SleepUntil(due);
  const long slept = VoluntarySwitches() - before;
  EXPECT_GE(host.NowMs(), due);
  EXPECT_LE(slept, 3) << "a Delay of 1.5 s slept " << slept << " times";
}
#endif

// Without a device the audio subsystem is shut down again: nothing of it stays
// running (ALSA's hot-plug watch would wake the process ten times a second).
TEST_F(WindowHostOnDummyDrivers, TheAudioSubsystemQuitsWhenNoDeviceOpens) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WindowHost host;
  std::string error;
  ASSERT_TRUE(host.Open(error, {RendererOption::Software})) << error;
  Draw(1);
  host.PumpEvents();
  for (int i = 0; i < 400 && !host.AudioTried(); ++i) host.SleepUntil(host.NowMs() + 5);
  ASSERT_TRUE(host.AudioTried());
  EXPECT_FALSE(host.HasAudio());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  host.SetTone(440);  // silent, and harmless
}

}  // namespace
}  // namespace window
