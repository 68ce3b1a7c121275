/*
 * Turns a file's status into a stamp, or nothing while its modification time is too fresh.
 */
#include "device/file_stamp.h"

#include <chrono>

#include "device/file_system.h"

namespace device {

std::optional<FileStamp> TrustedStampOf(const std::string& name) {
  // Read before the status: a delay between the two can then only withhold a stamp, not grant one
  // too early.
  const std::int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
  FileStatus status;
  if (!StatusOf(name, status) || !status.regular) return std::nullopt;
  FileStamp stamp;
  stamp.device = status.device;
  stamp.inode = status.inode;
  stamp.size = status.size;
  stamp.mtimeNs = status.mtimeNs;
  if (stamp.mtimeNs > nowNs - kStampGranularityNs) return std::nullopt;
  return stamp;
}

}  // namespace device
