#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/host/host.h"
#include "device/runtime_internal.h"
#include "tests/support/headless_run.h"

namespace {

// A clock the test moves by hand; records what the device asks of the host.
struct FakeHost : device::Host {
  std::uint64_t now = 0;
  std::vector<std::uint64_t> sleeps;  // deadlines asked for
  std::vector<unsigned> tones;
  std::uint64_t NowMs() override { return now; }
  void PumpEvents() override {}
  void SleepUntil(std::uint64_t deadline) override {
    sleeps.push_back(deadline);
    now = std::max(now, deadline);
  }
  void WaitForInput(device::WaitKind, long, const device::KeyOffer&) override {
    now += 5000;  // the user takes a while
    device::PushKey(device::CharacterKey(' '));
  }
  void SetTone(unsigned hz) override { tones.push_back(hz); }
};

// Runs body on the fake host and returns the exit code.
template <typename Body>
int RunOnFake(FakeHost& host, Body body) {
  device::Host* previous = device::InstalledHost();
  device::InstallHost(&host);
  const int code = device::RunProgram(body);
  device::InstallHost(previous);
  return code;
}

TEST(Delay, KeepsTimeAgainstADeadlineSoDrawingTimeDoesNotAddUp) {
  FakeHost host;
  RunOnFake(host, [&] {
    Delay(20);        // 0 -> 20
    host.now += 5;    // drawing took 5 ms
    Delay(20);        // still due at 40
    host.now += 30;   // drawing overran the next step: 70
    Delay(20);        // due at 60, already past: no sleep beyond now
    Delay(20);        // 80: back on the grid
    host.now += 150;  // far behind (230): start afresh
    Delay(20);        // 250
    ReadKey();        // the wait for the user ends the run of delays (5250)
    Delay(20);        // 5270
  });
  EXPECT_EQ(host.sleeps, (std::vector<std::uint64_t>{20, 40, 60, 80, 250, 5270}));
}

// A graphics page keeps time from the moment it entered the mode: its first
// picture is drawn in its first delay's time, as later ones are in theirs.
TEST(Delay, AGraphicsPageKeepsTimeFromEnteringTheMode) {
  FakeHost host;
  RunOnFake(host, [&] {
    const std::string data = KINETRA_DATA_DIR;
    int driver = Detect, mode = 0;
    ReadKey();  // a text page's wait for the user: 5000
    InitGraph(driver, mode, CpStr::FromBytes(data));
    host.now += 4;  // the first picture took 4 ms (a stall): 5004
    Delay(20);      // due at 5020, 20 ms after the page began
    Delay(20);      // 5040
    CloseGraph();
    ReadKey();  // 10040
    InitGraph(driver, mode, CpStr::FromBytes(data));
    host.now += 150;  // drawing far beyond the clock's slack (10190): start afresh
    Delay(20);        // 10210
  });
  EXPECT_EQ(host.sleeps, (std::vector<std::uint64_t>{5020, 5040, 10210}));
}

TEST(Speaker, ToneIsTheNearestTheTimerCanMakeAndLogsTheAskedFrequency) {
  FakeHost host;
  RunOnFake(host, [] {
    Sound(500);    // divisor 2386: 500.08 Hz
    Sound(10000);  // divisor 119: 10026.7 Hz
    Sound(0);
    NoSound();
  });
  // Silenced when the run starts and when it ends.
  EXPECT_EQ(host.tones, (std::vector<unsigned>{0, 500, 10027, 0, 0, 0}));
  const HeadlessRun run = RunHeadless([] {
    Sound(440);
    Delay(25);
    NoSound();
  });
  EXPECT_EQ(run.log, (std::vector<std::string>{
                         R"({"t":0,"ev":"sound","hz":440})", R"({"t":0,"ev":"delay","ms":25})",
                         R"({"t":25,"ev":"nosound"})", R"({"t":25,"ev":"exit","code":0})"}));
}

TEST(Runtime, HaltUnwindsToTheEntryPointReleasingWhatTheProgramHolds) {
  bool released = false, ranOn = false;
  const HeadlessRun run = RunHeadless([&] {
    struct Held {
      bool& released;
      ~Held() { released = true; }
    } held{released};
    Halt(7);
    ranOn = true;
  });
  EXPECT_EQ(run.exitCode, 7);
  EXPECT_TRUE(released);
  EXPECT_FALSE(ranOn);
  EXPECT_EQ(run.log.back(), R"({"t":0,"ev":"exit","code":7})");
}

TEST(Runtime, RunErrorReportsOnScreenAndStderrThenEndsWithItsCode) {
  const HeadlessRun run = RunHeadless([] {
    GotoXY(5, 3);
    RunError(106, "text2A.tex");
  });
  EXPECT_EQ(run.exitCode, 106);
  EXPECT_EQ(run.errors, "Runtime error 106\nFile: text2A.tex\n");
  std::string row;
  for (int col = 4; col < 21; ++col) row += static_cast<char>(device::TheScreen().Cell(col, 2).ch);
  EXPECT_EQ(row, "Runtime error 106");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 4);
  ASSERT_GE(run.log.size(), 2u);
  EXPECT_EQ(run.log[run.log.size() - 2],
            R"({"t":0,"ev":"error","text":"Runtime error 106","detail":"File: text2A.tex"})");
  EXPECT_EQ(run.log.back(), R"({"t":0,"ev":"exit","code":106})");
}

// Where no standard error is read (a Windows window program), the screen names
// the file too, in CP437 ('?' for a letter it has not got); stderr and the
// host get the same lines as ever.
TEST(Runtime, RunErrorNamesTheFileOnScreenWhereAsked) {
  device::ShowErrorFileOnScreen(true);
  const HeadlessRun run =
      RunHeadless([] { RunError(2, "C:\\Mis Programas \u00e9\\\u041f\\intr1.tex"); });
  device::ShowErrorFileOnScreen(false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "Runtime error 2\nFile: C:\\Mis Programas \u00e9\\\u041f\\intr1.tex\n");
  const auto row = [](int row0) {
    std::string text;
    for (int col = 0; col < 80; ++col)
      text += static_cast<char>(device::TheScreen().Cell(col, row0).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(0), "Runtime error 2");
  EXPECT_EQ(row(1), "File: C:\\Mis Programas \x82\\?\\intr1.tex");
  EXPECT_EQ(WhereY(), 3);
}

TEST(Runtime, HaltWithErrorSendsTheMessageToStderrAndTheHostAsUtf8) {
  const HeadlessRun run = RunHeadless([] { HaltWithError(1, "Graphics error: µ ═"_cp); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "Graphics error: µ ═\n");
  ASSERT_GE(run.log.size(), 2u);
  EXPECT_EQ(run.log[run.log.size() - 2], R"({"t":0,"ev":"error","text":"Graphics error: µ ═"})");
}

// A host whose user looks at the screen for a few waits, then presses a key or
// closes the window.
struct WatchingHost : FakeHost {
  int idleWaits = 0;
  bool closes = false;
  int waits = 0;
  void WaitForInput(device::WaitKind, long, const device::KeyOffer&) override {
    if (++waits <= idleWaits) return;
    if (closes) {
      device::RequestQuit();
    } else {
      device::PushKey(device::CharacterKey('x'));
    }
  }
};

TEST(Runtime, TheFinalScreenIsHeldUntilAFreshKeyOrTheWindowIsClosed) {
  for (const bool closes : {false, true}) {
    WatchingHost host;
    host.idleWaits = 3;
    host.closes = closes;
    EXPECT_EQ(RunOnFake(host, [] { RunError(2, "intr1.tex"); }), 2);
    device::Host* previous = device::InstalledHost();
    device::InstallHost(&host);
    // A key typed before the end does not count: it could not have been meant.
    device::PushKey(device::CharacterKey('a'));
    device::HoldFinalScreen();
    // Nothing is left for a program that is no longer there (after a close,
    // KeyPressed would end the program that has already ended).
    const bool keyLeft = !closes && KeyPressed();
    device::InstallHost(previous);
    EXPECT_EQ(host.waits, 4) << closes;
    EXPECT_FALSE(keyLeft) << closes;
  }
}

TEST(Runtime, AQuitRequestEndsTheProgramWithCodeZeroAtItsNextDelayOrWait) {
  for (int step = 0; step < 3; ++step) {
    bool ranOn = false;
    const HeadlessRun run = RunHeadless(
        [&] {
          device::RequestQuit();
          if (step == 0) Delay(10);
          if (step == 1) KeyPressed();
          if (step == 2) ReadKey();
          ranOn = true;
        },
        {"a"});
    EXPECT_EQ(run.exitCode, 0) << step;
    EXPECT_FALSE(ranOn) << step;
    EXPECT_TRUE(run.waits.empty()) << step;
  }
}

TEST(Runtime, EveryRunStartsFromAFreshDevice) {
  RunHeadless([] {
    Window(5, 5, 10, 10);
    TextColor(Red);
    TextBackground(Blue);
    Write("x"_cp);
    SetNumLock(false);
    device::PushKey(device::CharacterKey('q'));
    device::RequestQuit();
  });
  bool numLock = false, keyWaiting = true;
  int x = 0, y = 0;
  const HeadlessRun run = RunHeadless([&] {
    numLock = NumLockOn();
    keyWaiting = KeyPressed();
    GotoXY(80, 25);  // only possible in the full screen window
    x = WhereX();
    y = WhereY();
    Write("y"_cp);
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(numLock);
  EXPECT_FALSE(keyWaiting);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 25);
  const device::Screen& screen = device::TheScreen();
  EXPECT_EQ(screen.Cell(4, 4).ch, ' ');  // the earlier run's text is gone
  EXPECT_EQ(screen.mode, device::DisplayMode::Text);
  // The last cell scrolled the screen: "y" is now on row 24 in the default colours.
  EXPECT_EQ(screen.Cell(79, 23).ch, 'y');
  EXPECT_EQ(screen.Cell(79, 23).fg, 7);
  EXPECT_EQ(screen.Cell(79, 23).bg, 0);
}

}  // namespace
