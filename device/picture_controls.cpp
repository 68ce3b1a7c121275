// The picture controls: pause, resume and the speed of a moving picture, and
// the note on its footer line that tells them.
#include "device/picture_controls.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "device/crt.h"
#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "device/messages.h"
#include "device/runtime_internal.h"

namespace {

constexpr int kSlowest = 4;

// The note takes the footer line's place while it is shown (the page keys do
// not act while a picture moves): screen rows 456 to 479 are saved and, all
// but the frame's bottom edge on row 459, blanked; the note is written centred
// on rows 464 to 471 in the 8 x 8 font. Hiding it puts the saved rows back.
constexpr int kNoteTop = 456;
constexpr int kNoteBottom = 479;
constexpr int kFrameRow = 459;
constexpr int kTextTop = 464;
constexpr int kNoteColour = Yellow;

struct Controls {
  bool enabled = true;
  bool moving = false;
  bool paused = false;
  int slowdown = 1;
  // The pixels under the note while it is shown. BeginMovingPicture forgets
  // them: a page drawn afresh (a replay) has no note on it.
  bool noteShown = false;
  std::vector<std::uint8_t> under;
};

Controls controls;

// The note for the state in force, in the language in force; empty at full
// speed, not paused.
std::string NoteText() {
  if (controls.paused) {
    // Translators: the note on a moving picture's footer line while it is
    // paused, in 8-pixel letters, centred: at most 78 characters. Space, P,
    // + and - are the keys.
    return device::DeviceMessage("picture controls/paused", "Paused: Space or P goes on");
  }
  if (controls.slowdown == 2) {
    // Translators: the note on a moving picture's footer line at half speed,
    // in 8-pixel letters, centred: at most 78 characters. + and - are the keys.
    return device::DeviceMessage("picture controls/half speed",
                                 "Half speed: + is faster, - slower");
  }
  if (controls.slowdown == 4) {
    // Translators: the note on a moving picture's footer line at a quarter of
    // its speed, in 8-pixel letters, centred: at most 78 characters. + is the key.
    return device::DeviceMessage("picture controls/quarter speed", "Quarter speed: + is faster");
  }
  return {};
}

// The default font's glyph of a character of the note, or null when it has
// none (noted: the glyph test names it).
const std::uint8_t* NoteGlyph(char32_t c) {
  const int code = cp437::FromUnicode(c);
  if (code >= 0) return device::gfx::DefaultGlyph(static_cast<std::uint8_t>(code));
  return device::DefaultGlyphBeyondCp437(c);
}

std::uint8_t& Pixel(int x, int y) {
  return device::TheScreen().pixels[static_cast<std::size_t>(y) * device::kScreenWidthPx + x];
}

void HideNote() {
  if (!controls.noteShown) return;
  std::size_t i = 0;
  for (int y = kNoteTop; y <= kNoteBottom; ++y)
    for (int x = 0; x < device::kScreenWidthPx; ++x) Pixel(x, y) = controls.under[i++];
  controls.noteShown = false;
  device::gfx::MarkScreenChanged();
}

// Draws the note for the state in force (none at full speed, not paused); the
// pixels under it are kept.
void ShowNote() {
  HideNote();
  const std::string text = NoteText();
  if (text.empty() || device::TheScreen().mode != device::DisplayMode::Graphics) return;
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i < text.size();) characters.push_back(cp437::NextCharacter(text, i));
  controls.under.clear();
  for (int y = kNoteTop; y <= kNoteBottom; ++y) {
    for (int x = 0; x < device::kScreenWidthPx; ++x) {
      controls.under.push_back(Pixel(x, y));
      if (y != kFrameRow) Pixel(x, y) = 0;
    }
  }
  const int count = std::min(static_cast<int>(characters.size()), device::kScreenWidthPx / 8);
  if (count < static_cast<int>(characters.size())) device::NoteOverflow("picture controls/note");
  const int left = (device::kScreenWidthPx - count * 8) / 2;
  for (int c = 0; c < count; ++c) {
    const std::uint8_t* rows = NoteGlyph(characters[static_cast<std::size_t>(c)]);
    if (!rows) continue;
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if ((rows[gy] >> (7 - gx)) & 1) Pixel(left + c * 8 + gx, kTextTop + gy) = kNoteColour;
  }
  controls.noteShown = true;
  device::gfx::MarkScreenChanged();
}

void Report(device::DeviceEvent::Kind kind, long value, std::string controlsOffered = {}) {
  device::TheHost().Report({kind, value, device::TheScreen().mode, std::move(controlsOffered)});
}

bool IsPauseKey(std::uint8_t ch) { return ch == ' ' || ch == 'p' || ch == 'P'; }
bool IsSlowerKey(std::uint8_t ch) { return ch == '-'; }
bool IsFasterKey(std::uint8_t ch) { return ch == '+' || ch == '='; }

void ChangeSpeed(bool slower) {
  const int next =
      slower ? std::min(controls.slowdown * 2, kSlowest) : std::max(controls.slowdown / 2, 1);
  if (next == controls.slowdown) return;
  controls.slowdown = next;
  Report(device::DeviceEvent::Kind::Speed, next);
  ShowNote();
}

// Paused: the speaker stops, the note says so, and the clock waits for the
// key that resumes it; speed keys still act, every other key is dropped.
// Returns the milliseconds paused.
std::uint64_t Pause() {
  device::Host& host = device::TheHost();
  const std::uint64_t start = host.NowMs();
  controls.paused = true;
  host.SetTone(0);
  Report(device::DeviceEvent::Kind::Pause, 0);
  ShowNote();
  BiosKey key;
  for (;;) {
    // Not one of the program's waits: numbered 0, not counted.
    while (!device::TakeQueuedKey(device::IsPictureControlKey, key)) {
      device::DropQueuedKeys();
      host.WaitForInput(device::WaitKind::Key, 0, kOfferPausedPicture);
      device::CheckQuit();
    }
    if (IsPauseKey(key.ch)) break;
    ChangeSpeed(IsSlowerKey(key.ch));
  }
  const std::uint64_t paused = host.NowMs() - start;
  controls.paused = false;
  Report(device::DeviceEvent::Kind::Resume, static_cast<long>(paused));
  ShowNote();
  host.SetTone(device::SpeakerTone());
  return paused;
}

// Delay while a picture moves under the controls: the step lasts the slowdown
// times as long, on the same running deadline, and the control keys are served
// before the sleep and after it (a pause moves the deadline on); the log gives
// the step's length as it is waited out.
void DelayUnderControls(unsigned ms) {
  device::Host& host = device::TheHost();
  std::uint64_t deadline = device::NextDelayDeadline(ms * static_cast<unsigned>(controls.slowdown));
  device::ServePictureControls(deadline);
  host.SleepUntilOrKey(deadline);
  device::CheckQuit();
  for (;;) {
    device::ServePictureControls(deadline);
    // Woken early by a key, or back from a pause: the rest of the step.
    if (host.NowMs() >= deadline) break;
    host.SleepUntilOrKey(deadline);
    device::CheckQuit();
  }
}

}  // namespace

int PictureSlowdown() { return controls.slowdown; }

bool PictureMoving() { return controls.moving; }

void BeginMovingPicture() {
  if (!controls.enabled || controls.moving) return;
  controls.moving = true;
  controls.noteShown = false;
  device::SetDelayClock(&DelayUnderControls);
  Report(device::DeviceEvent::Kind::Moving, 1, device::KeyOfferControlTokens(kOfferMovingPicture));
}

void EndMovingPicture() {
  if (!controls.moving) return;
  controls.moving = false;
  device::SetDelayClock(nullptr);
  HideNote();
  Report(device::DeviceEvent::Kind::Moving, 0);
}

namespace device {

bool IsPictureControlKey(std::uint8_t ch) {
  return IsPauseKey(ch) || IsSlowerKey(ch) || IsFasterKey(ch);
}

void SetPictureControlsEnabled(bool enabled) { controls.enabled = enabled; }

bool PictureControlsEnabled() { return controls.enabled; }

void ResetPictureControls() {
  const bool enabled = controls.enabled;
  controls = Controls{};
  controls.enabled = enabled;
  SetDelayClock(nullptr);
}

void ServePictureControls(std::uint64_t& deadline) {
  // A page drawn afresh (the first delay of a picture, or of its replay)
  // gets the note of the speed in force.
  if (!controls.noteShown && controls.slowdown != 1) ShowNote();
  TheHost().PumpEvents();
  CheckQuit();
  BiosKey key;
  while (TakeQueuedKey(IsPictureControlKey, key)) {
    if (IsPauseKey(key.ch)) {
      deadline += Pause();
      MoveDelayDeadline(deadline);
    } else {
      ChangeSpeed(IsSlowerKey(key.ch));
    }
  }
}

}  // namespace device
