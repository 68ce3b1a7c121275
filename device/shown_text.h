// Outside text (an option, its value, a path, a key token) as a message on a
// terminal shows it: nothing in it can move the cursor, ring the bell, clear
// the screen or turn the line's direction round.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace device {

// `text` with every byte that is no well-formed UTF-8, every C0 and C1 control
// and DEL as \xNN (each byte), every bidirectional or line-breaking format
// character (U+061C, U+200E, U+200F, U+2028 to U+202E, U+2066 to U+2069) as
// \uNNNN, and a backslash or single quote after a backslash; everything else as
// it is. (On Windows, where it separates a path's parts, a backslash is
// doubled only before x, u, a backslash or a quote.) With maxChars > 0 it is
// cut after that many characters and says the whole length: "... (N bytes)".
std::string ShownText(std::string_view text, std::size_t maxChars = 0);

// The character at text[i] and its length in bytes; length 0 where the bytes
// are no well-formed UTF-8 (overlong, a surrogate, past U+10FFFF, cut short).
std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view text, std::size_t i);

}  // namespace device
