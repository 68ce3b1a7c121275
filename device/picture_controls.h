// The picture controls: while a lesson's picture moves, Space (or P) pauses and
// resumes it, - slows it down to half and then a quarter of its speed, + speeds
// it back up. They live in the clock: every Delay is lengthened by the slowdown
// (the tones last as long as the delays they span, so the motion is the same
// motion, slower), and a pause stops the clock and the speaker where they are,
// every later delay moved on by exactly the time paused. Every other key pressed
// while the picture moves stays thrown away, as the key reader flushes it.
//
// Outside a moving picture Delay is exactly the plain clock of crt.h.
#pragma once

#include <cstdint>

#include "device/key_offer.h"

// The keys, as the keyboard service delivers them.
inline constexpr std::uint8_t kReplayKeyUpper = 'R';
inline constexpr std::uint8_t kReplayKeyLower = 'r';

// The slowdown in force: 1 (full speed), 2 (half) or 4 (quarter). It lasts
// until the program ends (RunProgram starts at full speed).
int PictureSlowdown();

// A lesson's picture starts moving: the controls act in every Delay until
// EndMovingPicture. Its footer line (screen rows 460 to 479) shows "Paused"
// while it is paused and the speed while it is not full.
void BeginMovingPicture();
// The picture has finished moving (or its page ends).
void EndMovingPicture();
// Whether a picture is moving under the controls.
bool PictureMoving();

// What the controls offer while a picture moves, and while it is paused.
inline constexpr device::KeyOffer kOfferMovingPicture{
    .pause = true, .slower = true, .faster = true};
inline constexpr device::KeyOffer kOfferPausedPicture{
    .resume = true, .slower = true, .faster = true};

namespace device {

// Whether the key is one the controls take while a picture moves.
bool IsPictureControlKey(std::uint8_t ch);

// For the comparison test only: with the controls switched off, Begin and
// EndMovingPicture do nothing, so the program runs as it did before they
// existed (and a finished picture offers no replay). On by default.
void SetPictureControlsEnabled(bool enabled);
bool PictureControlsEnabled();

// Called by the picture's Delay (the clock the controls set while a picture
// moves): takes the control keys waiting (after pumping the host's events) and
// acts on them. A pause waits here until it is resumed and moves `deadline`
// on by the time paused.
void ServePictureControls(std::uint64_t& deadline);
// Back to full speed, nothing moving (RunProgram).
void ResetPictureControls();

}  // namespace device
