#include "device/end_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct ChildEnd {
  bool exited = false;
  int code = -1;
  std::string errors;
};

// Runs `body` in a child process with stderr to a file, and waits for it to
// end for at most `limit` (then kills it).
template <typename Body>
ChildEnd RunChild(Body body, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const std::string errors = ::testing::TempDir() + "end_signals_stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    body();
    std::_Exit(99);  // the body never returns
  }
  ChildEnd end;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  end.errors = text.str();
  return end;
}

// What the handlers note for each signal, and the watchdog that ends a process
// that does not end by itself.
TEST(EndSignals, EachSignalIsNotedAndAProcessThatHangsIsEndedWith128PlusItsNumber) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    const ChildEnd end = RunChild([number] {
      device::CatchEndSignals("kinetra-test");
      if (device::EndSignal() != 0 || device::EndSignalExitCode(0) != 0) std::_Exit(90);
      ::raise(number);
      char byte = 0;
      if (::read(device::EndSignalFd(), &byte, 1) != 1 || byte != number) std::_Exit(91);
      if (device::EndSignal() != number || device::EndSignalExitCode(0) != 128 + number)
        std::_Exit(92);
      for (;;) ::pause();  // hangs, as a thread held by a frozen display would
    });
    EXPECT_TRUE(end.exited) << number;
    EXPECT_EQ(end.code, 128 + number) << number;
    EXPECT_EQ(end.errors,
              "kinetra-test: still running 2 s after the signal to end: ended at once\n")
        << number;
  }
}

TEST(EndSignals, ASecondSignalEndsTheProcessAtOnceWithTheFirstOnesCode) {
  const ChildEnd end = RunChild([] {
    device::CatchEndSignals("kinetra-test");
    ::raise(SIGINT);
    ::raise(SIGTERM);
    std::_Exit(93);  // not reached: the second signal ended the process
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 128 + SIGINT);
  EXPECT_EQ(end.errors, "");
}

}  // namespace
