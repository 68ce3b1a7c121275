#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/describe.h"
#include "device/host/screen.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// Every picture of the chapter says in words what it showed, once it has
// stopped moving: the description is empty at every frame of the animation
// and given at the page-turn wait.
TEST(Chapter2Pictures, EachDescribesItselfOnceItsAnimationIsDone) {
  struct Case {
    const char* name;
    Lesson lesson;
    std::int16_t page;
  };
  const Case cases[] = {
      {"curvilinear motion", CurvilinearMotionLesson, 1},
      {"circular motion", CircularMotionLesson, 2},
      {"effective weight", EffectiveWeightLesson, 3},
      {"rigid body", RigidBodyLesson, 4},
      {"moment of inertia", MomentOfInertiaLesson, 5},
      {"torque", TorqueLesson, 6},
  };
  for (const Case& c : cases) {
    int frames = 0;
    std::vector<std::u8string> during;  // the description at each frame
    // PgDn leaves every text page (some take any key, one only a page key);
    // then the keys run out at the picture's wait, which ends the run there,
    // so the description read afterwards is the one that wait saw.
    const LessonRun lesson = RunLesson(c.lesson, c.page, "PgDn", [&](const device::Screen&) {
      ++frames;
      during.push_back(device::PictureDescription());
    });
    const std::string description = Utf8(device::PictureDescription());
    ASSERT_EQ(lesson.run.exitCode, 3) << c.name << lesson.run.errors;
    ASSERT_EQ(lesson.run.waits.size(), 2u) << c.name;
    EXPECT_EQ(lesson.run.waits[1].mode, device::DisplayMode::Graphics) << c.name;
    EXPECT_GT(frames, 10) << c.name;
    // While it moves: what it shows from its start (one sentence), never the
    // finished picture's description.
    int startDescribed = 0;
    for (const std::u8string& d : during) {
      EXPECT_NE(Utf8(d), Utf8(device::PictureDescription())) << c.name;
      if (d.empty()) continue;
      ++startDescribed;
      EXPECT_EQ(Utf8(d).back(), '.') << c.name;
    }
    EXPECT_GT(startDescribed, 10) << c.name;
    // One or two whole sentences.
    ASSERT_FALSE(description.empty()) << c.name;
    EXPECT_EQ(description.back(), '.') << c.name;
    int sentences = 0;
    for (std::size_t i = 0; i < description.size(); ++i)
      sentences +=
          description[i] == '.' && (i + 1 == description.size() || description[i + 1] == ' ');
    EXPECT_GE(sentences, 1) << c.name << ": " << description;
    EXPECT_LE(sentences, 2) << c.name << ": " << description;
  }
}

}  // namespace
