// Chapter 2, page 2: uniform circular motion, shown by a satellite that
// circles the Earth once in 37 beeping steps with its velocity along the
// tangent.
#include <algorithm>
#include <array>
#include <cmath>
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
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array<CpStr, 12> kTextLines = {
    "    When a body  moves  around  a circular track  at a"_cp,
    "constant speed,  it is undergoing  uniform circular"_cp,
    "motion. The magnitude of its velocity does not change,"_cp,
    "but the velocity vector continually changes direction."_cp,
    "For motion in a circle of radius r with constant speed"_cp,
    "v,  the acceleration is directed toward the center  of"_cp,
    "the circle.  This acceleration  toward the center"_cp,
    "(centripetal acceleration) has magnitude a=v²/r."_cp,
    ""_cp,
    "    On the next page, a satellite circles the Earth"_cp,
    "(mass M): gravity gives it a = GM/r² = v²/r, so its"_cp,
    "speed is v = √(GM/r)."_cp,
};

constexpr int kOrbitSteps = 37;  // steps 0 to 36: once round and back to the top
constexpr int kOrbitRadius = 170;
constexpr double kStepRadians = -3.1416 / 18;  // ten degrees a step

void ShowTextPage(std::int16_t& page) {
  DrawLessonTextPage("Uniform Circular Motion"_cp, {27, 8, 6, 73, 19, 14, 7}, kTextLines);
  EndTextPage(tpeFooterAnyKey, {}, page);
}

// The satellite's velocity at angle theta of the round: along the tangent,
// the way it goes (counterclockwise), 30 pixels long, white, named v beyond
// its tip on the side away from the Earth; it starts just off the body, which
// stays in sight. (x, row): the pivot in viewport pixels.
void DrawVelocity(int x, int row, double theta) {
  constexpr double kLength = 30;
  constexpr double kOffBody = 3;
  const double dx = -std::cos(theta);
  const double drow = -std::sin(theta);
  const int tipX = x + RoundHalfAway(kLength * dx);
  const int tipRow = row + RoundHalfAway(kLength * drow);
  SetColor(White);
  DrawArrow(x + RoundHalfAway(kOffBody * dx), row + RoundHalfAway(kOffBody * drow), tipX, tipRow);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawVectorLetter('v', tipX + RoundHalfAway(10 * std::sin(theta)),
                   tipRow - 3 - RoundHalfAway(10 * std::cos(theta)));
}

// What lies under the satellite and its velocity: a square this many pixels
// either side of the pivot.
constexpr int kUnderReach = 45;

// The satellite's round: each step saves what lies round the pivot, draws the
// satellite with its velocity, holds a beep, then puts the saved background
// back.
void PlayOrbit(ImageBuffer& under) {
  for (int i = 0; i < kOrbitSteps; ++i) {
    const double theta = i * kStepRadians;
    const std::int16_t c = RoundHalfAway(kOrbitRadius * std::cos(theta));
    const std::int16_t s = RoundHalfAway(kOrbitRadius * std::sin(theta));
    const UpPixel pivot{static_cast<std::int16_t>(300 + s), static_cast<std::int16_t>(260 + c)};
    const int x = 300 + s;
    const int row = 219 - c;
    GetImage(x - kUnderReach, row - kUnderReach, x + kUnderReach, row + kUnderReach, under);
    DrawSatellite(pivot, 4.0, 10.0 * i);
    DrawVelocity(x, row, theta);
    Sound(300);
    Delay(200);
    NoSound();
    PutImage(x - kUnderReach, row - kUnderReach, under, NormalPut);
  }
}

// ---- What if: an orbit of the radius the student sets ----

// Today's orbit: 170 pixels round an Earth of 80, 2.1 Earth radii.
constexpr std::array kSettings = {
    // The value on the footer rows; at most 24 characters.
    PictureSetting{"radius", "r = {} Earth radii"_cp, u8"orbit radius {} Earth radii", 2.1, 1.1,
                   4.0, 0.1, 1},
};

// Played with the settings the Earth is drawn smaller and higher, so that
// the widest orbit fits the page above the outcome's rows (from row 385).
constexpr int kEarthX = 300;
constexpr int kEarthRow = 205;
constexpr double kEarthPixels = 43;
// The physics: √(GM/R) for the Earth, and the period of an orbit skimming it.
constexpr double kSurfaceOrbitSpeed = 7.91;    // km/s
constexpr double kSurfaceOrbitMinutes = 84.4;  // 2π √(R³/GM)
constexpr double kEarthRadiusKm = 6371;
constexpr double kSurfaceGravity = 9.8;  // GM/R², m/s²
// The film's clock: today's orbit (2.125 Earth radii) takes 36 steps of 200
// ms; every orbit's film is as much shorter or longer as its period, which
// grows as r^1.5, in steps of 100 ms.
constexpr double kTodayRadius = 170.0 / 80.0;
constexpr double kTodayFilmSeconds = 36 * 0.2;
constexpr double kWhatIfStepSeconds = 0.1;
constexpr double kTodayArrow = 30;  // the velocity's length today, pixels

struct Orbit {
  double radius;       // Earth radii
  double speed;        // km/s, √(GM/r)
  double periodHours;  // 2π √(r³/GM)
  double gravity;      // m/s², GM/r²
  double stepAngle;    // radians a step of the film
  int steps;           // once round
};

Orbit OrbitInForce() {
  Orbit o{};
  // The setting names today's orbit 2.1: played again with V alone, it is
  // today's 2.125 Earth radii, as the values V shows on the finished picture.
  o.radius = SettingsChanged() ? SettingValue(0) : kTodayRadius;
  o.speed = kSurfaceOrbitSpeed / std::sqrt(o.radius);
  o.periodHours = kSurfaceOrbitMinutes * std::pow(o.radius, 1.5) / 60;
  o.gravity = kSurfaceGravity / (o.radius * o.radius);
  const double filmSeconds = kTodayFilmSeconds * std::pow(o.radius / kTodayRadius, 1.5);
  o.steps = static_cast<int>(std::lround(filmSeconds / kWhatIfStepSeconds));
  o.stepAngle = 2 * 3.14159265358979 / o.steps;
  return o;
}

constexpr CpStr kSpeedValue = "v {} km/s"_cp;
constexpr CpStr kGravityValue = "a = GM/r² = {} m/s²"_cp;
// Under the Earth, centred at x 320 in the sans-serif font at size 1, on two
// rows.
constexpr CpStr kOutcomeLine = "r = {} Earth radii: v = √(GM/r) = {} km/s"_cp;
constexpr CpStr kPeriodLine = "once round in T = 2πr/v = {} h (T grows as r^1.5)"_cp;
constexpr WhatIfRows kOutcomeRows{320, 385, 25, 620, 2};
constexpr std::string_view kContext = "A Satellite in a Circular Orbit/what if";
constexpr std::u8string_view kOutcomeWords =
    u8"A satellite circles the Earth at {} Earth radii ({} km from its centre): gravity, GM/r² "
    u8"= {} m/s², gives it the centripetal acceleration v²/r, so it moves at v = √(GM/r) = {} "
    u8"km/s and goes once round in {} hours; a wider orbit is slower and takes longer, the "
    u8"period growing as r^1.5.";

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The satellite at angle theta (0 at the top, counterclockwise) with its
// velocity, as long as its speed against today's.
void DrawWhatIfSatellite(const Orbit& o, double theta, bool vectors) {
  const double r = o.radius * kEarthPixels;
  const int x = kEarthX - Round(r * std::sin(theta));
  const int row = kEarthRow - Round(r * std::cos(theta));
  DrawSatellite(UpPixel{static_cast<std::int16_t>(x), static_cast<std::int16_t>(479 - row)}, 2.0,
                theta * 180 / 3.14159265358979);
  const double length = kTodayArrow * std::sqrt(kTodayRadius / o.radius);
  const int tipX = x - Round(length * std::cos(theta));
  const int tipRow = row + Round(length * std::sin(theta));
  SetColor(White);
  DrawArrow(x, row, tipX, tipRow);
  if (!vectors) return;
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // Translators: the satellite's speed over its velocity's arrow, on the
  // orbit played with the settings and V, in 8-pixel letters: at most 11
  // characters. {} is the speed.
  const ShownText speed = Message("A Satellite in a Circular Orbit/what if", kSpeedValue);
  OutTextXY(tipX - 72, tipRow - 12, FillIn(speed, {Decimal(o.speed, 2)}));
  SetTextJustify(CenterText, TopText);
  // The acceleration, towards the Earth's centre, as long as its value: at
  // 4 pixels a m/s² it stays on the satellite's side of the centre even on
  // the lowest orbit (8.1 m/s², 32 of its 50 pixels).
  constexpr double kPixelsPerAcceleration = 4;
  const int aX = x + Round(kPixelsPerAcceleration * o.gravity * std::sin(theta));
  const int aRow = row + Round(kPixelsPerAcceleration * o.gravity * std::cos(theta));
  SetColor(LightMagenta);
  if (aX == x && aRow > row) {
    DrawDownArrow(x, row, aX, aRow);
  } else {
    DrawArrow(x, row, aX, aRow);
  }
  // Its value beside the satellite on the side away from the Earth, clear of
  // the Earth however low the orbit.
  const int labelX = x - Round(16 * std::sin(theta));
  const int labelRow = row - Round(16 * std::cos(theta));
  const bool left = labelX < kEarthX;
  SetTextJustify(left ? RightText : LeftText, TopText);
  // Translators: the satellite's acceleration beside it, away from the
  // Earth, in 8-pixel letters: at most 24 characters. {} is its value.
  const ShownText gravity = Message("A Satellite in a Circular Orbit/what if", kGravityValue);
  OutTextXY(labelX + (left ? -4 : 4), labelRow - 4, FillIn(gravity, {Decimal(o.gravity, 2)}));
  SetTextJustify(CenterText, TopText);
}

void DrawWhatIfEarth() {
  SetColor(Green);
  SetFillStyle(LineFill, LightGreen);
  FillEllipse(kEarthX, kEarthRow, Round(kEarthPixels), Round(kEarthPixels));
}

// The orbit played with the settings: each frame drawn whole, once round.
void PlayWhatIf() {
  const Orbit o = OrbitInForce();
  for (int i = 0; i <= o.steps; ++i) {
    ClearViewPort();
    DrawWhatIfEarth();
    DrawWhatIfSatellite(o, i * o.stepAngle, VectorsShown());
    Sound(300);
    Delay(100);
    NoSound();
  }
  ClearViewPort();
  DrawWhatIfEarth();
  SetColor(Red);
  const int r = Round(o.radius * kEarthPixels);
  Ellipse(kEarthX, kEarthRow, 0, 360, r, r);
  DrawWhatIfSatellite(o, 0, false);
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  // Translators: under the Earth, on the orbit played with the settings: the
  // program lays it out centred on two rows of 620 pixels (about 65
  // characters each). {1} is the orbit's radius in Earth radii, {2} the
  // speed, {3} the period in hours. (In English the period stands on a row
  // of its own.)
  const ShownText out =
      MessageRows("A Satellite in a Circular Orbit/what if", {kOutcomeLine, kPeriodLine});
  DrawWhatIfRows(
      kContext, FillIn(out, {Decimal(o.radius, 1), Decimal(o.speed, 2), Decimal(o.periodHours, 1)}),
      kOutcomeRows);
  // Translators: what a screen reader says of the orbit played with the
  // settings: {1} is its radius in Earth radii, {2} the same in km, {3} the
  // acceleration, {4} the speed, {5} the period in hours.
  const Utf8String words = MessageUtf8("A Satellite in a Circular Orbit/what if", kOutcomeWords);
  DescribePicture(
      FillIn(words, {Decimal(o.radius, 1), Decimal(o.radius * kEarthRadiusKm, 0),
                     Decimal(o.gravity, 2), Decimal(o.speed, 2), Decimal(o.periodHours, 1)}));
}

// V on the finished picture: the satellite's speed and acceleration with
// their values (today: at 2.1 Earth radii).
constexpr CpStr kTodayValues = "v {} km/s, a = GM/r² = {} m/s², T {} h (r = {} Earth radii)"_cp;

void DrawFinishedVectors() {
  if (SettingsChanged()) {
    DrawWhatIfSatellite(OrbitInForce(), 0, true);
    return;
  }
  SetColor(LightCyan);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // Today's orbit is 2.125 Earth radii, named 2.1.
  const double speed = kSurfaceOrbitSpeed / std::sqrt(kTodayRadius);
  const double gravity = kSurfaceGravity / (kTodayRadius * kTodayRadius);
  const double hours = kSurfaceOrbitMinutes * std::pow(kTodayRadius, 1.5) / 60;
  // Translators: V on the satellite's finished picture: the values of its
  // speed, acceleration and period, from the top left corner in 8-pixel
  // letters: the program lays it out on two rows of 620 pixels (77
  // characters) at most. {1} is the speed, {2} the acceleration, {3} the
  // period in hours, {4} the orbit's radius in Earth radii.
  const ShownText values = Message("A Satellite in a Circular Orbit/what if", kTodayValues);
  DrawWhatIfRows(kContext,
                 FillIn(values, {Decimal(speed, 2), Decimal(gravity, 2), Decimal(hours, 1),
                                 Decimal(kSettings[0].today, 1)}),
                 {8, 4, 10, 620, 2});
  SetTextJustify(CenterText, TopText);
}

constexpr PictureExtras kExtras{kSettings, DrawFinishedVectors, nullptr};

}  // namespace

void CircularMotionLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("A Satellite in a Circular Orbit"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8("A Satellite in a Circular Orbit/picture start",
                                   u8"A satellite on a circular orbit around the Earth."));
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged() || VectorsShown()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }
  SetColor(Green);
  SetFillStyle(LineFill, LightGreen);
  FillEllipse(300, 220, 80, 80);

  ImageBuffer under(ImageSize(0, 0, 2 * kUnderReach, 2 * kUnderReach));
  PlayOrbit(under);

  DrawSatellite(UpPixel{300, 430}, 4.0, 0.0);
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock(
      "satellite/caption",
      {{323, 400, "The gravitational force provides the required centripetal force."_cp}});
  SetColor(Red);
  Ellipse(300, 220, 0, 360, kOrbitRadius, kOrbitRadius);
  SetColor(LightGray);
  DrawArrow(300, 50, 300, 90);
  DrawArrow(299, 50, 299, 90);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawVectorLetter('a', 305, 70);
  DrawVelocity(300, 49, 0.0);
  DescribePicture(MessageUtf8(
      "A Satellite in a Circular Orbit/picture description",
      u8"A satellite circles the Earth once counterclockwise at constant speed, in 37 "
      u8"steps, always turning the same side toward the Earth, its velocity v drawn along the "
      u8"tangent as it goes: the same length all round, its direction turning with it. It "
      u8"stops at the top of its circular orbit, where an arrow a points down to the Earth's "
      u8"center: gravity gives it the centripetal acceleration a = v²/r = GM/r²."));

  const NavKey key = AwaitPageTurn();
  under.Release();
  CloseGraph();
  TurnPage(key, page);
}
