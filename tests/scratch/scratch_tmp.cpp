// Linked into every test executable: the tests' scratch files go into a
// directory of this process's own (TMPDIR for the whole process and the
// programs it starts), removed when the tests end, so no run leaves folders
// behind in the system's temporary directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchTmp : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* outer = std::getenv("TMPDIR");
    outer_ = outer != nullptr && *outer != '\0' ? outer : "/tmp";
    std::string pattern = outer_ + "/kinetra-test.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;  // keep the outer directory
    dir_ = pattern;
    // Open to all for reading, as /tmp is: some tests run a child as another user.
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
    setenv("TMPDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    setenv("TMPDIR", outer_.c_str(), 1);
  }

 private:
  std::string outer_;
  std::string dir_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ScratchTmp);

}  // namespace
