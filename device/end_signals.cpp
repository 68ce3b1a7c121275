/*
 * Turns a request to end the process into a flag and a wake-up byte, so that ordinary code can
 * shut down in its own time. CatchEndSignals prepares the pipe and message and installs the
 * handlers; the first signal is then recorded, starts an alarm and writes to the pipe. A second
 * signal, or the alarm running out, ends the process at once. On Windows the functions are stubs
 * that report no signal.
 */
#include "device/end_signals.h"

#ifdef _WIN32

// Windows has none of these signals for a window program: closing its window
// ends it, and a console's Ctrl+C ends the process as the C runtime does.
namespace device {

void CatchEndSignals(const char*) {}
int EndSignal() { return 0; }
int EndSignalExitCode(int code) { return code; }
int EndSignalFd() { return -1; }
void WakeEndSignalWaiter() {}

}  // namespace device

#else

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace device {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> endSignal{0};
int pipeFds[2] = {-1, -1};
// Formatted in advance because snprintf may not be called from a signal handler.
char watchdogLine[160];
std::size_t watchdogLineLength = 0;

// Continues after short or interrupted writes and gives up on other errors, such as a full
// non-blocking pipe.
void WriteAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t wrote = ::write(fd, text, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    text += wrote;
    length -= static_cast<std::size_t>(wrote);
  }
}

void EndNow() {
  WriteAll(STDERR_FILENO, watchdogLine, watchdogLineLength);
  ::_exit(128 + endSignal.load());
}

void OnEndSignal(int number) {
  // The calls below may change errno, which the interrupted code could be about to read.
  const int saved = errno;
  int none = 0;
  // Only the first signal is stored, so SIGTERM (15) followed by SIGINT still exits with 143.
  if (!endSignal.compare_exchange_strong(none, number)) {
    // A second signal: the user insists.
    ::_exit(128 + endSignal.load());
  }
  ::alarm(kEndGraceSeconds);
  const char byte = static_cast<char>(number);
  if (pipeFds[1] >= 0) WriteAll(pipeFds[1], &byte, 1);
  errno = saved;
}

void OnWatchdog(int) { EndNow(); }

}  // namespace

void CatchEndSignals(const char* program) {
  const int length = std::snprintf(
      watchdogLine, sizeof watchdogLine,
      "%s: still running %d s after the signal to end: ended at once\n", program, kEndGraceSeconds);
  // snprintf returns the length the whole line needed, which can exceed the buffer; the last byte
  // holds the terminator.
  watchdogLineLength = std::clamp<std::size_t>(length < 0 ? 0 : static_cast<std::size_t>(length), 0,
                                               sizeof watchdogLine - 1);
  // A repeated call reuses the pipe. The write end stays non-blocking so the handler cannot hang
  // on a full pipe.
  if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
  // The read end blocks: a waiting thread sleeps in read().
  if (pipeFds[0] >= 0) ::fcntl(pipeFds[0], F_SETFL, 0);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnEndSignal;
  // Holds back the other end signals while the handler runs.
  for (int number : kEndSignals) sigaddset(&action.sa_mask, number);
  for (int number : kEndSignals) ::sigaction(number, &action, nullptr);
  struct sigaction watchdog {};
  sigemptyset(&watchdog.sa_mask);
  watchdog.sa_handler = OnWatchdog;
  ::sigaction(SIGALRM, &watchdog, nullptr);
}

int EndSignal() { return endSignal.load(); }

int EndSignalExitCode(int code) {
  const int number = EndSignal();
  return number != 0 ? 128 + number : code;
}

int EndSignalFd() { return pipeFds[0]; }

void WakeEndSignalWaiter() {
  // Zero is no signal's number, unlike the byte OnEndSignal writes.
  const char byte = 0;
  if (pipeFds[1] >= 0) WriteAll(pipeFds[1], &byte, 1);
}

}  // namespace device

#endif  // _WIN32
