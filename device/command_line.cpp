#include "device/command_line.h"

namespace device {

CommandLine ParseCommandLine(int argc, const char* const* argv, std::span<const OptionSpec> specs) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const OptionSpec& s : specs)
      if (s.name == name) spec = &s;
    if (!spec) {
      line.unknown = true;
      line.error = arg.size() > 1 && arg[0] == '-'
                       ? "unknown option '" + std::string(name) + "'"
                       : "unexpected argument '" + std::string(arg) + "'";
      return line;
    }
    GivenOption given{spec->name, {}};
    if (equals != std::string_view::npos) {
      if (!spec->takesValue) {
        line.error = "option " + std::string(name) + " takes no value";
        return line;
      }
      given.value = std::string(arg.substr(equals + 1));
    } else if (spec->takesValue) {
      if (i + 1 >= argc) {
        line.error = "option " + std::string(name) + " needs a value";
        return line;
      }
      given.value = argv[++i];
    }
    line.options.push_back(std::move(given));
  }
  return line;
}

}  // namespace device
