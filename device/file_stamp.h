// What tells that a file is as it was when it was last read: its identity,
// size and modification time. The graphics driver and the fonts are read once
// and read again only when their stamp changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace device {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;  // since the epoch
  bool operator==(const FileStamp&) const = default;
};

// A file changed this recently may change again within the same tick of the
// file system's clock (two seconds on FAT) without its stamp changing.
constexpr std::int64_t kStampGranularityNs = 2'000'000'000;

// The stamp of a regular file, taken by name, when it can tell every later
// change: nothing when the file cannot be looked at, is no regular file, or
// was modified less than kStampGranularityNs before now (it is then read
// again each time, until it has been left alone that long).
std::optional<FileStamp> TrustedStampOf(const std::string& name);

}  // namespace device
