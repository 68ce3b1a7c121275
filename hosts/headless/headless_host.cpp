/*
 * Plays the part of user and clock for a program run without a window. Key tokens wait in one
 * queue: a delay releases the early ones at its head, and a wait for input takes the first that is
 * not early. Time is a counter that delays and pauses push forward, unless realtime is set. The
 * last wait's number and the frames since it name the pictures, and each reported event becomes a
 * JSON line. The run ends with code 2 when a wait's snapshot or a frame is lost, 3 when the script
 * runs out and 128 plus the number on a signal.
 */
#include "hosts/headless/headless_host.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "device/cp437.h"
#include "device/crt.h"
#include "device/end_signals.h"
#include "device/file_system.h"
#include "device/runtime_internal.h"
#include "device/text_view.h"

namespace device::headless {
namespace {

// A snapshot or frame that cannot be written (a full disk) ends the run, as a
// log that cannot be written does: the files are what the runner is for.
constexpr int kOutputLost = 2;

// Quotes text for the log. Bytes from 0x20 up pass through unchanged apart from quote and
// backslash, so UTF-8 text stays UTF-8.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Unsigned, because a UTF-8 lead byte such as 0xC2 is negative where char is signed and would
    // pass for a control character below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The name begins with the path separator, so dir comes without one. Four digits are a minimum: 12
// gives 0012, 12345 stays 12345.
std::string SnapName(const std::string& dir, long n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%04ld.%s", kPathSeparator, n, extension);
  return dir + name;
}

// The buffer holds the tallest screen and lives on the heap for its size; only the first height
// rows, as RenderRgb returns them, reach the file.
bool WritePng(const std::string& path, const Screen& screen) {
  auto rgb = std::make_unique<std::array<Rgb, kScreenWidthPx * kScreenHeightPx>>();
  const int height = RenderRgb(screen, *rgb);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidthPx;
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // libpng reads the array as packed three-byte pixels; any padding in Rgb would shift the colours
  // along each row.
  static_assert(sizeof(Rgb) == 3);
  std::FILE* file = device::OpenStdioFile(path, "wb");
  if (!file) return false;
  bool ok =
      png_image_write_to_stdio(&image, file, 0, rgb->data(), kScreenWidthPx * 3, nullptr) != 0;
  png_image_free(&image);
  // fclose stands first so that the file is closed even after a failed write. The other way round,
  // && would skip it.
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

// Writes bytes to a file and closes it; false when any of it failed (a full
// disk shows at the write or only at the close).
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = device::OpenStdioFile(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

// Builds the line from left to right: each case adds the event's name and its own fields, and the
// brace is closed at the end. A kind without a case would leave "ev": with no value, so a new kind
// needs one here.
std::string LogLine(std::uint64_t t, const DeviceEvent& event) {
  std::string line = "{\"t\":" + std::to_string(t) + ",\"ev\":";
  const std::string value = std::to_string(event.value);
  switch (event.kind) {
    case DeviceEvent::Kind::Sound:
      line += "\"sound\",\"hz\":" + value;
      break;
    case DeviceEvent::Kind::NoSound:
      line += "\"nosound\"";
      break;
    case DeviceEvent::Kind::Delay:
      line += "\"delay\",\"ms\":" + value;
      break;
    case DeviceEvent::Kind::Wait:
      line += "\"wait\",\"n\":" + value +
              ",\"mode\":" + (event.mode == DisplayMode::Text ? "\"text\"" : "\"graphics\"") +
              ",\"keys\":" + JsonString(event.text);
      if (!event.key.empty()) line += ",\"controls\":" + JsonString(event.key);
      // The choices go in as they are, without quoting, so they must already be valid JSON.
      if (!event.choices.empty()) line += ",\"choices\":" + event.choices;
      break;
    case DeviceEvent::Kind::Key:
      line += "\"key\",\"key\":" + JsonString(event.key);
      break;
    case DeviceEvent::Kind::InitGraph:
      line += "\"initgraph\",\"result\":" + value;
      break;
    case DeviceEvent::Kind::CloseGraph:
      line += "\"closegraph\",\"images\":" + value;
      break;
    case DeviceEvent::Kind::Exit:
      line += "\"exit\",\"code\":" + value;
      break;
    case DeviceEvent::Kind::Say:
      line += "\"say\",\"text\":" + JsonString(event.text);
      break;
    case DeviceEvent::Kind::Error:
      line += "\"error\",\"text\":" + JsonString(event.text);
      if (!event.detail.empty()) line += ",\"detail\":" + JsonString(event.detail);
      break;
    case DeviceEvent::Kind::Moving:
      line += "\"moving\",\"on\":" + std::string(event.value != 0 ? "true" : "false");
      if (!event.key.empty()) line += ",\"controls\":" + JsonString(event.key);
      break;
    case DeviceEvent::Kind::Pause:
      line += "\"pause\"";
      break;
    case DeviceEvent::Kind::Resume:
      line += "\"resume\",\"ms\":" + value;
      break;
    case DeviceEvent::Kind::Speed:
      // The value is a divisor: 1 logs as "1", 4 as "1/4".
      line += "\"speed\",\"speed\":" +
              JsonString(event.value == 1 ? "1" : "1/" + std::to_string(event.value));
      break;
    case DeviceEvent::Kind::Settings:
      line += "\"settings\"";
      // The text is a ready list of JSON members without braces, as for Progress below; the comma
      // is added only when there is something to follow it.
      if (!event.text.empty()) line += "," + event.text;
      break;
    case DeviceEvent::Kind::Progress:
      line += "\"progress\"";
      if (!event.text.empty()) line += "," + event.text;
      break;
  }
  return line + "}";
}

std::string ViewLogLine(std::uint64_t t, long wait, std::string_view text) {
  return "{\"t\":" + std::to_string(t) + ",\"ev\":\"view\",\"wait\":" + std::to_string(wait) +
         ",\"text\":" + JsonString(text) + "}";
}

bool WriteSnapshot(const std::string& dir, long n, const Screen& screen) {
  const std::string png = SnapName(dir, n, "png");
  bool ok = WritePng(png, screen);
  if (ok && screen.mode == DisplayMode::Text) {
    std::string text, fg, bg;
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kTextCols; ++col) {
        const TextCell& cell = screen.Cell(col, row);
        text += device::TextGlyphUtf8(cell.ch);
        // The masks keep the index inside the digit strings: foreground 14 is written as E,
        // background 1 as 1.
        fg += "0123456789ABCDEF"[cell.fg & 15];
        bg += "01234567"[cell.bg & 7];
      }
      text += '\n';
      fg += '\n';
      bg += '\n';
    }
    // The attr file holds all foreground rows first, then all background rows, one digit a cell.
    ok = WriteWholeFile(SnapName(dir, n, "txt"), text) &&
         WriteWholeFile(SnapName(dir, n, "attr"), fg + bg);
  }
  if (!ok) {
    // A snapshot is whole or not there: no empty or cut-short file is left.
    std::error_code ignored;
    // The names are tried whether or not they were written; with the error_code a missing file
    // does not throw.
    for (const char* extension : {"png", "txt", "attr"})
      std::filesystem::remove(device::PathFromUtf8(SnapName(dir, n, extension)), ignored);
    std::cerr << "kinetra-headless: cannot write snapshot " << SnapName(dir, n, "*") << '\n';
  }
  return ok;
}

bool WriteFrame(const std::string& dir, long wait, long frame, const Screen& screen) {
  char name[48];
  std::snprintf(name, sizeof name, "%c%04ld-%05ld.png", kPathSeparator, wait, frame);
  const bool ok = WritePng(dir + name, screen);
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(device::PathFromUtf8(dir + name), ignored);
    std::cerr << "kinetra-headless: cannot write frame " << dir << name << '\n';
  }
  return ok;
}

// pending_ copies the script out of config_, so config_ must stay declared before it in the class:
// members are initialised in that order.
HeadlessHost::HeadlessHost(HeadlessConfig config)
    : config_(std::move(config)),
      pending_(config_.script.begin(), config_.script.end()),
      start_(std::chrono::steady_clock::now()) {}

// The virtual time moves only in SleepUntil and WaitWhilePaused, so time spent computing or
// writing files does not show in the log.
std::uint64_t HeadlessHost::NowMs() {
  if (!config_.realtime) return virtualNow_;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void HeadlessHost::PushEarlyKeys() {
  while (!pending_.empty() && pending_.front().early) {
    for (const HostKey& key : pending_.front().keys) PushKey(key);
    // A negative pauseMs means the token is no pause; 0 is a pause resumed without delay.
    if (pending_.front().pauseMs >= 0) resumeAfterMs_ = pending_.front().pauseMs;
    pending_.pop_front();
  }
}

// A paused picture waits for the key that resumes it: a pause:MS token's, MS
// later on the virtual clock, or else the script's next key, at once.
void HeadlessHost::WaitWhilePaused() {
  if (resumeAfterMs_ >= 0) {
    if (config_.realtime) {
      std::this_thread::sleep_for(std::chrono::milliseconds(resumeAfterMs_));
    } else {
      virtualNow_ += static_cast<std::uint64_t>(resumeAfterMs_);
    }
    // Cleared so that the next pause does not reuse this time.
    resumeAfterMs_ = -1;
    PushKey(CharacterKey('p'));
    return;
  }
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->early) continue;
    // Copied before the erase, which destroys the token and makes the iterator invalid; hence also
    // the return right after.
    const std::vector<HostKey> keys = it->keys;
    pending_.erase(it);
    for (const HostKey& key : keys) PushKey(key);
    return;
  }
  std::cerr << "kinetra-headless: key script exhausted while a picture was paused" << std::endl;
  Halt(3);
}

// Keys come first, then the frame, then the clock: the frame must show the screen before time
// moves on. A deadline already past leaves the virtual clock alone, so it does not run backwards.
void HeadlessHost::SleepUntil(std::uint64_t deadlineMs) {
  if (const int number = EndSignal()) Halt(128 + number);  // a signal to end
  PushEarlyKeys();
  if (!config_.framesDir.empty())
    if (!WriteFrame(config_.framesDir, lastWait_, ++framesSinceWait_, TheScreen()))
      Halt(kOutputLost);
  if (config_.realtime) {
    // Sleeping to a fixed point from start_ keeps the time spent on the frame from lengthening the
    // delay.
    std::this_thread::sleep_until(start_ + std::chrono::milliseconds(deadlineMs));
  } else if (deadlineMs > virtualNow_) {
    virtualNow_ = deadlineMs;
  }
}

void HeadlessHost::WaitForInput(WaitKind, long waitNumber, const KeyOffer&) {
  if (const int number = EndSignal()) Halt(128 + number);
  // Number 0 marks a paused picture, not a numbered wait: it takes no snapshot and leaves the
  // frame count alone.
  if (waitNumber == 0) {
    WaitWhilePaused();
    return;
  }
  // A repeated call with the same number takes a further token but writes no second snapshot. The
  // picture is taken before any key is pushed, so it shows what the key answers.
  if (waitNumber != lastWait_) {
    lastWait_ = waitNumber;
    framesSinceWait_ = 0;
    if (!config_.snapDir.empty() && !WriteSnapshot(config_.snapDir, waitNumber, TheScreen()))
      Halt(kOutputLost);
    if (config_.onWait) config_.onWait(TheScreen());
  }
  // Early keys are kept for the next Delay: the next key pressed at a wait is
  // the first one that is not early.
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->early) continue;
    const std::vector<HostKey> keys = it->keys;
    pending_.erase(it);
    for (const HostKey& key : keys) PushKey(key);
    return;
  }
  std::cerr << "kinetra-headless: key script exhausted at wait " << waitNumber << std::endl;
  Halt(3);
}

void HeadlessHost::Report(const DeviceEvent& event) {
  // The screen an error ends on, with its message: the snapshot after the last
  // wait's.
  if (event.kind == DeviceEvent::Kind::Error && !config_.snapDir.empty())
    WriteSnapshot(config_.snapDir, lastWait_ + 1, TheScreen());
  if (!config_.log) return;
  // Read once, so that a wait and its view line carry the same time even on the real clock.
  const std::uint64_t now = NowMs();
  config_.log(LogLine(now, event));
  if (event.kind == DeviceEvent::Kind::Wait) config_.log(ViewLogLine(now, event.value, TextView()));
}

}  // namespace device::headless
