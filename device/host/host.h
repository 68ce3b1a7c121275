// The interface between the device layer and the host it runs on (the window,
// the headless runner or the browser). The program never sees it: only the
// device layer calls a host, and only hosts implement one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "device/host/screen.h"
#include "device/key_offer.h"

namespace device {

// A key as the host delivers it. For keypad keys `keypad` is set and `ch` is
// the digit (or '.'); the keyboard turns it into a cursor key when Num Lock is off.
struct HostKey {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool keypad = false;
};

// Events the device layer reports, for the headless runner's log.
struct DeviceEvent {
  enum class Kind {
    Sound,
    NoSound,
    Delay,
    Wait,
    Key,
    InitGraph,
    CloseGraph,
    Exit,
    Say,       // a brief announcement of what a key changed
    Progress,  // a step of the student's progress
    Error,     // the message of an error that ends the program
    Moving,    // a picture starts or stops moving under the picture controls
    Pause,     // the moving picture was paused
    Resume,    // ... and goes on
    Speed,     // its speed changed
    Settings,  // a finished picture's settings opened, changed or closed
  };
  DeviceEvent(Kind kind = Kind::Exit, long value = 0, DisplayMode mode = DisplayMode::Text,
              std::string key = {}, std::string text = {})
      : kind(kind), value(value), mode(mode), key(std::move(key)), text(std::move(text)) {}

  Kind kind;
  // hz, ms, wait number, result, images, exit code; for Resume the ms paused;
  // for Speed the slowdown (1 full speed, 2 half, 4 quarter)
  long value;
  DisplayMode mode;  // for Wait
  // For Key: the key's name; for Wait and Moving: the picture controls that
  // act there (KeyOfferControlTokens), empty when none.
  std::string key;
  // For Wait: the keys it takes (KeyOfferTokens); for Say: the announcement
  // (UTF-8); for Progress: the members of one JSON object, without braces;
  // for Error: the message (UTF-8); for Settings: the members of one JSON
  // object, without braces (ReportPictureSettings).
  std::string text;
  // For Wait: the choices it offers besides its keys (ChoiceOfferJson), empty
  // when none.
  std::string choices;
  // For Error: the message's further line, as standard error shows it (for
  // example "File: intr1.tex"); empty when it has none.
  std::string detail;
};

class Host {
 public:
  virtual ~Host() = default;
  // Milliseconds since the program started (virtual or real).
  virtual std::uint64_t NowMs() = 0;
  // Hands pending window events to the keyboard (PushKey); presents when the
  // screen changed and a frame is due. Never blocks.
  virtual void PumpEvents() = 0;
  // Sleeps until NowMs() >= deadlineMs, pumping events and presenting meanwhile.
  virtual void SleepUntil(std::uint64_t deadlineMs) = 0;
  // The same, but returns as soon as a key arrives (handed to the keyboard),
  // so that a moving picture's controls act at once. By default SleepUntil.
  virtual void SleepUntilOrKey(std::uint64_t deadlineMs) { SleepUntil(deadlineMs); }
  // The program waits for input (the n-th wait, counted from 1): block until
  // the keyboard holds a key, pumping events and presenting meanwhile. `offer`
  // names the keys that act at this wait.
  virtual void WaitForInput(WaitKind kind, long waitNumber, const KeyOffer& offer) = 0;
  // Speaker: 0 is silence.
  virtual void SetTone(unsigned hz) = 0;
  // Notification of a device event; most hosts ignore them.
  virtual void Report(const DeviceEvent& event) { (void)event; }
};

// The host in use; set once by the host's entry point before the program runs.
void InstallHost(Host* host);
Host& TheHost();

// Called by hosts: a key arrived.
void PushKey(const HostKey& key);
// Called by hosts: the user closed the window; the program ends with code 0
// from whatever it is waiting in.
void RequestQuit();

// Runs the program's body on the installed host and returns its exit code.
// Every Halt (and a closed window) unwinds to here.
int RunProgram(const std::function<void()>& body);

}  // namespace device
