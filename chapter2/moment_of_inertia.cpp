// Page 5 of chapter 2: moments of inertia. The text page defines them; the
// graphics page sets a rod about one end, a rod about its centre, a disk and a
// ring turning from rest about vertical axes, one in each quarter, all by the
// same torque, so each gains speed the more slowly the larger its moment of
// inertia; then it names their moments.
#include <array>
#include <cmath>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/rounding.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array<CpStr, 11> kInertiaText = {
    "    The moment of inertia of a particle is I = m*r², where"_cp,
    "m is the mass of the particle and r is its distance from"_cp,
    "the rotational axis.  To calculate the moment of inertia"_cp,
    "of a complex object, we mentally separate it into N small"_cp,
    "pieces; the moment of inertia of the body is the sum of"_cp,
    "the moments of inertia of all the pieces:"_cp,
    "I = Σ m*r².  The moment of inertia depends on the location"_cp,
    "and orientation of the axis relative to the particles"_cp,
    "that make up the object."_cp,
    "    On the  next page,  I  will show  you  the moments  of"_cp,
    "inertia for some objects, all set turning by one torque."_cp,
};

void ShowInertiaText(std::int16_t& page) {
  DrawLessonTextPage("Moment of Inertia"_cp, {31, 10, 7, 70, 19, 11, 8}, kInertiaText);
  EndTextPage(tpeAnyKeyPrompt, "push any key for the next page"_cp, page);
}

// A rod as last drawn, so the next frame can paint it over in the background.
struct Rod {
  int x1, y1, x2, y2;
};

void DrawRod(const Rod& rod, int colour) { DrawThickLine(rod.x1, rod.y1, rod.x2, rod.y2, colour); }

// One torque for all four, from rest: each turns with the angular
// acceleration τ/I, through τ t² / 2I. With the rods' length L twice the
// radius R, the moments are 4/3, 1/3, 1/2 and 1 mR²: set against the rod
// about its centre (the least), the rod about its end turns a quarter as
// far, the disk two thirds and the ring a third. The rod about its centre
// makes two turns in the 30 steps.
constexpr int kSteps = 30;
constexpr double kRodEndShare = 0.25, kRodCentreShare = 1.0, kDiskShare = 2.0 / 3,
                 kRingShare = 1.0 / 3;
// Degrees turned by step i by a body with the given share.
double TurnedDegrees(double share, int i) {
  const double t = static_cast<double>(i) / kSteps;
  return 720 * share * t * t;
}
// The angle the spinning drawers take: clockwise, seen from above.
int SpinAngle(double share, int i) { return 720 - RoundHalfAway(TurnedDegrees(share, i)); }

constexpr std::array<Caption, 12> kInertiaCaptions = {{
    {480, 170, "  Thin rod of length L, mass m  with a"_cp},
    {480, 180, "perpendicular axis through its center"_cp},
    {480, 200, "   I = 1/12 mL²"_cp},
    {160, 170, "  Thin rod of length L, mass m  with a"_cp},
    {160, 180, "perpendicular axis through one end"_cp},
    {160, 200, "   I = 1/3 mL²"_cp},
    {160, 390, "  Thin disk of radius R, mass m with a"_cp},
    {160, 400, "perpendicular axis through its center"_cp},
    {160, 420, "I = 1/2 mR²"_cp},
    {480, 390, "  Thin ring of radius R, mass m with a"_cp},
    {480, 400, "perpendicular axis through its center"_cp},
    {480, 420, "I = mR²"_cp},
}};

}  // namespace

void MomentOfInertiaLesson(std::int16_t& page) {
  ShowInertiaText(page);

  OpenGraphics();
  OpenLessonPage("Moments of Inertia for Some Objects"_cp);
  SetBkColor(Blue);

  // The cross between the quarters and the four axes, in the frame's red.
  Line(0, 220, 640, 220);
  Line(320, 0, 320, 440);
  Line(160, 60, 160, 140);
  Line(480, 60, 480, 140);
  Line(160, 280, 160, 360);
  Line(480, 280, 480, 360);

  // Rod A turns about its end at (160, 100), rod B about its centre (480, 100).
  Rod rodA{280, 100, 160, 100};
  Rod rodB{420, 100, 540, 100};

  for (std::int16_t i = 0; i <= kSteps; ++i) {
    // Blue paints the same as the background, which SetBkColor made blue.
    DrawRod(rodA, Blue);
    DrawRod(rodB, Blue);
    const double a = TurnedDegrees(kRodEndShare, i) * 3.14159265 / 180;
    const double b = TurnedDegrees(kRodCentreShare, i) * 3.14159265 / 180;
    rodA = {160 + 2 * RoundHalfAway(60 * std::cos(a)), 100 + 2 * RoundHalfAway(30 * std::sin(a)),
            160, 100};
    const int c = RoundHalfAway(60 * std::cos(b));
    const int s = RoundHalfAway(30 * std::sin(b));
    rodB = {480 + c, 100 + s, 480 - c, 100 - s};
    DrawRod(rodA, LightGreen);
    DrawRod(rodB, LightGreen);

    DrawSpinningDisk(160, 320, SpinAngle(kDiskShare, i), 60, 30);
    DrawSpinningRing(480, 320, SpinAngle(kRingShare, i), 60, 30);
    DrawSpinningRing(480, 320, SpinAngle(kRingShare, i), 59, 29);

    // The axes over the objects: white above each centre, red below at the top.
    SetColor(White);
    Line(160, 60, 160, 100);
    Line(480, 60, 480, 100);
    Line(160, 280, 160, 320);
    Line(480, 280, 480, 320);
    SetColor(Red);
    Line(160, 140, 160, 100);
    Line(480, 140, 480, 100);

    Sound(static_cast<unsigned>(300 + 20 * (i % 3)));
    Delay(20);
  }
  NoSound();

  SetColor(Yellow);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawCaptionBlock("moments of inertia/rod about its center",
                   std::span(kInertiaCaptions).subspan(0, 2));
  DrawCaptions(std::span(kInertiaCaptions).subspan(2, 1));
  DrawCaptionBlock("moments of inertia/rod about one end",
                   std::span(kInertiaCaptions).subspan(3, 2));
  DrawCaptions(std::span(kInertiaCaptions).subspan(5, 1));
  DrawCaptionBlock("moments of inertia/disk", std::span(kInertiaCaptions).subspan(6, 2));
  DrawCaptions(std::span(kInertiaCaptions).subspan(8, 1));
  DrawCaptionBlock("moments of inertia/ring", std::span(kInertiaCaptions).subspan(9, 2));
  DrawCaptions(std::span(kInertiaCaptions).subspan(11, 1));
  DescribePicture(MessageUtf8(
      "Moments of Inertia for Some Objects/picture description",
      u8"In four quarters, a thin rod about one end, a thin rod about its center, a thin "
      u8"disk and a thin ring, all of the same mass, are set turning from rest by the same "
      u8"torque, clockwise as seen from above, about a vertical axis perpendicular to them: "
      u8"the rod about its center speeds up fastest and makes two turns, the disk gains "
      u8"speed twice as fast as the ring, and the rod about its end is slowest. Each is "
      u8"labeled with its moment of inertia: 1/3 mL², 1/12 mL², 1/2 mR² and mR²."));

  const NavKey key = AwaitPageTurn();
  CloseGraph();
  TurnPage(key, page);
}
