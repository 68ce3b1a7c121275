// The runner ended by a signal: the program ends at its next delay or wait,
// the log's last line is the exit with 128 + the signal's number, and so is
// the runner's exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(EndSignalRunner, EachSignalEndsTheRunWith128PlusItsNumberInTheLogAndTheExitCode) {
  for (const int number : {SIGHUP, SIGINT, SIGTERM}) {
    const fs::path log = fs::temp_directory_path() / ("end_signal_" + std::to_string(number));
    // In real time the title screen's animation runs for seconds: the
    // signal comes during it.
    std::vector<std::string> args = {KINETRA_RUNNER, "--data", KINETRA_DATA_DIR, "--realtime",
                                     "--key-script", "",       "--log",          log.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, KINETRA_RUNNER, nullptr, nullptr, argv.data(), environ), 0);
    // Once the run has written its first lines it has its handlers.
    for (int i = 0; i < 500 && (!fs::exists(log) || fs::file_size(log) == 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(child, number), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << number << ": killed, not ended";
    EXPECT_EQ(WEXITSTATUS(status), 128 + number);
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find("\"ev\":\"exit\",\"code\":" + std::to_string(128 + number) + "}"),
              std::string::npos)
        << last;
    fs::remove(log);
  }
}

}  // namespace
