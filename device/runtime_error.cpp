// The runtime's error report, written on the text console.
#include <string>
#include <string_view>

#include "device/crt.h"

void RunError(int code, std::string_view fileName) {
  const CpString message = CpString::FromBytes("Runtime error " + std::to_string(code));
  WriteLn(message);
  HaltWithError(code, message, "File: " + std::string(fileName));
}
