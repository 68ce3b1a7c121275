// Chapter 2, page 3: effective weight, shown by a roller-coaster car that runs
// round a vertical loop and hangs upside down at its top.
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/figure.h"
#include "drawkit/outline.h"
#include "drawkit/rounding.h"
#include "drawkit/templates.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"

// The roller-coaster car with its seated rider; pivot y-up, tilt in degrees.
void DrawCoasterCar(UpPixel at, double scale, double angle);
// Where frame i of the ride puts the car: pivot (y up) and tilt in degrees.
void CoasterCarPlace(int frame, UpPixel& pivot, int& tilt);
// The car of frame i, and the loop quarter over it where it passes under the
// crossing of the loop and the exit ramp.
void DrawRideFrame(int frame);

namespace {

constexpr std::array<CpStr, 13> kTextLines = {
    "    The Effective Weight of an object is the total force"_cp,
    "it exerts on a spring scale. When an object moves around"_cp,
    "a horizontal circle,  as it does in some carnival rides,"_cp,
    "the effective weight is mw = m√(g² + (v²/r)²)."_cp,
    "When  the object moves  around a vertical circle, at the"_cp,
    "top of the circle  the effective weight  is parallel to"_cp,
    "the gravitational weight.  If the velocity is large"_cp,
    "enough,  the effective weight  may be zero,  or even"_cp,
    "opposite to the gravitational weight."_cp,
    ""_cp,
    "    On  the next page,  I  will show  you the  effective"_cp,
    "weight of a roller coaster  moving around a vertical"_cp,
    "circle,  at the top of the circle."_cp,
};

constexpr int kFrames = 45;  // frames 0 to 44
constexpr double kDegreesToRadians = 3.1416 / 180;
constexpr double kSlopeRadians = 0.5236;  // the entry slope, 30 degrees
constexpr double kRampRadians = 0.1745;   // the exit ramp, 10 degrees
constexpr double kCarScale = 3.0;

void ShowTextPage(std::int16_t& page) {
  DrawLessonTextPage("Effective Weight"_cp, {29, 11, 6, 69, 20, 12, 7}, kTextLines);
  EndTextPage(tpeFooterAnyKey, {}, page);
}

// Entry slope, loop and exit ramp, each three pixels thick with a yellow top.
void DrawTrack() {
  SetColor(DarkGray);
  Line(19, 232, 235, 357);
  Line(346, 338, 592, 294);
  Line(19, 233, 235, 358);
  Line(346, 339, 592, 295);
  SetColor(Yellow);
  Line(19, 234, 235, 359);
  Line(346, 340, 592, 296);

  SetColor(DarkGray);
  Arc(320, 210, 240, 90, 170);
  Arc(320, 190, 90, 280, 150);
  Arc(320, 210, 240, 90, 171);
  Arc(320, 190, 90, 280, 151);
  SetColor(Yellow);
  Arc(320, 210, 240, 90, 172);
  Arc(320, 190, 90, 280, 152);
}

// The lower right quarter of the outer loop, drawn again over the car where
// the car passes under the crossing of the loop and the exit ramp.
void DrawLoopQuarter() {
  SetColor(DarkGray);
  Arc(320, 210, 270, 0, 170);
  Arc(320, 210, 270, 0, 171);
  SetColor(Yellow);
  Arc(320, 210, 270, 0, 172);
}

// The tone of frame i above 300 Hz: falling while the car climbs the right
// side of the loop, rising as it comes down the left.
void StepToneOffset(int frame, int& toneOffset) {
  if (frame >= 12 && frame <= 22) toneOffset -= 3;
  if (frame >= 23 && frame <= 31) toneOffset += 3;
}

// The ride: each frame saves what lies under the car, draws the car, holds the
// tone, then puts the saved background back.
void PlayRide(ImageBuffer& underCar) {
  int toneOffset = 100;
  for (int i = 0; i < kFrames; ++i) {
    UpPixel pivot;
    int tilt = 0;
    CoasterCarPlace(i, pivot, tilt);
    StepToneOffset(i, toneOffset);
    GetImage(pivot.x - 35, 444 - pivot.y, pivot.x + 35, 534 - pivot.y, underCar);
    DrawRideFrame(i);
    Sound(static_cast<unsigned>(300 + toneOffset));
    Delay(80);
    NoSound();
    PutImage(pivot.x - 35, 444 - pivot.y, underCar, NormalPut);
  }
}

// At the top of the loop the car's acceleration a points down, toward the
// loop's centre, and is larger than g; the effective gravity w = g - a points
// up. Each arrow is two pixels wide and starts at row 57 by the still car: g
// down 23 pixels, a down 50 (a column clear of g's head), w up 27.
void DrawVectors() {
  SetColor(LightGreen);
  DrawDownArrow(320, 57, 320, 80);
  DrawDownArrow(319, 57, 319, 80);
  SetColor(LightRed);
  DrawDownArrow(325, 57, 325, 107);
  DrawDownArrow(324, 57, 324, 107);
  DrawArrow(316, 57, 316, 30);
  DrawArrow(317, 57, 317, 30);

  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(LightGreen);
  DrawVectorLetter('g', 310, 70);
  SetColor(LightRed);
  DrawVectorLetter('a', 332, 90);
  DrawVectorLetter('w', 305, 40);
}

// The first caption line keeps a row of background below the bottom of the
// loop (row 382).
constexpr Caption kFirstLine = {318, 385,
                                "At the top of the vertical circle, the effective weight of"_cp};
constexpr Caption kFormulaLine = {223, 410, "the roller coaster is mw = m(g - a)"_cp};
// The vector bars over the formula's w, g and a, on a row of their own above
// the tops of the lower-case letters.
constexpr int kVectorBarRow = 412;

// The x of the middle of character k of a caption centred on its x.
int CaptionLetterMiddle(const Caption& caption, std::size_t k) {
  const int left = caption.x - TextWidth(caption.text) / 2;
  return left + TextWidth(caption.text.substr(0, k)) + TextWidth(caption.text.substr(k, 1)) / 2;
}

void DrawCaption() {
  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetColor(Yellow);
  OutTextXY(kFirstLine.x, kFirstLine.y, kFirstLine.text);
  OutTextXY(kFormulaLine.x, kFormulaLine.y, kFormulaLine.text);
  const std::string_view formula = kFormulaLine.text.bytes();
  const std::size_t mw = formula.find("mw");
  for (std::size_t k : {mw + 1, formula.find('g', mw), formula.find('a', mw)})
    DrawVectorBar(CaptionLetterMiddle(kFormulaLine, k), kVectorBarRow, 5);
}

}  // namespace

// The rider is the crouching figure turned a quarter turn, at the car's pixel
// size; the body, filled after it, covers the rider's lower half.
void DrawCoasterCar(UpPixel at, double scale, double angle) {
  DrawCrouchingFigure(at, scale / 4, angle + 90);
  LoadOutline(WorkOutline, CoasterCarOutline);
  ScaleOutlinePoints(WorkOutline, 12, scale, scale);
  PixelOutline pixels;
  PoseOutline(12, at, angle, WorkOutline, pixels);
  FillOutline(pixels, 12, LightCyan);
}

void CoasterCarPlace(int frame, UpPixel& pivot, int& tilt) {
  auto px = [](int v) { return static_cast<std::int16_t>(v); };
  const int i = frame;
  if (i <= 11) {  // down the entry slope
    const int a = 2 * i;
    pivot = {px(39 + RoundHalfAway(10 * a * std::cos(kSlopeRadians))),
             px(259 - RoundHalfAway(10 * a * std::sin(kSlopeRadians)))};
    tilt = -30;
  } else if (i <= 22) {  // up the right side of the loop, inside the outer arc
    const int a = 2 * i - 24;
    const double phi = (10 * a - 120) * kDegreesToRadians;
    pivot = {px(320 + RoundHalfAway(150 * std::cos(phi))),
             px(270 + RoundHalfAway(150 * std::sin(phi)))};
    tilt = 10 * a - 30;
  } else if (i <= 31) {  // down the left side, inside the inner arc
    const int a = 2 * i - 45;
    const double phi = (10 * a + 90) * kDegreesToRadians;
    pivot = {px(320 + RoundHalfAway(130 * std::cos(phi))),
             px(290 + RoundHalfAway(130 * std::sin(phi)))};
    tilt = 10 * a + 180;
  } else {  // along the exit ramp
    const int a = 2 * i - 64;
    pivot = {px(340 + RoundHalfAway(10 * a * std::cos(kRampRadians))),
             px(160 + RoundHalfAway(10 * a * std::sin(kRampRadians)))};
    tilt = 10;
  }
}

void DrawRideFrame(int frame) {
  UpPixel pivot;
  int tilt = 0;
  CoasterCarPlace(frame, pivot, tilt);
  DrawCoasterCar(pivot, kCarScale, tilt);
  if (frame >= 36 && frame <= 39) DrawLoopQuarter();
}

void EffectiveWeightLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("Effective Weight"_cp);
  SetBkColor(Blue);
  DrawTrack();

  ImageBuffer underCar(ImageSize(5, 200, 75, 290));
  PlayRide(underCar);

  DrawCoasterCar(UpPixel{320, 417}, kCarScale, 180.0);
  DrawVectors();
  DrawCaption();
  DescribePicture(
      u8"A roller-coaster car with a rider runs down a slope, around the inside of a "
      u8"vertical loop and out along a ramp, then is shown upside down at the top of the "
      u8"loop. There its acceleration a points down toward the loop's center and is larger "
      u8"than gravity g, which also points down, so the effective gravity w = g − a points "
      u8"up.");

  const NavKey key = AwaitPageTurn();
  underCar.Release();
  CloseGraph();
  TurnPage(key, page);
}
