#include "device/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "device/web/dom_keys.h"

// The page side (web/kinetra-page.js) keeps the key queue, the canvas and the
// audio graph in `Module.page`; these calls reach it.

// Takes the oldest queued key event into the buffers; returns its modifier
// bits, or -1 when the queue is empty.
EM_JS(int, kinetra_next_key, (char* code, int codeBytes, char* key, int keyBytes), {
  const event = Module.page.keys.shift();
  if (!event) return -1;
  stringToUTF8(event.code, code, codeBytes);
  stringToUTF8(event.key, key, keyBytes);
  return event.mods;
});

// Resolves when a key is queued, or after `ms`.
EM_ASYNC_JS(void, kinetra_wait_key, (int ms), { await Module.page.waitForKey(ms); });

EM_JS(void, kinetra_present, (const void* rgba, int width, int height, int graphics), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, graphics);
});

EM_JS(void, kinetra_set_tone, (unsigned hz), { Module.page.setTone(hz); });

EM_JS(void, kinetra_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });

EM_JS(void, kinetra_waiting, (int waitNumber, int graphics),
      { Module.page.waiting(waitNumber, graphics); });

EM_JS(void, kinetra_ended, (int code), { Module.page.ended(code); });

namespace web {

namespace {

constexpr std::uint64_t kFrameMs = 16;       // present at least this often while waiting
constexpr std::uint64_t kBlinkHalfMs = 267;  // the text cursor's blink, on and off
constexpr int kIdleWakeMs = 250;             // a key wait's wake-up when nothing blinks

}  // namespace

WebHost::WebHost() : startMs_(emscripten_get_now()) {}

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

void WebHost::PresentIfDue(bool force) {
  const std::uint64_t now = NowMs();
  const device::Screen& screen = device::TheScreen();
  const bool cursorOn = screen.cursorShown && (now / kBlinkHalfMs) % 2 == 0;
  const bool changed = screen.version != presentedVersion_ || cursorOn != presentedCursor_;
  if (!changed || (!force && now - lastPresentMs_ < kFrameMs)) return;
  lastPresentMs_ = now;
  presentedVersion_ = screen.version;
  presentedCursor_ = cursorOn;

  int height;
  if (cursorOn == screen.cursorShown) {
    height = device::RenderRgb(screen, rgb_);
  } else {
    device::Screen blinked = screen;  // rare: only while a line is typed
    blinked.cursorShown = cursorOn;
    height = device::RenderRgb(blinked, rgb_);
  }
  // ImageData is R, G, B, A in memory order.
  const std::size_t count = static_cast<std::size_t>(height) * device::kScreenWidthPx;
  for (std::size_t i = 0; i < count; ++i)
    rgba_[i] = 0xFF000000u | (rgb_[i].b << 16) | (rgb_[i].g << 8) | rgb_[i].r;
  kinetra_present(rgba_.data(), device::kScreenWidthPx, height,
                  screen.mode == device::DisplayMode::Graphics);
}

void WebHost::PumpEvents() {
  if (TakePageKeys()) keyArrived_ = true;
  PresentIfDue();
}

void WebHost::SleepUntil(std::uint64_t deadlineMs) {
  for (;;) {
    PumpEvents();
    const std::uint64_t now = NowMs();
    if (now >= deadlineMs) return;
    // Wake for the next frame, so a long delay still shows what was drawn.
    const std::uint64_t untilFrame = kFrameMs - std::min(kFrameMs, now - lastPresentMs_);
    const std::uint64_t wait = std::max<std::uint64_t>(1, std::min(deadlineMs - now, untilFrame));
    emscripten_sleep(static_cast<unsigned>(wait));
  }
}

void WebHost::WaitForInput(device::WaitKind, long waitNumber, const device::KeyOffer&) {
  keyArrived_ = false;
  PresentIfDue(true);
  kinetra_waiting(static_cast<int>(waitNumber),
                  device::TheScreen().mode == device::DisplayMode::Graphics);
  for (;;) {
    PumpEvents();
    if (keyArrived_) break;
    const bool blinking = device::TheScreen().cursorShown;
    kinetra_wait_key(blinking ? static_cast<int>(kBlinkHalfMs) / 4 : kIdleWakeMs);
  }
  kinetra_waiting(0, device::TheScreen().mode == device::DisplayMode::Graphics);
}

void ReportProgramEnd(int code) { kinetra_ended(code); }

}  // namespace web
