/*
 * Reads a data file whole into memory and then hands it out by line or by number. OpenTextFile
 * must come first: it fills the text through ReadRegularFile and cuts it at the end mark. After
 * that the readers share one position, which only moves forward, so line and number reads can be
 * mixed. ParseWholeNumber works on a bare token and touches no file.
 */
#include "device/textfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "device/crt.h"
#include "device/file_system.h"
#include "device/messages.h"
#include "device/runtime_internal.h"

namespace {

constexpr int kFileNotFound = 2;
constexpr int kInvalidNumericFormat = 106;

bool AtEnd(const TextFile& file) { return file.pos >= file.text.size(); }

bool AtLineEnd(const TextFile& file) {
  return !AtEnd(file) && (file.text[file.pos] == '\r' || file.text[file.pos] == '\n');
}

// Moves past one line end: CR, LF, or CR followed by LF.
void SkipLineEnd(TextFile& file) {
  if (AtEnd(file)) return;
  if (file.text[file.pos] == '\r') {
    ++file.pos;
    if (!AtEnd(file) && file.text[file.pos] == '\n') ++file.pos;
  } else if (file.text[file.pos] == '\n') {
    ++file.pos;
  }
}

}  // namespace

bool ReadRegularFile(const std::string& name, std::string& bytes, std::size_t maxBytes,
                     ReadFailure* why) {
  bytes.clear();
  ReadFailure failure = ReadFailure::None;
  // What it is is asked of the open file, not of the name.
  const int fd = device::OpenForReading(name);
  // errno is looked at before any other call can change it.
  if (fd < 0) {
    failure =
        errno == EACCES || errno == EPERM ? ReadFailure::PermissionDenied : ReadFailure::Missing;
  } else {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      failure = ReadFailure::Missing;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
      // Refused by its size before a byte is read; the check in the loop still holds the limit if
      // the file grows.
      failure = ReadFailure::TooLarge;
    }
    char buffer[4096];
    // A failure found above skips the loop but still reaches the close below.
    while (failure == ReadFailure::None) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        // A signal interrupted the read before it got anything; it is tried again.
        if (errno == EINTR) continue;
        failure = ReadFailure::ReadError;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
      // The file may have grown since it was looked at.
      if (bytes.size() > maxBytes) failure = ReadFailure::TooLarge;
    }
    ::close(fd);
  }
  if (why) *why = failure;
  // A read that failed halfway leaves no partial text with the caller.
  if (failure != ReadFailure::None) bytes.clear();
  return failure == ReadFailure::None;
}

std::string PermissionDeniedText(std::string_view name) {
  // Translators: a line on standard error (and under "Runtime error 2" on the
  // text screen, at most 80 columns with the file's name) when a data file
  // cannot be read; %s is the file's name.
  return device::FillIn(device::DeviceMessage("file error/permission denied",
                                              "%s cannot be read (permission denied)"),
                        {name});
}

void OpenTextFile(TextFile& file, const std::string& name) {
  file = TextFile{};
  file.name = name;
  ReadFailure why = ReadFailure::None;
  if (!ReadRegularFile(name, file.text, static_cast<std::size_t>(-1), &why)) {
    if (why == ReadFailure::PermissionDenied) {
      const CpString message = device::RuntimeErrorLine(kFileNotFound);
      const std::string reason = PermissionDeniedText(name);
      WriteLn(message);
      WriteLn(CpString::FromBytes(reason));
      HaltWithError(kFileNotFound, message, reason);
    }
    RunError(kFileNotFound, name);
  }
  // The mark itself goes too, so AtEnd needs no test but the length.
  const std::size_t end = file.text.find(kEndOfText);
  if (end != std::string::npos) file.text.resize(end);
}

CpString ReadTextLine(TextFile& file) {
  const std::size_t start = file.pos;
  while (!AtEnd(file) && !AtLineEnd(file)) ++file.pos;
  // The position has already passed the whole line, so the limit cuts only what is returned: of a
  // 300-character line the first 255 come back, and the next read starts on the following line.
  const std::size_t length = file.pos - start;
  SkipLineEnd(file);
  return CpString::FromBytes(
      file.text.substr(start, length < kMaxLineLength ? length : kMaxLineLength));
}

void SkipTextLine(TextFile& file) {
  while (!AtEnd(file) && !AtLineEnd(file)) ++file.pos;
  SkipLineEnd(file);
}

// Line ends are separators too, so the search for a number runs on over lines. The position is
// left on the separator after the number: once 12 is read from "12\r\nabc", ReadTextLine gives an
// empty line, and "abc" only on the next call.
std::int16_t ReadTextNumber(TextFile& file) {
  while (!AtEnd(file) && IsNumberSeparator(file.text[file.pos])) ++file.pos;
  if (AtEnd(file)) return 0;
  const std::size_t start = file.pos;
  while (!AtEnd(file) && !IsNumberSeparator(file.text[file.pos])) ++file.pos;
  const std::optional<std::int16_t> value =
      ParseWholeNumber(std::string_view(file.text).substr(start, file.pos - start));
  if (!value) RunError(kInvalidNumericFormat, file.name);
  return *value;
}

void CloseTextFile(TextFile& file) { file = TextFile{}; }

std::optional<std::int16_t> ParseWholeNumber(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  long value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The limit is 32768, not 32767, because the sign is applied later: "-32768" passes, while
    // "32768" is turned down below. Testing at each digit also keeps a long run of digits from
    // overflowing `value`.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}
