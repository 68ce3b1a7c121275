// The file system as the program meets it: every file and directory name is
// UTF-8 text. The device layer's file calls and the hosts' go through here,
// the one place that knows how a platform takes its names: POSIX takes the
// bytes as they are; Windows takes UTF-16 through its wide-character calls
// (its narrow calls read the ANSI code page, which cannot name every folder).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace device {

// A path named by UTF-8 text, and the UTF-8 text of a path.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// UTF-8 to UTF-16 and back, as Windows names files. A malformed sequence (a
// broken or overlong one, a surrogate, a value past U+10FFFF) and an unpaired
// surrogate become U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

// The program's arguments as UTF-8: argv[0] to argv[argc - 1] of a wide
// command line (Windows' wmain).
std::vector<std::string> Utf8Arguments(int argc, const wchar_t* const* argv);

// Opens a file for reading, as open(2) does: the descriptor, or -1 with errno
// set. It never waits (a FIFO with no writer does not hold the program) and,
// on Windows, reads in binary, so that CR LF reaches the reader.
int OpenForReading(const std::string& name);

// Opens a file as std::fopen does (mode "wb", "rb" and so on).
std::FILE* OpenStdioFile(const std::string& name, const char* mode);

// What the file system says of a name.
struct FileStatus {
  bool regular = false;  // a regular file (no directory, FIFO or device)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // 0 where the file system has no inode numbers
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;  // last modified, in nanoseconds since 1970
};
// False when the name cannot be looked at (missing, no permission).
bool StatusOf(const std::string& name, FileStatus& status);

// The names of a directory's entries (UTF-8, "." and ".." left out), in no
// particular order; none when it cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& name);

// The full name of an existing file or directory: absolute, with "." and ".."
// (and, but on Windows, symbolic links) resolved; empty when it cannot be
// found out.
std::string FullName(const std::string& name);

// The current directory, UTF-8; empty when it cannot be found out.
std::string CurrentDirectory();
// Makes `name` the current directory; the error says why not.
void EnterDirectory(const std::string& name, std::error_code& error);

}  // namespace device
