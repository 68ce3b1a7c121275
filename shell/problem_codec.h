// How the problem files store their text lines: every line after the first
// holds each character code lowered by one fixed offset, modulo 256.
//
// With an offset of 128 the characters that would be stored as a line end or
// as the end of the text (10, 13, 26) are CP437 138 (è), 141 (ì) and 154 (Ü);
// the problem texts must not use them.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kProblemTextOffset = 128;

constexpr std::uint8_t StoreProblemChar(std::uint8_t shown) {
  return static_cast<std::uint8_t>(shown - kProblemTextOffset);
}
constexpr std::uint8_t RestoreProblemChar(std::uint8_t stored) {
  return static_cast<std::uint8_t>(stored + kProblemTextOffset);
}
// Whether a shown character can be stored at all: its stored code must not be
// read as a line end or as the end of the text.
constexpr bool IsStorableProblemChar(std::uint8_t shown) {
  const std::uint8_t stored = StoreProblemChar(shown);
  return stored != 10 && stored != 13 && stored != 26;
}
