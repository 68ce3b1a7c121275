// Animation frames: with a frames directory the headless host writes the screen
// at every Delay, named by the last wait and the delay's place after it.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/runtime_internal.h"
#include "hosts/headless/headless_host.h"

namespace {

namespace fs = std::filesystem;

// A frame PNG read back as RGB rows, and its height.
struct FrameLook {
  png_uint_32 height = 0;
  std::vector<unsigned char> rgb;
};

FrameLook ReadFrame(const fs::path& path) {
  FrameLook look;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return look;
  image.format = PNG_FORMAT_RGB;
  look.height = image.height;
  look.rgb.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, look.rgb.data(), 0, nullptr);
  png_image_free(&image);
  return look;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

class HeadlessFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory of each test's own: ctest runs the tests side by side.
    dir_ = fs::temp_directory_path() /
           (std::string("kinetra-frames-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs body on a headless host with the given frames directory and keys.
  int Run(const std::function<void()>& body, const std::string& framesDir, const char* keys) {
    device::headless::HeadlessConfig config;
    config.script = device::headless::ParseKeyScript(keys).tokens;
    config.framesDir = framesDir;
    if (!framesDir.empty()) fs::create_directories(framesDir);
    config.snapDir = (dir_ / "snaps").string();
    fs::create_directories(config.snapDir);
    device::headless::HeadlessHost host(std::move(config));
    device::Host* before = device::InstalledHost();
    device::InstallHost(&host);
    const int code = device::RunProgram(body);
    device::InstallHost(before);
    return code;
  }

  fs::path dir_;
};

// Two delays before the first wait, one after it: three frames, each showing
// the screen as it stood during its delay; the wait's own snapshot is unchanged.
TEST_F(HeadlessFrames, OneFrameADelayNamedByTheWaitBeforeIt) {
  const auto body = [] {
    TextBackground(Blue);
    ClrScr();
    Delay(20);
    TextBackground(Red);
    ClrScr();
    Delay(30);
    ReadKey();
    TextBackground(Green);
    ClrScr();
    Delay(10);
  };
  ASSERT_EQ(Run(body, (dir_ / "frames").string(), "a"), 0);

  EXPECT_EQ(Names(dir_ / "frames"),
            (std::set<std::string>{"0000-00001.png", "0000-00002.png", "0001-00001.png"}));
  struct Case {
    const char* frame;
    unsigned char r, g, b;  // the text-mode palette's blue, red and green
  };
  const Case cases[] = {
      {"0000-00001.png", 0x00, 0x00, 0xAA},
      {"0000-00002.png", 0xAA, 0x00, 0x00},
      {"0001-00001.png", 0x00, 0xAA, 0x00},
  };
  for (const Case& c : cases) {
    const FrameLook look = ReadFrame(dir_ / "frames" / c.frame);
    ASSERT_EQ(look.height, 400u) << c.frame;
    EXPECT_EQ(look.rgb[0], c.r) << c.frame;
    EXPECT_EQ(look.rgb[1], c.g) << c.frame;
    EXPECT_EQ(look.rgb[2], c.b) << c.frame;
  }
  EXPECT_EQ(Names(dir_ / "snaps"), (std::set<std::string>{"0001.png", "0001.txt", "0001.attr"}));
}

TEST_F(HeadlessFrames, NoFramesDirectoryWritesNoFrames) {
  ASSERT_EQ(Run([] { Delay(20); }, "", ""), 0);
  for (const std::string& name : Names(dir_)) EXPECT_EQ(name, "snaps");
  EXPECT_TRUE(Names(dir_ / "snaps").empty());
}

}  // namespace
