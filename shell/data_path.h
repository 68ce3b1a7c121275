// The data directory: where the driver, the fonts and every data file are found.
#pragma once

#include <string>

#include "device/cp437.h"

inline constexpr std::size_t kMaxPathLength = 255;

// A directory prefix of at most 255 characters; a data file's name is DataPath
// followed directly by the file's name.
extern CpString DataPath;

// Sets DataPath from the current directory, with the separator appended unless
// it already ends in one.
void InitDataPath();
// The name of a data file in DataPath, as the file system takes it.
std::string DataFileName(const char* fileName);
