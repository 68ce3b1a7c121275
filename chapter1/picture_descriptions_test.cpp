// Every picture of chapter 1, and the title screen, says in words what it
// shows and how it moved, once it has finished moving: the description is
// there when the picture waits for its key, and not while it moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chapter1/lessons.h"
#include "device/describe.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "tests/support/lesson_run.h"
#include "title/title_screen.h"

namespace {

// Stands between the device layer and the host while it lives and keeps, at
// each wait for input, the display mode and the picture description then.
class DescriptionSpy final : public device::Host {
 public:
  struct AtWait {
    device::DisplayMode mode;
    std::u8string description;
  };

  explicit DescriptionSpy(std::map<long, AtWait>& waits)
      : inner_(device::TheHost()), waits_(waits) {
    device::InstallHost(this);
  }
  ~DescriptionSpy() override { device::InstallHost(&inner_); }
  DescriptionSpy(const DescriptionSpy&) = delete;
  DescriptionSpy& operator=(const DescriptionSpy&) = delete;

  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void PumpEvents() override { inner_.PumpEvents(); }
  void SleepUntil(std::uint64_t deadlineMs) override { inner_.SleepUntil(deadlineMs); }
  void WaitForInput(device::WaitKind kind, long waitNumber,
                    const device::KeyOffer& offer) override {
    waits_.try_emplace(waitNumber, AtWait{device::TheScreen().mode, device::PictureDescription()});
    inner_.WaitForInput(kind, waitNumber, offer);
  }
  void SetTone(unsigned hz) override { inner_.SetTone(hz); }
  void Report(const device::DeviceEvent& event) override { inner_.Report(event); }

 private:
  device::Host& inner_;
  std::map<long, AtWait>& waits_;
};

struct Described {
  HeadlessRun run;
  std::vector<DescriptionSpy::AtWait> waits;  // in the order of the waits
  int framesDescribed = 0;                    // animation frames with a description
  int frames = 0;
};

Described RunDescribed(const std::function<void()>& body, const std::string& keys) {
  Described d;
  std::map<long, DescriptionSpy::AtWait> waits;
  d.run = lesson_run::RunWithFrames(
      [&] {
        DescriptionSpy spy(waits);
        body();
      },
      {keys},
      [&](const device::Screen&) {
        ++d.frames;
        d.framesDescribed += !device::PictureDescription().empty();
      });
  for (const auto& [n, at] : waits) d.waits.push_back(at);
  return d;
}

std::string Text(const std::u8string& s) { return std::string(s.begin(), s.end()); }

TEST(PictureDescriptions, EveryPictureDescribesItselfOnceItHasMoved) {
  struct Case {
    const char* picture;
    std::function<void()> body;
    const char* keys;                // to the picture's wait, and away
    std::size_t pictureWait;         // which wait (from 0) is the picture's
    std::vector<const char*> words;  // what the description must speak of
  };
  using lesson_run::Lesson;
  auto lesson = [](Lesson proc, std::int16_t page) {
    return [proc, page] {
      std::int16_t p = page;
      proc(p);
    };
  };
  TitlePath = {};  // no directory typed at the title's prompt
  const Case cases[] = {
      {"the title screen", [] { ShowTitleScreen(); }, "Space", 0, {"apple", "fall", "faster"}},
      {"the car and its box",
       lesson(FirstLawExampleLesson, 2),
       "Space PgDn",
       1,
       {"car", "box", "falls", "faster"}},
      {"mass and weight",
       lesson(MassAndWeightLesson, 3),
       "PgDn PgDn",
       1,
       {"Earth", "Moon", "high"}},
      {"the orbits",
       lesson(GravitationLesson, 4),
       "PgDn PgDn",
       1,
       {"Sun", "focus", "equal areas", "Moon", "four", "never moving backward"}},
      {"friction on the planes",
       lesson(FrictionLesson, 5),
       "PgDn PgDn",
       1,
       {"block", "rests", "slides", "friction"}},
      {"the diver",
       lesson(ActionReactionLesson, 6),
       "PgDn PgDn",
       1,
       {"diver", "board", "action", "reaction"}},
  };
  for (const Case& c : cases) {
    const Described d = RunDescribed(c.body, c.keys);
    EXPECT_EQ(d.run.exitCode, 0) << c.picture << d.run.errors;
    ASSERT_EQ(d.waits.size(), c.pictureWait + 1) << c.picture;
    const DescriptionSpy::AtWait& at = d.waits[c.pictureWait];
    EXPECT_EQ(at.mode, device::DisplayMode::Graphics) << c.picture;
    const std::string text = Text(at.description);
    EXPECT_FALSE(text.empty()) << c.picture;
    for (const char* word : c.words)
      EXPECT_NE(text.find(word), std::string::npos)
          << c.picture << ": no \"" << word << "\" in " << text;
    // One or two sentences, each ending in a full stop.
    int sentences = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      sentences += text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ');
    EXPECT_GE(sentences, 1) << c.picture;
    EXPECT_LE(sentences, 2) << c.picture;
    EXPECT_EQ(text.back(), '.') << c.picture;
    // Only the picture, and only once it has finished moving: no text page
    // before it has one, nor any frame of its animation.
    for (std::size_t w = 0; w < c.pictureWait; ++w)
      EXPECT_TRUE(d.waits[w].description.empty()) << c.picture << ", wait " << w;
    EXPECT_GT(d.frames, 0) << c.picture;
    EXPECT_EQ(d.framesDescribed, 0) << c.picture;
  }
}

}  // namespace
