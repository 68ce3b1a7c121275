// The runtime's error report, written on the text console.
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/crt.h"
#include "device/runtime_internal.h"

namespace {

bool fileOnScreen = false;

}  // namespace

namespace device {

void ShowErrorFileOnScreen(bool on) { fileOnScreen = on; }

CpString Cp437FromUtf8(std::string_view utf8, bool* complete) {
  std::string bytes;
  bool all = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = cp437::FromUnicode(cp437::NextCharacter(utf8, i));
    all = all && code >= 0;
    bytes += static_cast<char>(code >= 0 ? code : '?');
  }
  if (complete) *complete = all;
  return CpString::FromBytes(bytes);
}

}  // namespace device

void RunError(int code, std::string_view fileName) {
  const CpString message = CpString::FromBytes("Runtime error " + std::to_string(code));
  const std::string detail = "File: " + std::string(fileName);
  WriteLn(message);
  if (fileOnScreen) WriteLn(device::Cp437FromUtf8(detail));
  HaltWithError(code, message, detail);
}
