// Where the tutorial's data directory is when the command line names none:
// the start directory when it holds the data, else the install prefix's
// share/kinetra when that does. The caller says where its executable is (a
// host knows how to find out) and how many directories below the prefix it is
// installed: 1 for bin/, 2 for libexec/kinetra/.
#pragma once

#include <filesystem>
#include <string>

namespace device {

// The graphics driver: the file without which nothing is drawn, and the one
// the program asks the directory of.
inline constexpr const char* kDataMarkerFile = "VGA16.DRV";

// True when `dir` holds the data (its driver file).
bool HoldsData(const std::filesystem::path& dir);

// <prefix>/share/kinetra for an executable `depth` directories below <prefix>;
// empty when the executable's path is too short for that.
std::filesystem::path InstalledDataDir(const std::filesystem::path& executable, int depth);

struct DataDirChoice {
  std::filesystem::path dir;  // the directory to start the program in
  bool found = false;         // it holds the data
  // When nothing held the data, where the program looked: the --data
  // directory, or the start directory and the installed one when that is a
  // directory (else empty). DataDirNotice says it.
  std::filesystem::path lookedIn;
  std::filesystem::path alsoLookedIn;
  bool given = false;
};

// When nothing held the data: one line saying where the program looked and
// that --data names another directory, in the language in force; "" when the
// data was found. (Made when it is said: the language is read from the
// directory chosen.)
std::string DataDirNotice(const DataDirChoice& choice);

// `given` is the --data directory (empty: none given), `start` the start
// directory, `installed` InstalledDataDir's answer (may be empty).
DataDirChoice ChooseDataDir(const std::filesystem::path& given, const std::filesystem::path& start,
                            const std::filesystem::path& installed);

}  // namespace device
