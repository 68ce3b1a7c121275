/*
 * Reads the arguments from left to right, matches each against the known options and collects
 * those given with their values. The first fault ends the reading and returns the options gathered
 * so far together with the error, so a caller has to look at both.
 */
#include "device/command_line.h"

#include "device/shown_text.h"

namespace device {

CommandLine ParseCommandLine(int argc, const char* const* argv,
                             std::span<const KnownOption> known) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "--" ends the options: what follows is an argument, even "--data",
    // and neither program takes one.
    if (arg == "--") {
      if (i + 1 < argc) {
        line.unknown = true;
        line.error = "unexpected argument '" + ShownText(argv[i + 1]) + "'";
      }
      return line;
    }
    // Only an argument starting with "--" is split, at its first '=': "--data=a=b" gives the value
    // "a=b", while "-h=1" is looked up whole.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const KnownOption* match = nullptr;
    for (const KnownOption& option : known)
      if (option.name == name) match = &option;
    if (!match) {
      line.unknown = true;
      line.error = arg.size() > 1 && arg[0] == '-' ? "unknown option '" + ShownText(name) + "'"
                                                   : "unexpected argument '" + ShownText(arg) + "'";
      return line;
    }
    // The name is a view of the known table's text, which must outlive the result.
    GivenOption given{match->name, {}};
    if (equals != std::string_view::npos) {
      if (!match->takesValue) {
        line.error = "option " + std::string(name) + " takes no value";
        return line;
      }
      given.value = std::string(arg.substr(equals + 1));
    } else if (match->takesValue) {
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
