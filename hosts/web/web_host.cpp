#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <string>

#include "device/picture_controls.h"
#include "device/text_view.h"
#include "hosts/web/dom_keys.h"

// The page side (web/kinetra-page.js) keeps the key queue, the canvas, the key
// bar, the screen's text and the audio graph in `Module.page`; these calls reach it.

// Takes the oldest queued key event into the buffers; returns its modifier
// bits, or -1 when the queue is empty.
EM_JS(int, kinetra_next_key, (char* code, int codeBytes, char* key, int keyBytes), {
  const event = Module.page.keys.shift();
  if (!event) return -1;
  stringToUTF8(event.code, code, codeBytes);
  stringToUTF8(event.key, key, keyBytes);
  return event.mods;
});

// Resolves when a key is queued, or after `ms` (never when it is negative).
EM_ASYNC_JS(void, kinetra_wait_key, (int ms), { await Module.page.waitForKey(ms); });

EM_JS(void, kinetra_woke, (), { Module.page.woke(); });

// Asks the page for one animation frame, at which it calls kinetra_frame().
EM_JS(void, kinetra_request_frame, (), { Module.page.requestFrame(); });

// Puts rows [first, first + rows) of the frame at `rgba` on the canvas; the
// page keeps the rest of the frame it showed last.
EM_JS(void, kinetra_present,
      (const void* rgba, int width, int height, int graphics, int first, int rows), {
        const start = rgba + first * width * 4;
        Module.page.present(HEAPU8.subarray(start, start + rows * width * 4), width, height,
                            graphics, first, rows);
      });

EM_JS(void, kinetra_set_tone, (unsigned hz), { Module.page.setTone(hz); });

EM_JS(void, kinetra_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });

EM_JS(void, kinetra_waiting,
      (int waitNumber, int graphics, const char* keys, const char* view, const char* choices), {
        Module.page.waiting(waitNumber, graphics, keys ? UTF8ToString(keys) : "",
                            view ? UTF8ToString(view) : "", choices ? UTF8ToString(choices) : "");
      });

// A picture starts moving (`keys` its controls), stops (empty), or is paused
// (the controls that act while it is).
EM_JS(void, kinetra_moving, (const char* keys), { Module.page.moving(UTF8ToString(keys)); });

// Whether the page asks for the predictions before the pictures.
EM_JS(int, kinetra_page_predictions, (),
      { return Module.page.predictions && Module.page.predictions() ? 1 : 0; });

EM_JS(void, kinetra_announce, (const char* text), { Module.page.announce(UTF8ToString(text)); });

EM_JS(void, kinetra_progress, (const char* json), { Module.page.progress(UTF8ToString(json)); });
EM_JS(void, kinetra_settings, (const char* json), {
  if (Module.page.settings) Module.page.settings(UTF8ToString(json));
});

EM_JS(void, kinetra_error, (const char* text), { Module.page.error(UTF8ToString(text)); });

EM_JS(void, kinetra_ended, (int code), { Module.page.ended(code); });

namespace web {

namespace {

constexpr std::uint64_t kBlinkHalfMs = 267;  // the text cursor's blink, on and off

WebHost* presenter = nullptr;  // the host whose frames the page asks for

bool Graphics() { return device::TheScreen().mode == device::DisplayMode::Graphics; }

}  // namespace

WebHost::WebHost() : startMs_(emscripten_get_now()) { presenter = this; }

WebHost::~WebHost() {
  if (presenter == this) presenter = nullptr;
}

std::uint64_t WebHost::NowMs() {
  return static_cast<std::uint64_t>(emscripten_get_now() - startMs_);
}

void WebHost::SetTone(unsigned hz) { kinetra_set_tone(hz); }

bool WebHost::TakePageKeys() {
  bool arrived = false;
  char code[32];
  char key[32];
  for (;;) {
    const int mods = kinetra_next_key(code, sizeof code, key, sizeof key);
    if (mods < 0) break;
    DomKey press;
    press.code = code;
    press.key = key;
    press.shift = (mods & kDomShift) != 0;
    press.ctrl = (mods & kDomCtrl) != 0;
    press.alt = (mods & kDomAlt) != 0;
    press.altGraph = (mods & kDomAltGraph) != 0;
    const DomKeyAction action = MapDomKey(press);
    if (action.kind == DomKeyAction::Kind::ToggleFullscreen) {
      kinetra_toggle_fullscreen();
    } else if (action.kind == DomKeyAction::Kind::Key) {
      device::PushKey(action.key);
      arrived = true;
    }
  }
  return arrived;
}

void WebHost::ShowAgain() {
  shownHeight_ = -1;
  PresentIfChanged();
}

bool WebHost::PresentIfChanged() {
  const device::Screen& screen = device::TheScreen();
  const bool cursorOn = screen.cursorShown && ((NowMs() - blinkStartMs_) / kBlinkHalfMs) % 2 == 0;
  if (shownHeight_ >= 0 && screen.version == presentedVersion_ && cursorOn == presentedCursor_)
    return false;
  presentedVersion_ = screen.version;
  presentedCursor_ = cursorOn;
  // Two frames in turn: the one shown last tells which rows changed.
  RgbaFrame& shown = frames_[shownFrame_];
  RgbaFrame& next = frames_[1 - shownFrame_];
  const int height = RenderRgba(screen, cursorOn, next);
  RowBand band{0, height};
  if (height == shownHeight_) band = ChangedRows(shown, next, height);
  shownFrame_ = 1 - shownFrame_;
  shownHeight_ = height;
  if (band.count == 0) return false;
  kinetra_present(next.data(), device::kScreenWidthPx, height, Graphics(), band.first, band.count);
  return true;
}

// Frames are not drawn here: the page asks for them at the display's pace.
void WebHost::PumpEvents() { TakePageKeys(); }

// One sleep to the Delay's end: nothing else can happen before it, and the
// page shows what was drawn meanwhile, paced so that a hidden tab's late
// timers do not stretch a timed sequence (pacing.h).
void WebHost::SleepUntil(std::uint64_t deadlineMs) {
  PumpEvents();
  RequestFrameIfChanged();
  const std::uint64_t due = PacedDue(pacing_, deadlineMs, delayMs_, NowMs());
  for (std::uint64_t now = NowMs(); now < due; now = NowMs()) {
    emscripten_sleep(static_cast<unsigned>(due - now));
    kinetra_woke();
  }
  PumpEvents();
}

// A moving picture's sleep: a key (a control) ends it early.
void WebHost::SleepUntilOrKey(std::uint64_t deadlineMs) {
  if (TakePageKeys()) return;
  RequestFrameIfChanged();
  for (std::uint64_t now = NowMs(); now < deadlineMs; now = NowMs()) {
    kinetra_wait_key(static_cast<int>(deadlineMs - now));
    kinetra_woke();
    if (TakePageKeys()) return;
  }
}

// The page draws only at the animation frames asked for, so an unchanged
// screen costs it nothing.
void WebHost::RequestFrameIfChanged() {
  const device::Screen& screen = device::TheScreen();
  if (shownHeight_ < 0 || screen.version != presentedVersion_ || screen.cursorShown)
    kinetra_request_frame();
}

// A paused picture waits for the key that resumes it (not one of the
// program's waits): the key bar offers the controls meanwhile.
void WebHost::WaitWhilePaused(const device::KeyOffer& offer) {
  PresentIfChanged();
  kinetra_moving(device::KeyOfferControlTokens(offer).c_str());
  while (!TakePageKeys()) {
    kinetra_wait_key(-1);
    kinetra_woke();
  }
  kinetra_moving(device::KeyOfferControlTokens(kOfferMovingPicture).c_str());
}

void WebHost::WaitForInput(device::WaitKind, long waitNumber, const device::KeyOffer& offer) {
  if (waitNumber == 0) {
    WaitWhilePaused(offer);
    return;
  }
  // The wait's screen is on the canvas before the page says it waits, the
  // cursor of a typed line shown: its blink starts over.
  blinkStartMs_ = NowMs();
  PresentIfChanged();
  std::string keys = device::KeyOfferTokens(offer);
  if (const std::string controls = device::KeyOfferControlTokens(offer); !controls.empty())
    keys += (keys.empty() ? "" : " ") + controls;
  const std::string view = device::TextView();
  kinetra_waiting(static_cast<int>(waitNumber), Graphics(), keys.c_str(), view.c_str(),
                  choices_.c_str());
  pacing_ = Pacing{};  // the user's pace, not the clock's, from here on
  // A typed line's cursor blinks: the program wakes at each change of the
  // blink and asks the page for the frame that shows it.
  while (!TakePageKeys()) {
    const bool blinking = device::TheScreen().cursorShown;
    const std::uint64_t intoBlink = (NowMs() - blinkStartMs_) % kBlinkHalfMs;
    kinetra_wait_key(blinking ? static_cast<int>(kBlinkHalfMs - intoBlink) : -1);
    kinetra_woke();
    if (blinking) kinetra_request_frame();
  }
  kinetra_waiting(0, Graphics(), nullptr, nullptr, nullptr);
}

void WebHost::Report(const device::DeviceEvent& event) {
  switch (event.kind) {
    case device::DeviceEvent::Kind::Delay:
      delayMs_ = static_cast<unsigned>(event.value);
      break;
    case device::DeviceEvent::Kind::Wait:
      choices_ = event.choices;
      break;
    case device::DeviceEvent::Kind::Say:
      kinetra_announce(event.text.c_str());
      break;
    case device::DeviceEvent::Kind::Progress:
      kinetra_progress(("{" + event.text + "}").c_str());
      break;
    case device::DeviceEvent::Kind::Settings:
      kinetra_settings(("{" + event.text + "}").c_str());
      break;
    case device::DeviceEvent::Kind::Error:
      kinetra_error(event.text.c_str());
      break;
    case device::DeviceEvent::Kind::Moving:
      kinetra_moving(event.key.c_str());
      break;
    default:
      break;
  }
}

bool PagePredictions() { return kinetra_page_predictions() != 0; }

void ReportProgramEnd(int code) {
  if (presenter) presenter->PresentIfChanged();
  kinetra_ended(code);
}

}  // namespace web

// Called by the page when the student turns the high-contrast palette on or
// off: the whole screen is shown again in it.
extern "C" EMSCRIPTEN_KEEPALIVE void kinetra_set_high_contrast(int on) {
  device::UseHighContrastColours(on != 0);
  if (web::presenter != nullptr) web::presenter->ShowAgain();
}

// Called by the page at each animation frame: shows the newest frame when it
// changed. Returns 1 when it put one on the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE int kinetra_frame() {
  return web::presenter != nullptr && web::presenter->PresentIfChanged() ? 1 : 0;
}
