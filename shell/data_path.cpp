#include "shell/data_path.h"

#include "device/crt.h"

CpString DataPath;

void InitDataPath() {
  std::string directory = GetDir();
  // A root directory already ends in the separator; every other one gets it.
  if (directory.empty() || !IsPathSeparator(directory.back())) directory += kPathSeparator;
  DataPath = CpString::FromBytes(directory);
}

std::string DataFileName(const char* fileName) { return DataPath.bytes() + fileName; }
