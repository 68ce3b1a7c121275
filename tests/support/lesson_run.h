// Helpers for lesson tests, on top of RunHeadless: a lesson run with every
// animation frame shown to the test, the log's JSON lines as events, tone and
// delay traces, pixel counts and boxes in the lesson viewport, and text cells.
//
//   std::vector<int> reds;
//   lesson_run::LessonRun lesson = lesson_run::RunLesson(
//       FrictionLesson, 5, "PgDn PgDn",
//       [&](const device::Screen& s) { reds.push_back(lesson_run::Count(s, {Red})); });
//   lesson.page                      the page the lesson left
//   lesson_run::GraphicsTones(lesson.run.log)   {"S500", "D20", "N", ...}
//   lesson_run::Cells(lesson.run.waits[0], col, row, length)   1-based text cells
//
// Everything is in namespace lesson_run, so a test's own helpers of the same
// names do not clash; a test that keeps none may say `using namespace lesson_run;`.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "device/cp437.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"

namespace lesson_run {

using device::Screen;

// ---- Frames -------------------------------------------------------------

// Receives the screen at every Delay the program makes in graphics mode.
using FrameFn = std::function<void(const Screen&)>;

// Stands between the device layer and the installed host while it lives and
// hands the screen to `onDelay` at every Delay of a graphics page: the frames
// of an animation. Create it inside a RunHeadless body (RunLesson and
// RunWithFrames do).
class FrameSpy final : public device::Host {
 public:
  FrameSpy(device::Host& inner, FrameFn onDelay);
  ~FrameSpy() override;
  FrameSpy(const FrameSpy&) = delete;
  FrameSpy& operator=(const FrameSpy&) = delete;

  std::uint64_t NowMs() override;
  void PumpEvents() override;
  void SleepUntil(std::uint64_t deadlineMs) override;
  void WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) override;
  void SetTone(unsigned hz) override;
  void Report(const device::DeviceEvent& event) override;

 private:
  device::Host& inner_;
  FrameFn onDelay_;
};

// RunHeadless, with every graphics frame shown to onFrame (none when empty).
HeadlessRun RunWithFrames(const std::function<void()>& body, const HeadlessOptions& options,
                          const FrameFn& onFrame);

// A lesson run and the page number the lesson left.
struct LessonRun {
  HeadlessRun run;
  std::int16_t page = 0;
};

using Lesson = void (*)(std::int16_t& page);

// Runs `lesson` entered at `page` with the key script; onFrame (if given) sees
// every graphics frame.
LessonRun RunLesson(Lesson lesson, std::int16_t page, const std::string& keys,
                    const FrameFn& onFrame = {});

// ---- A host of the test's own ------------------------------------------

// A host that does nothing but keep the events reported to it: for tests that
// drive the device layer directly, without RunHeadless.
class QuietHost final : public device::Host {
 public:
  std::uint64_t NowMs() override { return 0; }
  void PumpEvents() override {}
  void SleepUntil(std::uint64_t) override {}
  void WaitForInput(device::WaitKind, long, const device::KeyOffer&) override {}
  void SetTone(unsigned) override {}
  void Report(const device::DeviceEvent& event) override { events.push_back(event); }

  std::vector<device::DeviceEvent> events;
};

// ---- The log ------------------------------------------------------------

// One JSON log line.
struct LogEvent {
  long t = -1;      // virtual ms
  std::string ev;   // "sound", "nosound", "delay", "wait", "key", "initgraph", "closegraph", "exit"
  long value = -1;  // the number the event carries: hz, ms, n, result, images, code; -1 none
  std::string mode;  // wait: "text" or "graphics"
  std::string key;   // key: the key's name
};

std::vector<LogEvent> Events(const std::vector<std::string>& log);

// The members of each progress line ({"ev":"progress",...}), without the time
// and the event name: "\"kind\":\"lesson\",\"chapter\":1,...".
std::vector<std::string> ProgressLines(const std::vector<std::string>& log);

// The sound, nosound and delay events from the first initgraph on (to the end
// of the log), as "S500", "N", "D20".
std::vector<std::string> GraphicsTones(const std::vector<std::string>& log);

// The same events from the first initgraph to the first wait after it (the
// graphics page's animation), as one string "S350 N D20 " (each entry followed
// by a blank).
std::string GraphicsPageTrace(const HeadlessRun& run);

// The sum of the delays' ms.
long TotalDelayMs(const std::vector<LogEvent>& events);

// A log line's "text" member, JSON unescaped ("" when it has none).
std::string LogLineText(const std::string& line);
// The "text" member, JSON unescaped, of the last log line that contains
// `marker` (e.g. "\"ev\":\"view\"": what the finished picture shows and says as
// a reader gets it); empty when no line does.
std::string LastLogText(const std::vector<std::string>& log, const std::string& marker);
// The same of every line that contains `marker`, in order.
std::vector<std::string> LogTexts(const std::vector<std::string>& log, const std::string& marker);

// Whether some log line contains `text`; how many do.
bool HasLine(const HeadlessRun& run, const std::string& text);
long CountLines(const std::vector<std::string>& log, const std::string& text);

// ---- Pixels -------------------------------------------------------------

// The lesson viewport: screen point (1, 21), 638 pixels wide; its last rows
// hold the top of the page footer, which the lessons leave alone, so the area
// looked at is 435 rows high.
inline constexpr int kViewX = 1;
inline constexpr int kViewY = 21;
inline constexpr int kViewW = 638;
inline constexpr int kViewH = 435;

// Palette index at viewport point (vx, vy).
int Px(const Screen& s, int vx, int vy);

struct Box {
  int x1, y1, x2, y2;  // viewport, inclusive
};

// Pixels of the given colours inside the box, or in the whole viewport.
int CountIn(const Screen& s, Box b, std::initializer_list<int> colours);
int Count(const Screen& s, std::initializer_list<int> colours);

// The bounding box of the pixels of the given colours in the viewport, or
// inside `area`; {kViewW, kViewH, -1, -1} when there are none.
Box Extent(const Screen& s, std::initializer_list<int> colours);
Box ExtentIn(const Screen& s, Box area, std::initializer_list<int> colours);

// Whether the w x h viewport block at (ax, ay) of `a` equals the one at (bx, by) of `b`.
bool SameBlock(const Screen& a, int ax, int ay, const Screen& b, int bx, int by, int w, int h);

// Screen pixels (whole 640 x 480) whose shown colours differ between the two
// screens, except where ignored(x, y); the first twelve are described in `where`.
int DifferingPixels(const Screen& a, const Screen& b, std::string& where,
                    const std::function<bool(int x, int y)>& ignored = {});

// ---- Text ---------------------------------------------------------------

// Text screen cell at column `col`, row `row` (1-based).
const device::TextCell& At(const Screen& s, int col, int row);

// `length` CP437 characters of a text screen from column `col`, row `row` (1-based).
std::string Cells(const Screen& s, int col, int row, int length);
// The same cells as UTF-8 text (each cell's character, CP437 or beyond).
std::string Utf8Cells(const Screen& s, int col, int row, int length);

// A text expected at a cell (1-based column and row).
struct CellText {
  int col, row;
  CpStr text;
};
// Expects each text at its cells, saying where one differs.
void ExpectCells(const Screen& s, std::initializer_list<CellText> texts);

}  // namespace lesson_run
