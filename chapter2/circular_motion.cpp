// Chapter 2, page 2: uniform circular motion, shown by a satellite that
// circles the Earth once in 37 beeping steps.
#include <array>
#include <cmath>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/figure.h"
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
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
    "    On the next page,  I will  show you a satellite in"_cp,
    "a circular orbit around the Earth.  The gravitational"_cp,
    "force provides the required centripetal force."_cp,
};

constexpr int kOrbitSteps = 37;  // steps 0 to 36: once round and back to the top
constexpr int kOrbitRadius = 170;
constexpr double kStepRadians = -3.1416 / 18;  // ten degrees a step

void ShowTextPage(std::int16_t& page) {
  DrawLessonTextPage("Uniform Circular Motion"_cp, {27, 8, 6, 73, 19, 14, 7}, kTextLines);
  EndTextPage(tpeFooterAnyKey, {}, page);
}

// The satellite's round: each step drawn, held for a beep, then wiped with
// the blank patch, which always covers the whole satellite.
void PlayOrbit(const ImageBuffer& blankPatch) {
  for (int i = 0; i < kOrbitSteps; ++i) {
    const double theta = i * kStepRadians;
    const std::int16_t c = RoundHalfAway(kOrbitRadius * std::cos(theta));
    const std::int16_t s = RoundHalfAway(kOrbitRadius * std::sin(theta));
    const UpPixel pivot{static_cast<std::int16_t>(300 + s), static_cast<std::int16_t>(260 + c)};
    DrawSatellite(pivot, 4.0, 10.0 * i);
    Sound(300);
    Delay(200);
    NoSound();
    PutImage(250 + s, 185 - c, blankPatch, NormalPut);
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

  ImageBuffer blankPatch(ImageSize(265, 15, 335, 85));
  GetImage(265, 15, 335, 85, blankPatch);
  PlayOrbit(blankPatch);

  DrawSatellite(UpPixel{300, 430}, 4.0, 0.0);
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(323, 400, "The gravitational force provides the required centripetal force."_cp);
  SetColor(Red);
  Ellipse(300, 220, 0, 360, kOrbitRadius, kOrbitRadius);
  SetColor(LightGray);
  DrawDownArrow(300, 50, 300, 90);
  DrawDownArrow(299, 50, 299, 90);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawVectorLetter('g', 305, 70);
  DescribePicture(
      u8"A satellite circles the Earth once counterclockwise at constant speed, in 37 "
      u8"steps, always turning the same side toward the Earth. It stops at the top of its "
      u8"circular orbit, where an arrow g points down to the Earth's center: gravity gives "
      u8"it the centripetal acceleration.");

  const NavKey key = AwaitPageTurn();
  blankPatch.Release();
  CloseGraph();
  TurnPage(key, page);
}
