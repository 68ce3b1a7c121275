// The programs' command lines: one syntax for both. An option with a value
// takes it as the next argument or after '=' (--data DIR, --data=DIR); an
// option without one takes none (--fullscreen, not --fullscreen=yes); "--"
// ends the options; any other argument is refused.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct KnownOption {
  std::string_view name;  // as typed, dashes included: "--data", "-h"
  bool takesValue = false;
};

struct GivenOption {
  std::string_view name;  // as the known option names it
  std::string value;
};

struct CommandLine {
  std::vector<GivenOption> options;  // in the order given, up to the first fault
  // Empty, or the first fault: "unknown option '--x'", "option --data needs a
  // value", "option --fullscreen takes no value", "unexpected argument 'x'".
  std::string error;
  bool unknown = false;  // the fault is an unknown option or a stray argument
};

// Reads argv[1] to argv[argc - 1].
CommandLine ParseCommandLine(int argc, const char* const* argv, std::span<const KnownOption> known);

}  // namespace device
