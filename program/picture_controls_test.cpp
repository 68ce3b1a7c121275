// The picture controls as a student meets them: a whole tour runs exactly as
// it did without them while no new key is pressed; a replay, a pause and a
// slower speed change the frames, tones and delays as they promise; every
// other key pressed while a picture moves is still thrown away.
#include "device/picture_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "chapter2/lessons.h"
#include "device/graph.h"
#include "device/key_offer.h"
#include "device/messages.h"
#include "program/program.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using lesson_run::Events;
using lesson_run::LogEvent;

std::size_t FrameHash(const device::Screen& s) {
  const std::string_view pixels(reinterpret_cast<const char*>(s.pixels.data()), s.pixels.size());
  const std::string_view palette(reinterpret_cast<const char*>(s.palette.data()), s.palette.size());
  return std::hash<std::string_view>{}(pixels)*31 + std::hash<std::string_view>{}(palette);
}

struct Recorded {
  HeadlessRun run;
  std::vector<std::size_t> frames;  // every graphics frame, then every wait's screen
};

Recorded Record(const std::function<void()>& body, const std::string& keys) {
  Recorded r;
  r.run = lesson_run::RunWithFrames(
      body, {keys}, [&](const device::Screen& s) { r.frames.push_back(FrameHash(s)); });
  for (const device::Screen& s : r.run.waits) r.frames.push_back(FrameHash(s));
  return r;
}

// The log as it was before the controls existed: without the lines that say
// a picture moves, and without the controls a wait offers.
std::vector<std::string> WithoutControls(const std::vector<std::string>& log) {
  static const std::regex controls(R"(,"controls":"[^"]*")");
  std::vector<std::string> out;
  for (const std::string& line : log) {
    if (line.find("\"ev\":\"moving\"") != std::string::npos) continue;
    out.push_back(std::regex_replace(line, controls, ""));
  }
  return out;
}

// Sound, nosound and delay events of the log (the animations' timing).
std::vector<LogEvent> Timing(const std::vector<std::string>& log) {
  std::vector<LogEvent> out;
  for (const LogEvent& e : Events(log))
    if (e.ev == "sound" || e.ev == "nosound" || e.ev == "delay") out.push_back(e);
  return out;
}

std::string TourKeys() {
  std::string keys = "Space";  // the title screen
  for (int chapter = 1; chapter <= 2; ++chapter) {
    keys += " Down Enter Space";
    for (int page = chapter == 1 ? 11 : 12; page > 0; --page) keys += " PgDn";
  }
  return keys + " Down Down Enter";  // Quit
}

TEST(PictureControls, AWholeTourWithNoNewKeyIsTheTourWithoutThem) {
  const Recorded with = Record(KinetraProgram, TourKeys());
  device::SetPictureControlsEnabled(false);
  const Recorded without = Record(KinetraProgram, TourKeys());
  device::SetPictureControlsEnabled(true);
  ASSERT_EQ(with.run.exitCode, 0) << with.run.errors;
  ASSERT_EQ(without.run.exitCode, 0) << without.run.errors;
  // Every picture of both chapters moved under the controls.
  EXPECT_EQ(lesson_run::CountLines(with.run.log, R"("ev":"moving","on":true)"), 11);
  EXPECT_EQ(lesson_run::CountLines(without.run.log, R"("ev":"moving")"), 0);
  EXPECT_GT(with.frames.size(), 1000u);
  EXPECT_EQ(with.frames, without.frames);
  // Times, tones, delays, waits, keys and progress: line for line the same.
  const std::vector<std::string> stripped = WithoutControls(with.run.log);
  EXPECT_EQ(stripped.size(), without.run.log.size());
  for (std::size_t i = 0; i < stripped.size() && i < without.run.log.size(); ++i) {
    ASSERT_EQ(stripped[i], without.run.log[i]) << "log line " << i + 1;
  }
}

// The graphics page's events from its initgraph to its first wait.
std::vector<LogEvent> PictureTiming(const HeadlessRun& run, int initgraph) {
  std::vector<LogEvent> out;
  int seen = 0;
  for (const LogEvent& e : Events(run.log)) {
    if (e.ev == "initgraph") ++seen;
    if (seen != initgraph) continue;
    if (e.ev == "wait") break;
    if (e.ev == "sound" || e.ev == "nosound" || e.ev == "delay") out.push_back(e);
  }
  return out;
}

TEST(PictureControls, AReplayPlaysTheSameFramesAndTonesAgain) {
  struct Lesson {
    const char* name;
    lesson_run::Lesson lesson;
    std::int16_t page;
    const char* keys;  // the text page's key, R on the picture, then PgDn
  };
  for (const Lesson& l : {Lesson{"car and box", FirstLawExampleLesson, 2, "Space R PgDn"},
                          Lesson{"satellite", CircularMotionLesson, 2, "Space r PgDn"}}) {
    std::vector<std::vector<std::size_t>> runs(1);
    // As the chapter loop does: the lesson is entered again while its page stays.
    struct {
      HeadlessRun run;
      std::int16_t page;
    } r{{}, l.page};
    r.run = lesson_run::RunWithFrames(
        [&] {
          SetLessonChapter(1);
          while (r.page == l.page) l.lesson(r.page);
          SetLessonChapter(0);
        },
        {l.keys}, [&](const device::Screen& s) { runs.back().push_back(FrameHash(s)); });
    ASSERT_EQ(r.run.exitCode, 0) << l.name << r.run.errors;
    EXPECT_EQ(r.page, l.page + 1) << l.name;
    // Split the frames at the replay: both runs have the same count.
    ASSERT_EQ(runs[0].size() % 2, 0u) << l.name;
    const std::size_t half = runs[0].size() / 2;
    const std::vector<std::size_t> first(runs[0].begin(), runs[0].begin() + half);
    const std::vector<std::size_t> second(runs[0].begin() + half, runs[0].end());
    EXPECT_EQ(first, second) << l.name;
    // The replay's picture is the finished picture again.
    ASSERT_EQ(r.run.waits.size(), 3u) << l.name;
    EXPECT_EQ(FrameHash(r.run.waits[1]), FrameHash(r.run.waits[2])) << l.name;
    // Its tones and delays, shifted by the first run's length.
    const std::vector<LogEvent> a = PictureTiming(r.run, 1);
    const std::vector<LogEvent> b = PictureTiming(r.run, 2);
    ASSERT_EQ(a.size(), b.size()) << l.name;
    ASSERT_FALSE(a.empty()) << l.name;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].ev, b[i].ev) << l.name << " #" << i;
      EXPECT_EQ(a[i].value, b[i].value) << l.name << " #" << i;
      EXPECT_EQ(b[i].t - b[0].t, a[i].t - a[0].t) << l.name << " #" << i;
    }
    // The text page is not shown again: one text-page progress, two pictures.
    EXPECT_EQ(lesson_run::CountLines(r.run.log, R"("page":"text")"), 1) << l.name;
    EXPECT_EQ(lesson_run::CountLines(r.run.log, R"("page":"picture")"), 2) << l.name;
  }
}

TEST(PictureControls, APauseMovesEveryLaterFrameAndToneByExactlyItsLength) {
  const Recorded plain = Record(
      [] {
        std::int16_t p = 5;
        FrictionLesson(p);
      },
      "PgDn PgDn");
  for (const int pauseMs : {1, 700, 2500}) {
    const Recorded paused = Record(
        [] {
          std::int16_t p = 5;
          FrictionLesson(p);
        },
        "PgDn pause:" + std::to_string(pauseMs) + " PgDn");
    ASSERT_EQ(paused.run.exitCode, 0) << paused.run.errors;
    EXPECT_EQ(paused.frames, plain.frames) << pauseMs;
    const std::vector<LogEvent> events = Events(paused.run.log);
    long pausedAt = -1;
    for (const LogEvent& e : events) {
      if (e.ev == "pause") pausedAt = e.t;
      if (e.ev == "resume") {
        EXPECT_EQ(e.t - pausedAt, pauseMs);
        EXPECT_EQ(e.value, pauseMs);
      }
    }
    ASSERT_GE(pausedAt, 0) << pauseMs;
    // The pause comes at the end of the first step.
    const std::vector<LogEvent> a = Timing(plain.run.log);
    const std::vector<LogEvent> b = Timing(paused.run.log);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(b[i].ev, a[i].ev) << i;
      EXPECT_EQ(b[i].value, a[i].value) << i;
      EXPECT_EQ(b[i].t, a[i].t + (b[i].t > pausedAt ? pauseMs : 0)) << pauseMs << " #" << i;
    }
  }
}

TEST(PictureControls, HalfAndQuarterSpeedLengthenEveryDelayAndTone) {
  const auto lesson = [] {
    std::int16_t p = 6;
    ActionReactionLesson(p);
  };
  const std::vector<LogEvent> full = Timing(Record(lesson, "PgDn PgDn").run.log);
  ASSERT_FALSE(full.empty());
  const struct {
    const char* keys;
    int factor;
    const char* speed;
  } cases[] = {{"PgDn early:- PgDn", 2, "1/2"},
               {"PgDn early:- early:- early:- PgDn", 4, "1/4"},
               {"PgDn early:- early:- early:+ PgDn", 2, "1/2"}};
  for (const auto& c : cases) {
    const HeadlessRun run = Record(lesson, c.keys).run;
    ASSERT_EQ(run.exitCode, 0) << c.keys << run.errors;
    EXPECT_TRUE(lesson_run::HasLine(run, std::string(R"("ev":"speed","speed":")") + c.speed + "\""))
        << c.keys;
    const std::vector<LogEvent> slow = Timing(run.log);
    ASSERT_EQ(slow.size(), full.size()) << c.keys;
    // The keys come during the first delay; from the second on, every delay
    // is `factor` times as long, and so is the time between any two events.
    std::size_t second = 0;
    for (std::size_t i = 0, delays = 0; i < full.size(); ++i)
      if (full[i].ev == "delay" && ++delays == 2) second = i;
    ASSERT_GT(second, 0u);
    for (std::size_t i = second; i < full.size(); ++i) {
      EXPECT_EQ(slow[i].ev, full[i].ev) << c.keys << " #" << i;
      if (full[i].ev == "delay") {
        EXPECT_EQ(slow[i].value, full[i].value * c.factor) << i;
      }
      if (full[i].ev == "sound") {
        EXPECT_EQ(slow[i].value, full[i].value) << "pitch stays";
      }
      EXPECT_EQ(slow[i].t - slow[second].t, (full[i].t - full[second].t) * c.factor)
          << c.keys << " #" << i;
    }
  }
}

// Yellow pixels of the controls' note on the footer line (screen rows 464 to 471).
int NotePixels(const device::Screen& s) {
  int n = 0;
  for (int y = 464; y <= 471; ++y)
    for (int x = 0; x < device::kScreenWidthPx; ++x)
      n += s.pixels[static_cast<std::size_t>(y) * device::kScreenWidthPx + x] == Yellow;
  return n;
}

// Keeps the screen as it stands while a picture is paused (the wait numbered 0).
class PauseSpy final : public device::Host {
 public:
  explicit PauseSpy(device::Host& inner) : inner_(inner) { device::InstallHost(this); }
  ~PauseSpy() override { device::InstallHost(&inner_); }
  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void PumpEvents() override { inner_.PumpEvents(); }
  void SleepUntil(std::uint64_t deadlineMs) override { inner_.SleepUntil(deadlineMs); }
  void WaitForInput(device::WaitKind kind, long n, const device::KeyOffer& offer) override {
    if (n == 0) {
      paused.push_back(device::TheScreen());
      offers.push_back(device::KeyOfferControlTokens(offer));
      tones.push_back(tone);
    }
    inner_.WaitForInput(kind, n, offer);
  }
  void SetTone(unsigned hz) override {
    tone = hz;
    inner_.SetTone(hz);
  }
  void Report(const device::DeviceEvent& event) override { inner_.Report(event); }

  std::vector<device::Screen> paused;
  std::vector<std::string> offers;
  std::vector<unsigned> tones;
  unsigned tone = 0;

 private:
  device::Host& inner_;
};

TEST(PictureControls, TheFooterSaysPausedOrTheSpeedAndComesBackWhenThePictureEnds) {
  const auto lesson = [] {
    std::int16_t p = 5;
    FrictionLesson(p);
  };
  const HeadlessRun plain = Record(lesson, "PgDn PgDn").run;
  std::vector<device::Screen> paused;
  std::vector<std::string> offers;
  std::vector<unsigned> tones;
  std::vector<int> notes;
  const HeadlessRun run = lesson_run::RunWithFrames(
      [&] {
        PauseSpy spy(device::TheHost());
        lesson();
        paused = spy.paused;
        offers = spy.offers;
        tones = spy.tones;
      },
      {"PgDn early:- pause:300 PgDn"},
      [&](const device::Screen& s) { notes.push_back(NotePixels(s)); });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Paused once: the speaker silent, the note on the footer, the controls offered.
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_GT(NotePixels(paused[0]), 50);
  EXPECT_EQ(tones[0], 0u);
  EXPECT_EQ(offers[0], "Resume Slower Faster");
  // Half speed: from the step after the keys on, every frame has the note ...
  ASSERT_GT(notes.size(), 3u);
  EXPECT_EQ(notes[0], 0);
  for (std::size_t i = 1; i < notes.size(); ++i) EXPECT_GT(notes[i], 50) << "frame " << i;
  // ... and the finished picture has its footer back, as at full speed.
  EXPECT_EQ(FrameHash(run.waits.back()), FrameHash(plain.waits.back()));
}

// The columns of the note's yellow pixels: the first and the last.
std::pair<int, int> NoteSpan(const device::Screen& s) {
  int first = device::kScreenWidthPx, last = -1;
  for (int y = 464; y <= 471; ++y)
    for (int x = 0; x < device::kScreenWidthPx; ++x)
      if (s.pixels[static_cast<std::size_t>(y) * device::kScreenWidthPx + x] == Yellow) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// In another language the note is its translation, centred, every letter
// drawn (an accented one too); in English it is as it always was.
TEST(PictureControls, TheNoteIsInTheLanguageInForce) {
  const auto lesson = [] {
    std::int16_t p = 5;
    FrictionLesson(p);
  };
  const std::u8string spanish = u8"A media velocidad: + más rápido, - más lento";
  const auto spanRun = [&](bool translated) {
    device::Catalogue catalogue;
    if (translated) {
      catalogue.language = "es";
      catalogue.messages[std::string("picture controls/half speed") + '\x04' +
                         "Half speed: + is faster, - slower"] =
          std::string(spanish.begin(), spanish.end());
    }
    device::UseCatalogue(catalogue);
    std::vector<std::pair<int, int>> spans;
    const HeadlessRun run =
        lesson_run::RunWithFrames(lesson, {"PgDn early:- PgDn"},
                                  [&](const device::Screen& s) { spans.push_back(NoteSpan(s)); });
    device::UseCatalogue({});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return spans.size() > 1 ? spans[1] : std::pair<int, int>{-1, -1};
  };
  const auto inSpan = [](std::pair<int, int> span, int characters) {
    const int left = (device::kScreenWidthPx - characters * 8) / 2;
    return span.first >= left && span.first < left + 8 &&
           span.second >= left + (characters - 1) * 8 && span.second < left + characters * 8;
  };
  const std::pair<int, int> english = spanRun(false), translated = spanRun(true);
  EXPECT_TRUE(inSpan(english, 33)) << english.first << ".." << english.second;
  EXPECT_TRUE(inSpan(translated, 44)) << translated.first << ".." << translated.second;
}

TEST(PictureControls, EveryOtherKeyPressedWhileAPictureMovesIsThrownAway) {
  const auto lesson = [] {
    std::int16_t p = 2;
    CircularMotionLesson(p);
  };
  const Recorded plain = Record(lesson, "Space PgUp");
  const Recorded keyed =
      Record(lesson, "Space early:PgDn early:R early:x early:Enter early:Right PgUp");
  ASSERT_EQ(keyed.run.exitCode, 0) << keyed.run.errors;
  EXPECT_EQ(keyed.frames, plain.frames);
  EXPECT_EQ(keyed.run.log, plain.run.log);
}

}  // namespace
