// Converts the readable problem sources (UTF-8, one line a line) into the
// stored problem files (CP437, CR LF line ends, text lines offset) and back.
#pragma once

#include <string>

// The stored file for a source, or an empty string with the reason in error
// (a character CP437 lacks, a control character, a character the offset
// cannot store, a first line that is not plain ASCII).
std::string EncodeProblemSource(const std::string& source, std::string& error);
// The source for a stored file (lines end in LF).
std::string DecodeProblemFile(const std::string& stored);
