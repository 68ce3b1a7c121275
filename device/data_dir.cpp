#include "device/data_dir.h"

#include <system_error>

#include "device/file_system.h"
#include "device/messages.h"
#include "device/shown_text.h"

namespace device {

namespace fs = std::filesystem;

bool HoldsData(const fs::path& dir) {
  std::error_code error;
  // With the error_code overload a missing or unreadable path gives false instead of throwing.
  return fs::is_regular_file(dir / kDataMarkerFile, error);
}

fs::path InstalledDataDir(const fs::path& executable, int depth) {
  fs::path prefix = executable.parent_path();
  for (int i = 0; i < depth; ++i) {
    // The parent of "/" is "/" itself, so without this test "/kinetra" at depth 1 would yield
    // "/share/kinetra" instead of an empty path.
    if (!prefix.has_relative_path()) return {};
    prefix = prefix.parent_path();
  }
  return prefix / "share" / "kinetra";
}

DataDirChoice ChooseDataDir(const fs::path& given, const fs::path& start,
                            const fs::path& installed) {
  DataDirChoice choice;
  if (!given.empty()) {
    choice.dir = given;
    choice.found = HoldsData(given);
    choice.given = true;
    if (!choice.found) choice.lookedIn = given;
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
  choice.lookedIn = start;
  std::error_code error;
  if (!installed.empty() && fs::is_directory(installed, error)) choice.alsoLookedIn = installed;
  return choice;
}

std::string DataDirNotice(const DataDirChoice& choice) {
  if (choice.found) return {};
  const std::string lookedIn = ShownText(Utf8FromPath(choice.lookedIn));
  if (choice.given)
    // Translators: a line on standard error, after "kinetra: ", when the
    // directory given with --data holds no graphics driver; %s is the
    // directory. Keep "--data DIR" and "VGA16.DRV" as they are.
    return FillIn(DeviceMessage("data directory/notice, given",
                                "the data directory '%s' holds no VGA16.DRV: --data DIR names "
                                "the tutorial's data directory"),
                  {lookedIn});
  if (choice.alsoLookedIn.empty())
    // Translators: a line on standard error, after "kinetra: ", when the
    // directory the program started in holds no graphics driver; %s is the
    // directory. Keep "--data DIR" and "VGA16.DRV" as they are.
    return FillIn(DeviceMessage("data directory/notice, start",
                                "the start directory '%s' holds no VGA16.DRV: --data DIR names "
                                "the tutorial's data directory"),
                  {lookedIn});
  // Translators: a line on standard error, after "kinetra: ", when neither the
  // start directory (the first %s) nor the installed data directory (the
  // second) holds the graphics driver. Keep "--data DIR" and "VGA16.DRV".
  return FillIn(DeviceMessage("data directory/notice, start and installed",
                              "the start directory '%s' holds no VGA16.DRV (nor does '%s'): "
                              "--data DIR names the tutorial's data directory"),
                {lookedIn, ShownText(Utf8FromPath(choice.alsoLookedIn))});
}

}  // namespace device
