#include "device/data_dir.h"

#include <system_error>

#include "device/file_system.h"
#include "device/shown_text.h"

namespace device {

namespace fs = std::filesystem;

bool HoldsData(const fs::path& dir) {
  std::error_code error;
  return fs::is_regular_file(dir / kDataMarkerFile, error);
}

fs::path InstalledDataDir(const fs::path& executable, int depth) {
  fs::path prefix = executable.parent_path();
  for (int i = 0; i < depth; ++i) {
    if (!prefix.has_relative_path()) return {};
    prefix = prefix.parent_path();
  }
  return prefix / "share" / "kinetra";
}

DataDirChoice ChooseDataDir(const fs::path& given, const fs::path& start,
                            const fs::path& installed) {
  DataDirChoice choice;
  const std::string hint = ": --data DIR names the tutorial's data directory";
  const std::string lacks = std::string(" holds no ") + kDataMarkerFile;
  if (!given.empty()) {
    choice.dir = given;
    choice.found = HoldsData(given);
    if (!choice.found)
      choice.notice = "the data directory '" + ShownText(Utf8FromPath(given)) + "'" + lacks + hint;
    return choice;
  }
  choice.dir = start;
  if (HoldsData(start)) {
    choice.found = true;
    return choice;
  }
  if (!installed.empty() && HoldsData(installed)) {
    choice.dir = installed;
    choice.found = true;
    return choice;
  }
  choice.notice = "the start directory '" + ShownText(Utf8FromPath(start)) + "'" + lacks;
  std::error_code error;
  if (!installed.empty() && fs::is_directory(installed, error))
    choice.notice += " (nor does '" + ShownText(Utf8FromPath(installed)) + "')";
  choice.notice += hint;
  return choice;
}

}  // namespace device
