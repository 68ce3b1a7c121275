/*
 * Gives tests a way to run a program body headless and then question what it left behind: the
 * animation frames as they passed, the JSON log, and the pixels and cells of saved screens. During
 * a run a wrapper host sits on top of the installed one, shows graphics frames to a callback and
 * passes the calls on. Afterwards the log readers search lines by pattern instead of parsing JSON,
 * and the tone traces are built on the decoded events. The screen readers take viewport or 1-based
 * cell coordinates and convert them to the screen's own.
 */
#include "tests/support/lesson_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <utility>

#include "device/cp437.h"

namespace lesson_run {

// ---- Frames -------------------------------------------------------------

FrameSpy::FrameSpy(device::Host& inner, FrameFn onDelay)
    : inner_(inner), onDelay_(std::move(onDelay)) {
  device::InstallHost(this);
}
// Puts the wrapped host back, so that host has to outlive the spy.
FrameSpy::~FrameSpy() { device::InstallHost(&inner_); }
std::uint64_t FrameSpy::NowMs() { return inner_.NowMs(); }
void FrameSpy::PumpEvents() { inner_.PumpEvents(); }
void FrameSpy::SleepUntil(std::uint64_t deadlineMs) { inner_.SleepUntil(deadlineMs); }
void FrameSpy::WaitForInput(device::WaitKind kind, long waitNumber, const device::KeyOffer& offer) {
  inner_.WaitForInput(kind, waitNumber, offer);
}
void FrameSpy::SetTone(unsigned hz) { inner_.SetTone(hz); }
void FrameSpy::Report(const device::DeviceEvent& event) {
  // The callback runs before the delay is passed on, so it sees the frame just drawn. It gets a
  // const reference; a test that wants to keep the picture must copy it.
  if (event.kind == device::DeviceEvent::Kind::Delay &&
      device::TheScreen().mode == device::DisplayMode::Graphics && onDelay_) {
    onDelay_(device::TheScreen());
  }
  inner_.Report(event);
}

HeadlessRun RunWithFrames(const std::function<void()>& body, const HeadlessOptions& options,
                          const FrameFn& onFrame) {
  return RunHeadless(
      [&] {
        // Built inside the body, because TheHost() must give the host installed for this run; the
        // spy then goes when the body ends.
        FrameSpy spy(device::TheHost(), onFrame);
        body();
      },
      options);
}

LessonRun RunLesson(Lesson lesson, std::int16_t page, const std::string& keys,
                    const FrameFn& onFrame) {
  LessonRun result;
  result.page = page;
  // The lesson works on result.page by reference, so the page it leaves is already in the result.
  // Of the options, {keys} sets keyScript and leaves the rest at their defaults.
  result.run = RunWithFrames([&] { lesson(result.page); }, {keys}, onFrame);
  return result;
}

// ---- The log ------------------------------------------------------------

namespace {

// A JSON string's body with \" and \\ put back (key names hold no other escapes).
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Steps over the backslash and keeps the character after it; a lone backslash at the end
    // stays.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<LogEvent> Events(const std::vector<std::string>& log) {
  static const std::regex kEv(R"re("ev":"([a-z]+)")re");
  static const std::regex kTime(R"re("t":(-?[0-9]+))re");
  // The leftmost of these members in the line supplies the value: group 1 is its name, group 2 the
  // number.
  static const std::regex kValue(R"re("(hz|ms|n|result|images|code)":(-?[0-9]+))re");
  static const std::regex kMode(R"re("mode":"([a-z]+)")re");
  // Takes a backslash together with the character after it, so an escaped quote does not end the
  // name.
  static const std::regex kKey(R"re("key":"((?:[^"\\]|\\.)*)")re");
  std::vector<LogEvent> events;
  for (const std::string& line : log) {
    std::smatch m;
    if (!std::regex_search(line, m, kEv)) continue;
    LogEvent e;
    e.ev = m[1];
    if (std::regex_search(line, m, kTime)) e.t = std::stol(m[1]);
    if (std::regex_search(line, m, kValue)) e.value = std::stol(m[2]);
    if (std::regex_search(line, m, kMode)) e.mode = m[1];
    if (std::regex_search(line, m, kKey)) e.key = Unescape(m[1]);
    events.push_back(std::move(e));
  }
  return events;
}

std::vector<std::string> ProgressLines(const std::vector<std::string>& log) {
  std::vector<std::string> members;
  const std::string marker = "\"ev\":\"progress\",";
  for (const std::string& line : log) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    // Drops the closing brace too: in {"ev":"progress","kind":"x"} the line has 28 characters, at
    // is 1 and the marker 16 long, which leaves 28 - 1 - 16 - 1 = 10, "kind":"x".
    members.push_back(line.substr(at + marker.size(), line.size() - at - marker.size() - 1));
  }
  return members;
}

namespace {

// A letter and a number, "S440". (Appended rather than concatenated: GCC 12's
// -Wrestrict misfires on a literal + std::to_string in optimised builds.)
std::string Tagged(char tag, long value) {
  std::string entry(1, tag);
  entry += std::to_string(value);
  return entry;
}

// The sound, nosound and delay events from the first initgraph on, up to the
// first wait after it when `toWait`.
std::vector<std::string> ToneEntries(const std::vector<std::string>& log, bool toWait) {
  std::vector<std::string> out;
  bool graphics = false;
  for (const LogEvent& e : Events(log)) {
    if (e.ev == "initgraph") graphics = true;
    // Tested before the wait below, so text-mode waits ahead of the graphics page do not end the
    // trace. The flag stays set after closegraph, so later text-mode delays are still listed.
    if (!graphics) continue;
    if (toWait && e.ev == "wait") break;
    if (e.ev == "sound") out.push_back(Tagged('S', e.value));
    if (e.ev == "nosound") out.push_back("N");
    if (e.ev == "delay") out.push_back(Tagged('D', e.value));
  }
  return out;
}

}  // namespace

std::vector<std::string> GraphicsTones(const std::vector<std::string>& log) {
  return ToneEntries(log, false);
}

std::string GraphicsPageTrace(const HeadlessRun& run) {
  std::string trace;
  for (const std::string& entry : ToneEntries(run.log, true)) trace += entry + " ";
  return trace;
}

// Counts text-mode delays as well as graphics ones: 5, 20, 7 and 3 ms give 35.
long TotalDelayMs(const std::vector<LogEvent>& events) {
  long total = 0;
  for (const LogEvent& e : events)
    if (e.ev == "delay") total += e.value;
  return total;
}

std::string LogLineText(const std::string& line) {
  const std::string key = "\"text\":\"";
  const std::size_t at = line.find(key);
  std::string text;
  if (at == std::string::npos) return text;
  // Stops at the first bare quote; escaped ones are consumed inside the loop together with their
  // backslash.
  for (std::size_t i = at + key.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\' || i + 1 >= line.size()) {
      text += line[i];
      continue;
    }
    const char e = line[++i];
    if (e == 'n') {
      text += '\n';
    } else if (e == 'u' && i + 4 < line.size()) {
      cp437::AppendUtf8(text,
                        static_cast<char32_t>(std::stoul(line.substr(i + 1, 4), nullptr, 16)));
      // Moves to the last of the four hex digits; the loop's own step then passes it.
      i += 4;
    } else {
      text += e;
    }
  }
  return text;
}

std::string LastLogText(const std::vector<std::string>& log, const std::string& marker) {
  // The search ends at the last matching line even if that has no "text" member; the result is
  // then empty.
  for (auto l = log.rbegin(); l != log.rend(); ++l)
    if (l->find(marker) != std::string::npos) return LogLineText(*l);
  return "";
}

// A matching line without a "text" member still adds an empty string, so the result has as many
// entries as CountLines gives for the marker.
std::vector<std::string> LogTexts(const std::vector<std::string>& log, const std::string& marker) {
  std::vector<std::string> texts;
  for (const std::string& l : log)
    if (l.find(marker) != std::string::npos) texts.push_back(LogLineText(l));
  return texts;
}

bool HasLine(const HeadlessRun& run, const std::string& text) {
  return CountLines(run.log, text) > 0;
}

// Counts lines, not occurrences, by plain substring: "hz":44 also matches a line with "hz":440, so
// include the delimiter that follows.
long CountLines(const std::vector<std::string>& log, const std::string& text) {
  return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

// ---- Pixels -------------------------------------------------------------

int Px(const Screen& s, int vx, int vy) {
  // Viewport (9, 9) is screen (10, 30), index 30 * 640 + 10 = 19210. Nothing is clipped, so the
  // point must lie on the screen.
  return s.pixels[(vy + kViewY) * device::kScreenWidthPx + vx + kViewX];
}

namespace {

bool OneOf(int colour, std::initializer_list<int> colours) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

}  // namespace

// An inverted box, such as ExtentIn returns when it finds nothing, counts 0.
int CountIn(const Screen& s, Box b, std::initializer_list<int> colours) {
  int n = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x)
      if (OneOf(Px(s, x, y), colours)) ++n;
  return n;
}

int Count(const Screen& s, std::initializer_list<int> colours) {
  return CountIn(s, {0, 0, kViewW - 1, kViewH - 1}, colours);
}

Box ExtentIn(const Screen& s, Box area, std::initializer_list<int> colours) {
  // Starts inside out, so the first match sets both corners: a pixel at (5, 7) gives {5, 7, 5, 7}.
  Box b{kViewW, kViewH, -1, -1};
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x)
      if (OneOf(Px(s, x, y), colours)) {
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
  return b;
}

Box Extent(const Screen& s, std::initializer_list<int> colours) {
  return ExtentIn(s, {0, 0, kViewW - 1, kViewH - 1}, colours);
}

// Compares palette indices, not shown colours; an empty block counts as equal.
bool SameBlock(const Screen& a, int ax, int ay, const Screen& b, int bx, int by, int w, int h) {
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx)
      if (Px(a, ax + dx, ay + dy) != Px(b, bx + dx, by + dy)) return false;
  return true;
}

int DifferingPixels(const Screen& a, const Screen& b, std::string& where,
                    const std::function<bool(int x, int y)>& ignored) {
  constexpr int kWidth = device::kScreenWidthPx;
  int count = 0;
  for (int i = 0; i < kWidth * device::kScreenHeightPx; ++i) {
    // Compares through each screen's palette, so different indices that show the same colour are
    // no difference.
    if (a.palette[a.pixels[i]] == b.palette[b.pixels[i]]) continue;
    // The callback gets whole-screen coordinates, not viewport ones.
    if (ignored && ignored(i % kWidth, i / kWidth)) continue;
    // Differences after the twelfth are still counted, only not described. Text is appended to
    // `where`, which is not cleared first.
    if (count++ < 12) {
      where += '(';
      where += std::to_string(i % kWidth);
      where += ", ";
      where += std::to_string(i / kWidth);
      where += ": ";
      where += std::to_string(a.palette[a.pixels[i]]);
      where += " not ";
      where += std::to_string(b.palette[b.pixels[i]]);
      where += ") ";
    }
  }
  return count;
}

// ---- Text ---------------------------------------------------------------

const device::TextCell& At(const Screen& s, int col, int row) { return s.Cell(col - 1, row - 1); }

// One byte for each cell, so the result can be compared with CP437 bytes; a character beyond one
// byte is cut by the cast and needs Utf8Cells.
std::string Cells(const Screen& s, int col, int row, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += static_cast<char>(s.Cell(c - 1, row - 1).ch);
  return text;
}

// `length` counts cells, not bytes: the 15 cells of "Órbita, µ ≤ 0,5" give 19 bytes.
std::string Utf8Cells(const Screen& s, int col, int row, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += device::TextGlyphUtf8(s.Cell(c - 1, row - 1).ch);
  return text;
}

void ExpectCells(const Screen& s, std::initializer_list<CellText> texts) {
  for (const CellText& e : texts) {
    // Reads as many cells as the text has characters, so what follows on the row is not checked.
    // EXPECT_EQ does not stop the test, and later texts are still compared.
    EXPECT_EQ(Cells(s, e.col, e.row, static_cast<int>(e.text.size())), std::string(e.text.bytes()))
        << "at column " << e.col << ", row " << e.row;
  }
}

}  // namespace lesson_run
