// Chapter 2, page 2: uniform circular motion, shown by a satellite that
// circles the Earth once in 37 beeping steps with its velocity along the
// tangent.
#include <array>
#include <cmath>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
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

}  // namespace

void CircularMotionLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("A Satellite in a Circular Orbit"_cp);
  SetBkColor(Blue);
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
