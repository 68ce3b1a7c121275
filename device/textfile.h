// Text-file input: the one reader of every data file (open, read a line, read a
// whole number, close), with the DOS text-file rules the data files are written to.
//
// - A line ends at CR, at LF, or at CR followed by LF (one line end).
// - Ctrl-Z (26) ends the text; everything after it reads as past the end.
// - A line read contributes at most 255 characters; the rest of it is skipped.
// - A line read past the end is empty; a number read past the end is 0.
// - A whole number is signed 16-bit. Blanks, tabs, line ends and other control
//   characters before it are skipped; it ends at a blank or control character.
//
// Failures end the program through RunError: 2 for a file that cannot be opened
// or read (a name that is no regular file, such as a directory, a FIFO or a
// device, counts as missing; one the user may not read is named as such),
// 106 for a malformed number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/cp437.h"

inline constexpr std::size_t kMaxLineLength = 255;
inline constexpr char kEndOfText = 26;  // Ctrl-Z

// An open text file. The whole text (up to its Ctrl-Z) is read when the file is
// opened, so nothing stays open however the program ends.
struct TextFile {
  std::string name;  // as opened; named in the error report
  std::string text;
  std::size_t pos = 0;
};

// Opens the file for reading; RunError(2, name) when it cannot be opened or read
// or is no regular file. When the user may not read it (or search its
// directory), the screen and stderr say "NAME cannot be read (permission
// denied)" after the runtime error's line.
void OpenTextFile(TextFile& file, const std::string& name);
// Reads the next line (at most 255 characters) and moves past its line end.
CpString ReadTextLine(TextFile& file);
// Skips the rest of the current line and its line end.
void SkipTextLine(TextFile& file);
// Reads the next whole number; 0 at the end of the text; RunError(106, name)
// when the characters found are not a signed 16-bit number.
std::int16_t ReadTextNumber(TextFile& file);
void CloseTextFile(TextFile& file);

// Why ReadRegularFile failed.
enum class ReadFailure {
  None,
  Missing,           // no such file, or no regular file (a directory, a FIFO, a device)
  PermissionDenied,  // the file, or a directory on its path, may not be read
  TooLarge,          // more than maxBytes
  ReadError,         // the reading itself failed
};

// Reads the whole of a regular file into `bytes`. False when the name is
// missing, is no regular file (a directory, a FIFO, a device: never waited on),
// cannot be read, or holds more than maxBytes; `why` (when given) says which.
bool ReadRegularFile(const std::string& name, std::string& bytes,
                     std::size_t maxBytes = static_cast<std::size_t>(-1),
                     ReadFailure* why = nullptr);

// "NAME cannot be read (permission denied)".
std::string PermissionDeniedText(std::string_view name);

// The value of one number token (optional sign, decimal digits) when it is a
// signed 16-bit number; nothing for letters, a sign alone or a value out of range.
std::optional<std::int16_t> ParseWholeNumber(std::string_view token);
// Whether a character separates numbers: a blank or a control character.
constexpr bool IsNumberSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }
