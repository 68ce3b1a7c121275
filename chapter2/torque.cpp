// Page 6 of chapter 2: torque. The text page states Newton's second law for
// rotation; the graphics page shows a boat, seen from above, that sails to the
// right, turns to port ever faster while its rudder is deflected, slower once
// it is straightened, and sails off at the speed it came, then shows it again
// in mid-turn with the rudder force, its line of action and the lever arm.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter2/lessons.h"
#include "chapter2/what_if_text.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/figure.h"
#include "drawkit/outline.h"
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

// The boat and its drawer; the lesson's tests use them too.
void BuildBoatOutlines();
void DrawBoat(UpPixel at, int size, int rudder, double angle);
void DrawBoatWithRudderAt(UpPixel at, int size, double angle, double rudder, double leverArm);
struct TurnStep {
  std::int16_t dx, dy;
};
TurnStep BoatTurnStep(std::int16_t i);
double BoatHeading(std::int16_t i);

namespace {

// The hull seen from above, bow toward +x, port toward +y; closed.
constexpr std::array<OutlinePoint, 11> BoatHullOutline = {{
    {-0.55, -0.2},
    {0.2, -0.2},
    {0.3, -0.18},
    {0.6, 0.08},
    {0.6, 0.12},
    {0.3, 0.38},
    {0.2, 0.4},
    {-0.55, 0.4},
    {-0.6, 0.35},
    {-0.6, -0.15},
    {-0.55, -0.2},
}};
constexpr int kHullLast = 10;

// The cockpit at the stern; the fill closes it from the last point to the first.
constexpr std::array<OutlinePoint, 7> BoatCockpitOutline = {{
    {-0.5, -0.05},
    {-0.5, -0.05},
    {-0.45, -0.1},
    {-0.25, -0.1},
    {-0.25, 0.3},
    {-0.45, 0.3},
    {-0.5, 0.25},
}};
constexpr int kCockpitLast = 6;

// The boat's own scratch outline for the cockpit (the hull uses WorkOutline).
Outline CockpitWork;

// Scales an outline loaded at size 1 to `size`, centring it across the boat's
// axis (the outlines run from 0.2 to starboard to 0.4 to port).
void SizeBoatOutline(Outline& outline, int lastIndex, int size) {
  for (int p = 0; p <= lastIndex; ++p) {
    outline[p].x = outline[p].x * size;
    outline[p].y = (outline[p].y - 0.1) * size;
  }
}

constexpr std::array<CpStr, 15> kTorqueText = {
    "    Newton's second law  for rotational motion  is  τ = I*α,"_cp,
    "where I is the moment of inertia of the object, α is its"_cp,
    "angular acceleration and τ is the net external torque on"_cp,
    "the object. Torque equals the magnitude F of the force"_cp,
    "times  the  lever arm L,  τ =F*L.  The lever arm  L  is  the"_cp,
    "perpendicular distance between the line of action of the"_cp,
    "force and the axis of rotation.  The torque is positive if"_cp,
    "the force tends to produce counterclockwise rotation about"_cp,
    "the axis, and negative if it tends to produce clockwise"_cp,
    "rotation."_cp,
    "    When  a boat changes its course,  the helmsman  turns"_cp,
    "the rudder. As the boat moves, the water pushes on the"_cp,
    "turned rudder; this force F has a torque about the pivot,"_cp,
    "and the boat gets an angular acceleration. With the rudder"_cp,
    "straight again, the water's drag on the hull slows the turn."_cp,
};

void ShowTorqueText(std::int16_t& page) {
  DrawLessonTextPage("Torque and Newton's Second Law  for Rotational Motion"_cp,
                     {12, 9, 5, 71, 21, 10, 6}, kTorqueText);
  EndTextPage(tpeAnyKeyPrompt, "press any key for the next page"_cp, page);
}

constexpr std::array<Caption, 4> kTorqueCaptions = {{
    {308, 30, "As the boat moves, the water pushes on the turned"_cp},
    {262, 60, "rudder with force F; its torque τ = F*L,"_cp},
    {300, 90, "counterclockwise seen from above,"_cp},
    {291, 120, "gives the boat an angular acceleration α."_cp},
}};

}  // namespace

void BuildBoatOutlines() {
  LoadOutline(WorkOutline, BoatHullOutline);
  LoadOutline(CockpitWork, BoatCockpitOutline);
}

namespace {

// The hull, its cockpit and the helmsman, without the rudder.
void DrawHull(UpPixel at, int size, double angle) {
  BuildBoatOutlines();
  PixelOutline pixels{};

  SizeBoatOutline(WorkOutline, kHullLast, size);
  PoseOutline(kHullLast, at, angle, WorkOutline, pixels);
  FillOutline(pixels, kHullLast, LightGray);

  SizeBoatOutline(CockpitWork, kCockpitLast, size);
  PoseOutline(kCockpitLast, at, angle, CockpitWork, pixels);
  FillOutline(pixels, kCockpitLast, LightGreen);

  const double phi = angle * 3.1416 / 180;

  // The helmsman sits in the cockpit, 40 pixels aft and 10 to port.
  const int hx = RoundHalfAway(40 * std::cos(phi) + 10 * std::sin(phi));
  const int hy = RoundHalfAway(10 * std::cos(phi) - 40 * std::sin(phi));
  DrawCrouchingFigure({static_cast<std::int16_t>(at.x - hx), static_cast<std::int16_t>(at.y + hy)},
                      size / 80.0, angle + 80);
}

}  // namespace

void DrawBoat(UpPixel at, int size, int rudder, double angle) {
  DrawHull(at, size, angle);
  const double phi = angle * 3.1416 / 180;

  // The rudder blade, 50 to 65 pixels aft, two thick lines either side of the
  // boat's axis (viewport rows, y down).
  const int rx1 = RoundHalfAway(50 * std::cos(phi));
  const int ry1 = RoundHalfAway(50 * std::sin(phi));
  const int rx2 = RoundHalfAway(65 * std::cos(phi + 0.1 * rudder));
  const int ry2 = RoundHalfAway(65 * std::sin(phi + 0.1 * rudder));
  DrawThickLine(at.x - rx1, 480 - at.y + ry1, at.x - rx2, 480 - at.y + ry2, DarkGray);
  DrawThickLine(at.x - rx1, 478 - at.y + ry1, at.x - rx2, 478 - at.y + ry2, DarkGray);
}

// The boat with its rudder blade, 15 pixels long, turned `rudder` radians
// from the boat's axis (its trailing edge to port when positive, which turns
// the boat to port), its middle `leverArm` pixels aft of the pivot along the
// axis: the water's force across the axis acts there. Aft of the transom the
// blade hangs on a bracket from it.
void DrawBoatWithRudderAt(UpPixel at, int size, double angle, double rudder, double leverArm) {
  DrawHull(at, size, angle);
  const double phi = angle * 3.14159265358979 / 180;
  // Viewport rows: y down. The blade's leading edge, on the axis.
  const double stock = leverArm - 7.5 * std::cos(rudder);
  const double x0 = at.x, y0 = 480 - at.y;
  const int x1 = RoundHalfAway(x0 - stock * std::cos(phi));
  const int y1 = RoundHalfAway(y0 + stock * std::sin(phi));
  const int x2 = RoundHalfAway(x0 - stock * std::cos(phi) - 15 * std::cos(phi - rudder));
  const int y2 = RoundHalfAway(y0 + stock * std::sin(phi) + 15 * std::sin(phi - rudder));
  const double transom = 0.6 * 2 * size;  // the hull's stern, aft of the pivot
  if (stock > transom + 1) {
    DrawThickLine(RoundHalfAway(x0 - transom * std::cos(phi)),
                  RoundHalfAway(y0 + transom * std::sin(phi)), x1, y1, DarkGray);
  }
  DrawThickLine(x1, y1, x2, y2, DarkGray);
  DrawThickLine(x1, y1 - 2, x2, y2 - 2, DarkGray);
}

// The turn takes steps 0 to 12 of 50 ms. While the rudder is deflected (to
// step kRudderSteps), its torque gives the boat a constant angular
// acceleration from rest, 1.25 degrees a step², to 40 degrees and 10 degrees
// a step; then the water's drag on the hull slows the turn as evenly to rest
// at 60 degrees, at step 12.
constexpr int kTurnSteps = 12;
constexpr int kRudderSteps = 8;

// The boat's heading at turning step i, degrees to port of its first course.
double BoatHeading(std::int16_t i) {
  if (i <= 0) return 0;
  if (i <= kRudderSteps) return 1.25 * i * i / 2;
  if (i >= kTurnSteps) return 60;
  return 60 - 2.5 * (kTurnSteps - i) * (kTurnSteps - i) / 2;
}

// How far the boat moves in turning step i (0 to 12): right by dx, up by dy.
// It keeps the straight run's 10 pixels a step along its heading (taken at
// the middle of the step); the steps are the differences of the rounded
// path, so the rounding does not add up.
TurnStep BoatTurnStep(std::int16_t i) {
  const auto along = [](std::int16_t n) {
    double x = 0, y = 0;
    for (std::int16_t k = 0; k <= n; ++k) {
      const double mid = (BoatHeading(static_cast<std::int16_t>(k - 1)) + BoatHeading(k)) / 2;
      x += 10 * std::cos(mid * 3.14159265 / 180);
      y += 10 * std::sin(mid * 3.14159265 / 180);
    }
    return TurnStep{static_cast<std::int16_t>(RoundHalfAway(x)),
                    static_cast<std::int16_t>(RoundHalfAway(y))};
  };
  const TurnStep to = along(i);
  const TurnStep from = i > 0 ? along(static_cast<std::int16_t>(i - 1)) : TurnStep{0, 0};
  return {static_cast<std::int16_t>(to.dx - from.dx), static_cast<std::int16_t>(to.dy - from.dy)};
}

namespace {

// ---- What if: the rudder turned further, the lever arm longer ----

// The rudder blade turns in steps of 0.1 rad: today one. Played with the
// settings, DrawBoatWithRudderAt draws the blade at that angle to the axis.
constexpr std::array kRudderLabels = {"rudder 6°"_cp, "rudder 11°"_cp, "rudder 17°"_cp,
                                      "rudder 23°"_cp};
constexpr std::array<std::u8string_view, 4> kRudderSpoken = {
    u8"rudder turned 6 degrees", u8"rudder turned 11 degrees", u8"rudder turned 17 degrees",
    u8"rudder turned 23 degrees"};
constexpr std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{.name = "rudder",
                   .label = {},
                   .spoken = {},
                   .today = 0,
                   .low = 0,
                   .high = 3,
                   .step = 1,
                   .decimals = 0,
                   .choiceLabels = kRudderLabels,
                   .choiceSpoken = kRudderSpoken},
    PictureSetting{.name = "arm",
                   .label = "lever arm {} m"_cp,
                   .spoken = u8"lever arm {} metres",
                   .today = 2,
                   .low = 1,
                   .high = 3,
                   .step = 0.25,
                   .decimals = 2},
};

// The water's force on the rudder grows with its angle (100 N at 0.1 rad);
// the torque F·L gives the boat, whose moment of inertia about its pivot is
// 22.9 kg·m² (a model boat), today's 1.25 degrees a step² (50 ms): 8.73
// rad/s². The rudder acts for 8 steps; then the drag slows the turn evenly,
// 2.5 degrees a step², to rest.
constexpr double kForcePerTenth = 100;  // N
constexpr double kInertia = 22.9;       // kg·m²
constexpr double kStep = 0.05;          // s
constexpr double kDragPerStep2 = 2.5;   // degrees a step²

int RudderTenths() { return static_cast<int>(std::lround(SettingValue(0))) + 1; }
double RudderRadians() { return 0.1 * RudderTenths(); }
double RudderForce() { return kForcePerTenth * RudderTenths(); }
double TorqueNm() { return RudderForce() * SettingValue(1); }
double AngularAcceleration() { return TorqueNm() / kInertia; }  // rad/s²
double DegreesPerStep2() { return AngularAcceleration() * 180 / 3.14159265358979 * kStep * kStep; }

// The heading after turning step i: speeding up while the rudder acts, then
// slowing evenly to rest.
double WhatIfHeading(double i) {
  const double a = DegreesPerStep2();
  if (i <= kRudderSteps) return a * i * i / 2;
  const double omega = a * kRudderSteps;
  const double coast = std::min(i - kRudderSteps, omega / kDragPerStep2);
  return a * kRudderSteps * kRudderSteps / 2 + omega * coast - kDragPerStep2 * coast * coast / 2;
}
int WhatIfTurnSteps() {
  return kRudderSteps +
         static_cast<int>(std::ceil(DegreesPerStep2() * kRudderSteps / kDragPerStep2));
}

// Under the picture, centred at x 320 in the sans-serif font at size 1, on
// two rows (three, closer, in a translation that needs them).
constexpr CpStr kTorqueLine = "τ = F·L = {} N · {} m = {} N·m; α = τ/I = {} rad/s²,"_cp;
constexpr CpStr kTurnLine = "so it turns {}° while the rudder acts and {}° in all."_cp;
constexpr WhatIfRows kOutcomeRows{320, 385, 25, 620, 2};
// The picture above the outcome's rows, which V wipes of the sailing boat.
constexpr int kAboveOutcome = 382;
constexpr std::u8string_view kWhatIfWords =
    u8"With the rudder turned {} degrees the water pushes it with {} N; at a lever arm of {} m "
    u8"its torque is {} N·m, which gives the boat, of moment of inertia {} kg·m², an angular "
    u8"acceleration of {} rad/s². It turns {} degrees while the rudder acts, then the drag slows "
    u8"the turn to rest at {} degrees, and the boat sails off.";

// The lever arm as drawn: today's 2 m are the 57 pixels from the boat's
// pivot to its rudder's middle, so a metre is 28.5 pixels; the rudder stands
// where the lever arm ends.
constexpr double kPixelsPerMetre = 28.5;
double LeverArmPixels() { return kPixelsPerMetre * SettingValue(1); }

void DrawRudderVectors(UpPixel pivot, double heading, bool rudderActs);

void PlayWhatIf() {
  double x = 100, y = 120;  // the pivot, y up
  const auto pivot = [&] {
    return UpPixel{static_cast<std::int16_t>(std::lround(x)),
                   static_cast<std::int16_t>(std::lround(y))};
  };
  // With V on, each frame shows the lever arm, and the rudder's force while
  // it acts.
  const auto frame = [&](double heading, bool rudderActs) {
    ClearViewPort();
    DrawBoatWithRudderAt(pivot(), 40, heading, rudderActs ? RudderRadians() : 0, LeverArmPixels());
    if (VectorsShown()) DrawRudderVectors(pivot(), heading, rudderActs);
  };
  // The straight run, as today: 10 pixels a step.
  for (int i = 0; i <= 24; ++i) {
    x = 100 + 10 * i;
    frame(0, false);
    Sound(400);
    Delay(50);
    NoSound();
  }
  const int turnSteps = WhatIfTurnSteps();
  double heading = 0;
  for (int i = 1; i <= turnSteps; ++i) {
    const double next = WhatIfHeading(i);
    const double mid = (heading + next) / 2 * 3.14159265358979 / 180;
    x += 10 * std::cos(mid);
    y += 10 * std::sin(mid);
    heading = next;
    frame(heading, i <= kRudderSteps);
    Sound(300);
    Delay(50);
    NoSound();
  }
  for (int i = 0; i < 18; ++i) {
    const double h = heading * 3.14159265358979 / 180;
    x += 10 * std::cos(h);
    y += 10 * std::sin(h);
    if (x < -60 || x > 700 || y < -60 || y > 520) break;
    frame(heading, false);
    Sound(400);
    Delay(50);
    NoSound();
  }
  // The finished picture: the boat where it sailed to, without the frames'
  // vectors (V draws them on the boat in mid-turn).
  ClearViewPort();
  DrawBoatWithRudderAt(pivot(), 40, heading, 0, LeverArmPixels());
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  const double during = WhatIfHeading(kRudderSteps);
  const double all = WhatIfHeading(turnSteps);
  // Translators: under the boat played with the settings: the program lays
  // it out centred on two rows of 620 pixels (about 62 characters each).
  // {1} is the rudder's force F, {2} the lever arm L, {3} the torque, {4}
  // the angular acceleration, {5} the turn while the rudder acts, {6} the
  // whole turn, in degrees. (In English the turn stands on a row of its
  // own.)
  const ShownText out = MessageRows("Torque and Rotation/what if", {kTorqueLine, kTurnLine});
  DrawWhatIfRows(
      "Torque and Rotation/what if",
      FillIn(out, {Decimal(RudderForce(), 0), Decimal(SettingValue(1), 2), Decimal(TorqueNm(), 0),
                   Decimal(AngularAcceleration(), 1), Decimal(during, 0), Decimal(all, 0)}),
      kOutcomeRows);
  // Translators: what a screen reader says of the boat played with the
  // settings: {1} is the rudder's angle in degrees, {2} the water's force on
  // it, {3} the lever arm, {4} the torque, {5} the boat's moment of inertia,
  // {6} its angular acceleration, {7} the turn while the rudder acts, {8}
  // the whole turn, in degrees.
  const Utf8String words = MessageUtf8("Torque and Rotation/what if", kWhatIfWords);
  DescribePicture(
      FillIn(words, {Decimal(5.73 * RudderTenths(), 0), Decimal(RudderForce(), 0),
                     Decimal(SettingValue(1), 2), Decimal(TorqueNm(), 0), Decimal(kInertia, 1),
                     Decimal(AngularAcceleration(), 1), Decimal(during, 0), Decimal(all, 0)}));
}

// V on the finished picture: the values of the force on the rudder and of the
// lever arm beside today's F and L; with the settings, the boat as it was at
// the rudder's last step, F on the rudder as long as its value (a pixel for
// 10 N), across the boat's axis (the water's side force on the blade) the way
// that turns the boat counterclockwise, and the lever arm L from the pivot
// to the rudder as long as its value (kPixelsPerMetre), each with its value.
constexpr CpStr kForceValue = "F {} N"_cp;
constexpr CpStr kLeverValue = "L {} m"_cp;
constexpr CpStr kTorqueValue = "torque F·L = {} N·m"_cp;
constexpr CpStr kTodayForceValue = "= {} N"_cp;
constexpr CpStr kTodayLeverValue = "= {} m"_cp;
constexpr CpStr kScaleValue = "{} m"_cp;
constexpr UpPixel kVectorsPivot{330, 250};

// The lever arm L along the boat's axis from its pivot to the point abreast
// of its rudder's middle, as long as its value (kPixelsPerMetre), with the
// scale in the top left corner, and, while the rudder acts, the water's force
// F on the rudder's middle, across the axis: its line of action meets L's end
// at a right angle. Each with its value.
void DrawRudderVectors(UpPixel pivot, double heading, bool rudderActs) {
  const double phi = heading * 3.14159265358979 / 180;
  const double arm = LeverArmPixels();
  // Viewport rows, y down.
  const int px = pivot.x;
  const int py = 480 - pivot.y;
  const int rx = px - static_cast<int>(std::lround(arm * std::cos(phi)));
  const int ry = py + static_cast<int>(std::lround(arm * std::sin(phi)));
  DrawThickLine(px, py, rx, ry, LightRed);
  // The scale: a bar of 2 m with its ends marked, under the torque's value.
  constexpr int kBarRow = 24;
  const int barEnd = 8 + static_cast<int>(std::lround(2 * kPixelsPerMetre));
  DrawThickLine(8, kBarRow, barEnd, kBarRow, LightRed);
  Line(8, kBarRow - 4, 8, kBarRow + 3);
  Line(barEnd, kBarRow - 4, barEnd, kBarRow + 3);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(LightRed);
  // Translators: after the scale bar of the lever arm in the top left corner
  // of the boat played with the settings and V, in 8-pixel letters: at most
  // 8 characters. {} is the bar's length in metres.
  const ShownText scale = Message("Torque and Rotation/what if", kScaleValue);
  OutTextXY(barEnd + 8, kBarRow - 4, FillIn(scale, {Decimal(2, 0)}));
  // Translators: beside the lever arm drawn on the boat played with the
  // settings and V, in 8-pixel letters: at most 10 characters. {} is its
  // length.
  const ShownText lever = Message("Torque and Rotation/what if", kLeverValue);
  OutTextXY((px + rx) / 2 + 10, (py + ry) / 2 - 14, FillIn(lever, {Decimal(SettingValue(1), 2)}));
  if (rudderActs) {
    // The blade's middle, as DrawBoatWithRudderAt draws it.
    const double turned = phi - RudderRadians();
    const double stock = arm - 7.5 * std::cos(RudderRadians());
    const int bx =
        static_cast<int>(std::lround(px - stock * std::cos(phi) - 7.5 * std::cos(turned)));
    const int by =
        static_cast<int>(std::lround(py + stock * std::sin(phi) + 7.5 * std::sin(turned)));
    const double length = RudderForce() / 10;
    const int fx = bx + static_cast<int>(std::lround(length * std::sin(phi)));
    const int fy = by + static_cast<int>(std::lround(length * std::cos(phi)));
    DrawValueArrow(bx, by, fx, fy, Red, fx + 6, fy + 2, {});
    SetColor(Red);
    SetTextJustify(LeftText, TopText);
    // Translators: beside the tip of the water's force on the rudder, in
    // 8-pixel letters: at most 10 characters. {} is the force.
    const ShownText force =
        FillIn(Message("Torque and Rotation/what if", kForceValue), {Decimal(RudderForce(), 0)});
    // Beyond the tip, on the side the arrow points to, clear of its shaft.
    const int textX = fx >= bx ? fx + 6 : fx - 6 - TextWidth(force);
    const int textY = fy >= by ? fy + 2 : fy - 10;
    OutTextXY(textX, textY, force);
  }
  SetTextJustify(CenterText, TopText);
}

// The torque's value in the top left corner.
void DrawTorqueValue() {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(Yellow);
  // Translators: V on the boat's finished picture: the torque's value from
  // the top left corner, in 8-pixel letters: at most 70 characters. {} is
  // the torque.
  const ShownText torque = Message("Torque and Rotation/what if", kTorqueValue);
  OutTextXY(8, 4, FillIn(torque, {Decimal(TorqueNm(), 0)}));
  SetTextJustify(CenterText, TopText);
}

void DrawFinishedVectors() {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  if (!SettingsChanged()) {
    // After today's letters F and L.
    SetColor(Red);
    // Translators: V on the boat's finished picture, after the letter F of
    // today's force on the rudder, in 8-pixel letters: at most 10
    // characters. {} is the force.
    const ShownText force = Message("Torque and Rotation/what if", kTodayForceValue);
    OutTextXY(368, 379, FillIn(force, {Decimal(RudderForce(), 0)}));
    SetColor(LightRed);
    // Translators: the same after the letter L of today's lever arm. {} is
    // its length.
    const ShownText lever = Message("Torque and Rotation/what if", kTodayLeverValue);
    OutTextXY(398, 330, FillIn(lever, {Decimal(SettingValue(1), 2)}));
    DrawTorqueValue();
    return;
  }
  // The boat as it was at the rudder's last step, alone: the one that sailed
  // off is wiped, so that the two never overlap.
  SetFillStyle(SolidFill, Black);
  Bar(0, 0, MaxX, kAboveOutcome);
  const double heading = WhatIfHeading(kRudderSteps);
  DrawBoatWithRudderAt(kVectorsPivot, 40, heading, RudderRadians(), LeverArmPixels());
  DrawRudderVectors(kVectorsPivot, heading, true);
  DrawTorqueValue();
}

constexpr PictureExtras kExtras{kSettings, DrawFinishedVectors, nullptr};

}  // namespace

void TorqueLesson(std::int16_t& page) {
  ShowTorqueText(page);

  OpenGraphics();
  OpenLessonPage("Torque and Rotation"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8("Torque and Rotation/picture start",
                                   u8"A boat seen from above, heading to the right."));
  SetBkColor(LightBlue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

  // Plain water; the boat with water around it; the boat in mid-turn.
  const unsigned boatSize = ImageSize(5, 230, 150, 435);
  ImageBuffer blankPatch(boatSize);
  ImageBuffer boatImage(boatSize);
  ImageBuffer midTurn(boatSize);
  // Both patches stop one row short of the rectangle's bottom, row 435: the
  // top row of the page footer reaches into it, and a patch holding that row
  // would carry the footer's pixels along with the boat, or wipe them where
  // it is put back at row 230.
  GetImage(5, 230, 150, 434, blankPatch);

  DrawBoat({100, 120}, 40, 0, 0.0);
  GetImage(5, 230, 150, 434, boatImage);
  Delay(100);

  // Straight run: each copy covers the last but a strip of water at its left.
  for (int i = 1; i <= 24; ++i) {
    PutImage(10 * i + 5, 230, boatImage, NormalPut);
    Sound(400);
    Delay(50);
    NoSound();
  }

  // The turn: the boat is wiped with plain water and drawn again at its new
  // heading, the rudder deflected over the steps in which its torque acts.
  std::int16_t a = 245, b = 230;  // the boat's rectangle, top left (viewport)
  std::int16_t x = 340, y = 120;  // its pivot (y up)
  for (std::int16_t i = 0; i <= kTurnSteps; ++i) {
    const TurnStep step = BoatTurnStep(i);
    a = static_cast<std::int16_t>(a + step.dx);
    b = static_cast<std::int16_t>(b - step.dy);
    x = static_cast<std::int16_t>(x + step.dx);
    y = static_cast<std::int16_t>(y + step.dy);
    PutImage(a, b, blankPatch, NormalPut);
    DrawBoat({x, y}, 40, i <= kRudderSteps ? -1 : 0, BoatHeading(i));
    Sound(300);
    Delay(50);
    NoSound();
    if (i == kRudderSteps) GetImage(a, b, a + 145, b + 205, midTurn);
  }
  GetImage(a, b, a + 145, b + 205, boatImage);

  // Sailing off toward the top at the speed it came, as a moving picture.
  for (int i = 0; i <= 18; ++i) {
    a = static_cast<std::int16_t>(a + 5);
    b = static_cast<std::int16_t>(b - 9);
    PutImage(a, b, boatImage, NormalPut);
    Sound(400);
    Delay(50);
    NoSound();
  }

  // The boat as it was in mid-turn, the last step of the rudder's torque,
  // with the rudder force F, its line of action and the lever arm L from the
  // pivot.
  PutImage(a, b, blankPatch, NormalPut);
  PutImage(321, 204, midTurn, NormalPut);
  // F pushes the rudder away from the boat's side, across the blade: its head
  // shows the torque's sense, counterclockwise seen from above.
  DrawThickLine(370, 366, 375, 382, Red);
  const std::array<PointType, 4> head = {{{378, 391}, {380, 380}, {370, 383}, {378, 391}}};
  SetFillStyle(SolidFill, Red);
  FillPoly(static_cast<int>(head.size()), head.data());
  SetColor(Yellow);
  Line(370, 366, 360, 334);
  DrawThickLine(416, 333, 365, 349, LightRed);

  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(LightRed);
  OutTextXY(390, 330, "L"_cp);
  SetColor(Red);
  OutTextXY(360, 379, "F"_cp);

  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("boat/caption", kTorqueCaptions);
  DescribePicture(MessageUtf8(
      "Torque and Rotation/picture description",
      u8"A boat seen from above sails to the right and turns to port, faster and faster "
      u8"while its rudder is deflected; the rudder is straightened at 40 degrees, the turn "
      u8"slows and stops at 60 degrees left of its first course, and the boat sails off "
      u8"toward the top at the speed it came. It is shown again in mid-turn with the "
      u8"force F of the water on the rudder, the force's line of action and the lever arm L "
      u8"from the boat's pivot to that line: the torque F times L turns the boat "
      u8"counterclockwise, seen from above."));

  const NavKey key = AwaitPageTurn();
  // The buffers go back before graphics mode is left.
  blankPatch.Release();
  boatImage.Release();
  midTurn.Release();
  CloseGraph();
  TurnPage(key, page);
}
