// The human figure, part by part, and the satellite.
#include "drawkit/figure.h"

#include "device/graph.h"
#include "drawkit/templates.h"

namespace {

// Angles above this draw an integer-size part mirrored, turned by angle - 500.
constexpr double kMirrorFlag = 500;

// Loads a template into WorkOutline, scales it by (xFactor, yFactor), poses it
// about `at` and fills it.
template <std::size_t N>
void FillPart(const std::array<OutlinePoint, N>& shape, bool tiltHead, UpPixel at, double xFactor,
              double yFactor, double angle, int colour) {
  // The outline functions take the index of the last point, not the number of points.
  constexpr int kLast = static_cast<int>(N) - 1;
  // WorkOutline is shared by all parts and is tilted and scaled in place, so each part has to load
  // its template afresh.
  LoadOutline(WorkOutline, shape);
  if (tiltHead) TiltHeadOutline(WorkOutline, kLast);
  // Scaling comes before the turn because a negative yFactor must flip the part across its own x
  // axis; flipped afterwards, it would also reverse the angle.
  ScaleOutlinePoints(WorkOutline, kLast, xFactor, yFactor);
  PixelOutline pixels{};
  PoseOutline(kLast, at, angle, WorkOutline, pixels);
  FillOutline(pixels, kLast, colour);
}

template <std::size_t N>
void ScaledPart(const std::array<OutlinePoint, N>& shape, UpPixel at, double scale, double angle,
                int colour) {
  FillPart(shape, false, at, scale, scale, angle, colour);
}

// An integer-size part: y is multiplied by -size when the mirror flag is set.
template <std::size_t N>
void SizedPart(const std::array<OutlinePoint, N>& shape, bool tiltHead, UpPixel at, int size,
               double angle, int colour) {
  // The comparison is strict: 500 itself is not mirrored and looks like 140, a full turn less,
  // while 650 is mirrored and turned by 150.
  bool mirrored = angle > kMirrorFlag;
  double turn = mirrored ? angle - kMirrorFlag : angle;
  FillPart(shape, tiltHead, at, size, mirrored ? -size : size, turn, colour);
}

// The sums are made in int and cast back to 16 bits, so the moved pivot must still fit there.
UpPixel Shifted(UpPixel at, int dx, int dy) {
  return UpPixel{static_cast<std::int16_t>(at.x + dx), static_cast<std::int16_t>(at.y + dy)};
}

}  // namespace

void DrawHair(UpPixel at, double scale, double angle) {
  ScaledPart(HairOutline, at, scale, angle, DarkGray);
}
void DrawFace(UpPixel at, double scale, double angle) {
  ScaledPart(FaceOutline, at, scale, angle, Yellow);
}
void DrawCrouchArm(UpPixel at, double scale, double angle) {
  ScaledPart(CrouchArmOutline, at, scale, angle, Yellow);
}
void DrawCrouchTorso(UpPixel at, double scale, double angle) {
  ScaledPart(CrouchTorsoOutline, at, scale, angle, Brown);
}
void DrawCrouchLegs(UpPixel at, double scale, double angle) {
  ScaledPart(CrouchLegsOutline, at, scale, angle, Yellow);
}

// The leaping head reuses the crouching head's templates, tilted before scaling so that mirroring
// flips the tilt as well.
void DrawLeapHair(UpPixel at, int size, double angle) {
  SizedPart(HairOutline, true, at, size, angle, DarkGray);
}
void DrawLeapFace(UpPixel at, int size, double angle) {
  SizedPart(FaceOutline, true, at, size, angle, Yellow);
}
void DrawLeapArm(UpPixel at, int size, double angle) {
  SizedPart(LeapArmOutline, false, at, size, angle, Yellow);
}
void DrawLeapTorso(UpPixel at, int size, double angle) {
  SizedPart(LeapTorsoOutline, false, at, size, angle, Brown);
}
void DrawLeapLegs(UpPixel at, int size, double angle) {
  SizedPart(LeapLegsOutline, false, at, size, angle, Yellow);
}
void DrawStandArm(UpPixel at, int size, double angle) {
  SizedPart(StandArmOutline, false, at, size, angle, Yellow);
}
void DrawStandTorso(UpPixel at, int size, double angle) {
  SizedPart(StandTorsoOutline, false, at, size, angle, Brown);
}
void DrawStandLegs(UpPixel at, int size, double angle) {
  SizedPart(StandLegsOutline, false, at, size, angle, Yellow);
}

// The order matters: the torso covers face and arm where they meet at the shoulder, and the legs
// come last, leaving Yellow as the current colour. At scale 1 a template unit is 8 pixels, so
// (2.5, 2.5) lands 20 right of and 20 above the pivot.
void DrawCrouchingFigure(UpPixel at, double scale, double angle) {
  double k = 4 * scale;
  DrawHair(at, k, angle);
  DrawFace(at, k, angle);
  DrawCrouchArm(at, k, angle);
  DrawCrouchTorso(at, k, angle);
  DrawCrouchLegs(at, k, angle);
}

// The head of the standing poses: the crouching frame's head a quarter turn on,
// placed by a fixed pixel offset from the hip.
static void DrawStandingHead(UpPixel at, int size, double angle) {
  UpPixel neck = Shifted(at, 15, 14);
  // At size 1 and angle 0 the quarter turn takes the hair point (20, 20) to (-20, 20), and the
  // neck offset then puts it at (-5, 34) from the hip.
  DrawHair(neck, 4.0 * size, angle + 90);
  DrawFace(neck, 4.0 * size, angle + 90);
}

// Keep the angle at 500 or below: the body parts would read more as the mirror flag, but the head
// is drawn by ScaledPart, which has none.
void DrawStandingFigure(UpPixel at, int size, double angle) {
  DrawStandingHead(at, size, angle);
  DrawStandArm(at, 6 * size, angle);
  DrawStandTorso(at, 6 * size, angle);
  DrawStandLegs(at, 6 * size, angle);
}

void DrawThrowingFigure(UpPixel at, int size, double angle) {
  DrawStandingHead(at, size, angle);
  // At angle 0 the shift and the clockwise quarter turn together swing the raised arm about the
  // point 20 pixels above the hip: (0, 20) turns to (20, 0) and is shifted back to (0, 20).
  DrawStandArm(Shifted(at, -20, 20), 6 * size, angle - 90);
  DrawStandTorso(at, 6 * size, angle);
  DrawStandLegs(at, 6 * size, angle);
}

// The angle is passed on with its mirror flag, which SizedPart decodes for each part.
void DrawLeapingFigure(UpPixel at, int size, double angle) {
  int k = 5 * size;
  DrawLeapHair(at, k, angle);
  DrawLeapFace(at, k, angle);
  DrawLeapArm(at, k, angle);
  DrawLeapTorso(at, k, angle);
  DrawLeapLegs(at, k, angle);
}

void DrawSatellite(UpPixel at, double scale, double angle) {
  constexpr int kPanelLast = static_cast<int>(SatellitePanelOutline.size()) - 1;
  LoadOutline(WorkOutline, SatellitePanelOutline);
  ScaleOutlinePoints(WorkOutline, kPanelLast, scale, scale);
  PixelOutline pixels{};
  PoseOutline(kPanelLast, at, angle, WorkOutline, pixels);
  FillOutline(pixels, kPanelLast, LightCyan);
  // The second panel is the same scaled outline posed half a turn on, so (-7, 6) reappears at (7,
  // -6). The body must follow both panels, since loading it overwrites WorkOutline.
  PoseOutline(kPanelLast, at, angle + 180, WorkOutline, pixels);
  FillOutline(pixels, kPanelLast, LightCyan);
  ScaledPart(SatelliteBodyOutline, at, scale, angle, Red);
}
