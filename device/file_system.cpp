/*
 * Carries UTF-8 names to the operating system's file calls and turns the names it hands back into
 * UTF-8. On Windows a name passes through Utf16FromUtf8 on the way in and Utf8FromUtf16 on the way
 * out; elsewhere its bytes go through unchanged. The functions keep no state of their own, but
 * relative names depend on the process's current directory, which EnterDirectory changes.
 */
#include "device/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <wchar.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#include "device/cp437.h"

namespace device {

namespace fs = std::filesystem;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The shortest UTF-8 form of c takes this many bytes; a longer one is overlong.
std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Takes a code point up to U+10FFFF that is no surrogate; callers replace others first. From
// U+10000 it writes four bytes itself: U+1F600 gives F0 9F 98 80.
void AppendUtf8Character(std::string& out, char32_t c) {
  if (c < 0x10000) {
    cp437::AppendUtf8(out, c);
    return;
  }
  out += static_cast<char>(0xF0 | (c >> 18));
  out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

#ifdef _WIN32
// wchar_t is 16 bits wide on Windows, so the units are copied one for one.
std::wstring Wide(std::string_view utf8) {
  const std::u16string utf16 = Utf16FromUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}
#endif

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    char32_t c = cp437::NextCharacter(utf8, i);
    // i now stands past the sequence, so i - start is the length it took. C0 AF, read as '/',
    // takes two bytes where one is enough, and is refused. What was consumed becomes a single
    // U+FFFD.
    if (c == cp437::kMalformed || c > 0x10FFFF || IsSurrogate(c) || Utf8Length(c) != i - start)
      c = kReplacement;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The increment consumes the low half too, so the loop does not meet it again as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (IsSurrogate(c)) {
      // Only this unit is replaced; the one after it is still read for itself, so D800 'x' gives
      // U+FFFD and 'x'.
      c = kReplacement;
    }
    AppendUtf8Character(out, c);
  }
  return out;
}

// Fills either utf16 or utf8, as the width of wchar_t decides, and the same test picks which is
// returned. The first argc entries of argv must be zero-terminated strings.
std::vector<std::string> Utf8Arguments(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    std::u16string utf16;
    std::string utf8;
    for (const wchar_t* c = argv[i]; *c; ++c) {
      if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        utf16 += static_cast<char16_t>(*c);
      } else {  // UTF-32, as on Linux
        const auto code = static_cast<char32_t>(*c);
        AppendUtf8Character(utf8, code > 0x10FFFF || IsSurrogate(code) ? kReplacement : code);
      }
    }
    arguments.push_back(sizeof(wchar_t) == sizeof(char16_t) ? Utf8FromUtf16(utf16) : utf8);
  }
  return arguments;
}

#ifdef _WIN32

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(Wide(utf8)); }

std::string Utf8FromPath(const fs::path& path) {
  const std::wstring& wide = path.native();
  return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

int OpenForReading(const std::string& name) {
  return ::_wopen(Wide(name).c_str(), _O_RDONLY | _O_BINARY);
}

std::FILE* OpenStdioFile(const std::string& name, const char* mode) {
  return ::_wfopen(Wide(name).c_str(), Wide(mode).c_str());
}

bool StatusOf(const std::string& name, FileStatus& status) {
  struct _stat64 info {};
  if (::_wstat64(Wide(name).c_str(), &info) != 0) return false;
  status.regular = (info.st_mode & _S_IFMT) == _S_IFREG;
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.size = static_cast<std::int64_t>(info.st_size);
  // Whole seconds only. TrustedStampOf's two-second wait outlasts the dropped fraction, so a later
  // change falls in another second.
  status.mtimeNs = static_cast<std::int64_t>(info.st_mtime) * 1'000'000'000;
  return true;
}

std::string FullName(const std::string& name) {
  FileStatus status;
  // _wfullpath only works on the text and would also give a name for a missing file, so existence
  // is checked first.
  if (!StatusOf(name, status)) return {};
  wchar_t* full = ::_wfullpath(nullptr, Wide(name).c_str(), 0);
  if (full == nullptr) return {};
  const std::wstring wide = full;
  std::free(full);
  return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::vector<std::string> DirectoryEntries(const std::string& name) {
  std::vector<std::string> names;
  std::error_code error;
  // The calls that take an error code do not throw; a failure midway ends the loop and keeps the
  // names found so far.
  for (fs::directory_iterator it(PathFromUtf8(name), error), end; !error && it != end;
       it.increment(error))
    names.push_back(Utf8FromPath(it->path().filename()));
  return names;
}

#else

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::string(utf8)); }

std::string Utf8FromPath(const fs::path& path) { return path.string(); }

int OpenForReading(const std::string& name) {
  // O_NONBLOCK stays on the descriptor, so a read from a FIFO with no data ready may fail with
  // EAGAIN. O_CLOEXEC keeps the descriptor from programs started by exec.
  return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::FILE* OpenStdioFile(const std::string& name, const char* mode) {
  return std::fopen(name.c_str(), mode);
}

bool StatusOf(const std::string& name, FileStatus& status) {
  struct stat info {};
  // stat follows symbolic links, so the status, and any stamp made from it, is that of the target.
  // On failure `status` is left as it was.
  if (::stat(name.c_str(), &info) != 0) return false;
  status.regular = S_ISREG(info.st_mode);
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.size = static_cast<std::int64_t>(info.st_size);
#ifdef __APPLE__
  status.mtimeNs = static_cast<std::int64_t>(info.st_mtime) * 1'000'000'000;
#else
  status.mtimeNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
#endif
  return true;
}

// realpath, not std::filesystem's absolute path: the browser build would carry
// its error reporting (the whole table of errno's messages).
std::string FullName(const std::string& name) {
  // Given a null buffer, realpath allocates the result, which must be freed here. It fails for a
  // missing file, so no separate check is needed.
  char* full = ::realpath(name.c_str(), nullptr);
  if (full == nullptr) return {};
  std::string text = full;
  std::free(full);
  return text;
}

// readdir, not std::filesystem's directory iterator: the browser build would
// carry the iterator's shared state and its error reporting for this one scan.
std::vector<std::string> DirectoryEntries(const std::string& name) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(name.c_str());
  if (dir == nullptr) return names;
  // The next readdir may overwrite the entry, so the name is copied into `names` before the loop
  // goes on.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.emplace_back(entryName);
  }
  ::closedir(dir);
  return names;
}

#endif

std::string CurrentDirectory() {
  std::error_code error;
  const fs::path dir = fs::current_path(error);
  return error ? std::string() : Utf8FromPath(dir);
}

void EnterDirectory(const std::string& name, std::error_code& error) {
  // Changes the directory for the whole process: relative names given to the other functions
  // resolve against it from then on.
  fs::current_path(PathFromUtf8(name), error);
}

}  // namespace device
