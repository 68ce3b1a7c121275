#include "device/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace device {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, InstalledDataIsShareKinetraUnderThePrefix) {
  EXPECT_EQ(InstalledDataDir("/usr/bin/kinetra-headless", 1), fs::path("/usr/share/kinetra"));
  EXPECT_EQ(InstalledDataDir("/usr/libexec/kinetra/kinetra", 2), fs::path("/usr/share/kinetra"));
  EXPECT_EQ(InstalledDataDir("/home/me/.local/bin/kinetra-headless", 1),
            fs::path("/home/me/.local/share/kinetra"));
  EXPECT_EQ(InstalledDataDir("/kinetra", 1), fs::path());  // no prefix above /
}

// The --data directory, else the start directory, else the installed one; a
// notice names what was searched whenever the chosen one holds no driver.
TEST(DataDir, ChoosesTheFirstThatHoldsTheData) {
  const fs::path root =
      fs::temp_directory_path() / ("kinetra_data_dir_" + std::to_string(getpid()));
  const fs::path data = root / "data", empty = root / "empty", installed = root / "share";
  for (const fs::path& dir : {data, empty, installed}) fs::create_directories(dir);
  std::ofstream(data / "VGA16.DRV") << "x";
  std::ofstream(installed / "VGA16.DRV") << "x";
  fs::create_directories(empty / "VGA16.DRV" / "sub");  // a directory by the name counts as none

  struct Case {
    fs::path given, start, installed;
    fs::path chosen;
    bool found;
    std::string notice;
  };
  const std::string hint = ": --data DIR names the tutorial's data directory";
  const Case cases[] = {
      {"", data, installed, data, true, ""},
      {"", empty, installed, installed, true, ""},
      {"", empty, "", empty, false,
       "the start directory '" + empty.string() + "' holds no VGA16.DRV" + hint},
      {"", empty, root / "missing", empty, false,
       "the start directory '" + empty.string() + "' holds no VGA16.DRV" + hint},
      {"", empty, empty, empty, false,
       "the start directory '" + empty.string() + "' holds no VGA16.DRV (nor does '" +
           empty.string() + "')" + hint},
      {data, empty, installed, data, true, ""},
      // A --data directory is taken as given, whatever else holds the data.
      {empty, data, installed, empty, false,
       "the data directory '" + empty.string() + "' holds no VGA16.DRV" + hint},
  };
  for (const Case& c : cases) {
    const DataDirChoice choice = ChooseDataDir(c.given, c.start, c.installed);
    const std::string what = c.given.string() + " | " + c.start.string();
    EXPECT_EQ(choice.dir, c.chosen) << what;
    EXPECT_EQ(choice.found, c.found) << what;
    EXPECT_EQ(DataDirNotice(choice), c.notice) << what;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace device
