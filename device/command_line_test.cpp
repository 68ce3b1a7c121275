/*
 * Runs the parser over a small table of options, one that takes a value and two that don't, and
 * checks the options, the error text and the unknown flag. Parse supplies the program name, so a
 * case lists only what a user would type.
 */
#include "device/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace device {
namespace {

constexpr KnownOption kKnown[] = {{"--data", true}, {"--fullscreen", false}, {"-h", false}};

// The vector is taken by value so that the program name can go in at index 0, which the parser
// skips. The result may outlive it: option names view kKnown, while values and errors are strings
// of their own.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "program");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), kKnown);
}

// Both forms of an option with a value, in a table with the refusals.
TEST(CommandLine, TakesBothFormsAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    std::string value;  // of the first option
    std::string error;
    bool unknown;
  };
  const Case cases[] = {
      {{"--data", "dir"}, "dir", "", false},
      {{"--data=dir"}, "dir", "", false},
      {{"--data=a=b"}, "a=b", "", false},
      {{"--data="}, "", "", false},
      {{"--data", "--fullscreen"}, "--fullscreen", "", false},  // a value is a value
      {{"--fullscreen"}, "", "", false},
      {{"--data"}, "", "option --data needs a value", false},
      {{"--fullscreen=yes"}, "", "option --fullscreen takes no value", false},
      {{"--frobnicate"}, "", "unknown option '--frobnicate'", true},
      {{"--frobnicate=1"}, "", "unknown option '--frobnicate'", true},
      {{"-x"}, "", "unknown option '-x'", true},
      {{"-h=1"}, "", "unknown option '-h=1'", true},
      {{"stray"}, "", "unexpected argument 'stray'", true},
      {{"-"}, "", "unexpected argument '-'", true},
      {{"--fullscreen", "--"}, "", "", false},  // "--" ends the options
      {{"--fullscreen", "--", "--data"}, "", "unexpected argument '--data'", true},
      {{"--fullscreen", "--", "stray"}, "", "unexpected argument 'stray'", true},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.args);
    const std::string what = std::string(c.args[0]) + (c.args.size() > 1 ? " ..." : "");
    EXPECT_EQ(line.error, c.error) << what;
    EXPECT_EQ(line.unknown, c.unknown) << what;
    // An error-free case must give exactly one option; the ASSERT ends the test before options[0]
    // could be read from an empty list.
    if (c.error.empty()) {
      ASSERT_EQ(line.options.size(), 1u) << what;
      EXPECT_EQ(line.options[0].value, c.value) << what;
    }
  }
}

// What came before a fault is kept, so that --help before it still answers.
TEST(CommandLine, KeepsTheOptionsBeforeAFault) {
  // Parsing stops at "stray", so the --fullscreen after it is not recorded and two options remain.
  const CommandLine line = Parse({"-h", "--data=x", "stray", "--fullscreen"});
  ASSERT_EQ(line.options.size(), 2u);
  EXPECT_EQ(line.options[0].name, "-h");
  EXPECT_EQ(line.options[1].name, "--data");
  EXPECT_EQ(line.options[1].value, "x");
  EXPECT_EQ(line.error, "unexpected argument 'stray'");
}

}  // namespace
}  // namespace device
