// The runtime's error report, written on the text console.
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/crt.h"
#include "device/messages.h"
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

CpString RuntimeErrorLine(int code) {
  // Translators: the error screen's first line on the text screen (and the
  // line on standard error) when the program halts: %d is the error's number
  // (2 for a missing data file). At most 40 columns.
  const std::string line = DeviceMessage("runtime error/line", "Runtime error %d");
  return Cp437FromUtf8(FillIn(line, {std::to_string(code)}));
}

}  // namespace device

void RunError(int code, std::string_view fileName) {
  const CpString message = device::RuntimeErrorLine(code);
  // Translators: the error screen's second line (and standard error's) under
  // "Runtime error N": %s is the data file's name. At most 80 columns with it.
  const std::string file = device::DeviceMessage("runtime error/file", "File: %s");
  const std::string detail = device::FillIn(file, {fileName});
  WriteLn(message);
  if (fileOnScreen) WriteLn(device::Cp437FromUtf8(detail));
  HaltWithError(code, message, detail);
}
