/*
 * Builds the stamp from a single stat call, and withholds it when the file's time is too close to
 * a clock reading.
 */
#include "device/file_stamp.h"

#include <sys/stat.h>

#include <chrono>

namespace device {

std::optional<FileStamp> TrustedStampOf(const std::string& name) {
  // Read before stat, so a delay between the two can only make the file seem younger, not older.
  const std::int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
#if defined(_WIN32) || defined(__APPLE__)
  stamp.mtimeNs = static_cast<std::int64_t>(info.st_mtime) * 1'000'000'000;
#else
  stamp.mtimeNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
  // A modification time in the future is refused here too; an age of exactly 2 s passes.
  if (stamp.mtimeNs > nowNs - kStampGranularityNs) return std::nullopt;
  return stamp;
}

}  // namespace device
