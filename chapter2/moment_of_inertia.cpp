// Page 5 of chapter 2: moments of inertia. The text page defines them; the
// graphics page sets a rod about one end, a rod about its centre, a disk and a
// ring turning from rest about vertical axes, one in each quarter, all by the
// same torque, so each gains speed the more slowly the larger its moment of
// inertia; then it names their moments.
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
#include "drawkit/falling.h"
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

// ---- What if: the four bodies race down a slope ----

// Today the bodies turn about their axes, on no slope: the setting's low end.
constexpr std::array kSettings = {
    // The value on the footer rows; at most 24 characters.
    PictureSetting{.name = "slope",
                   .label = "race down {}°"_cp,
                   .spoken = u8"race down a slope of {} degrees",
                   .today = 0,
                   .low = 0,
                   .high = 35,
                   .step = 5,
                   .decimals = 0,
                   .lowLabel = "no race"_cp,
                   .lowSpoken = u8"no race, the bodies turn about their axes"},
};

// Each rolls without slipping: a = g sin α / (1 + I/(mR²)).
struct Racer {
  double shape;  // I/(mR²)
  int colour;
  bool filled;
};
constexpr std::array kRacers = {
    Racer{1.0, Yellow, false},
    Racer{0.5, LightGreen, true},
    Racer{0.4, LightCyan, true},
    Racer{0.5, LightRed, true},
};
// Their names, at the lanes' tops.
constexpr CpStr kRingName = "ring, I = mR²"_cp;
constexpr CpStr kDiskName = "disk, I = 1/2 mR²"_cp;
constexpr CpStr kSphereName = "sphere, I = 2/5 mR²"_cp;
constexpr CpStr kRodName = "rod, rolling: I = 1/2 mR²"_cp;
constexpr std::string_view kContext = "Moments of Inertia for Some Objects/what if";

ShownText RacerName(int k) {
  // Translators: the race down a slope (the moments of inertia played with
  // the settings): a racer's name and moment of inertia, left of the top of
  // its lane, in 8-pixel letters: 25 characters on one row, or two rows.
  if (k == 0) return Message("Moments of Inertia for Some Objects/what if", kRingName);
  // Translators: the same for the disk.
  if (k == 1) return Message("Moments of Inertia for Some Objects/what if", kDiskName);
  // Translators: the same for the sphere.
  if (k == 2) return Message("Moments of Inertia for Some Objects/what if", kSphereName);
  // Translators: the same for a rod rolling on its side (a solid cylinder).
  return Message("Moments of Inertia for Some Objects/what if", kRodName);
}

constexpr double kG = 9.8;
constexpr double kLaneMetres = 2;
constexpr double kLanePixels = 400;
constexpr double kPixelsPerMetre = kLanePixels / kLaneMetres;
constexpr double kStepSeconds = 0.04;
constexpr double kRadius = 10;   // pixels
constexpr double kLaneGap = 50;  // rows between the lanes' tops
constexpr double kTopX = 215;
constexpr double kTopRow = 40;
constexpr double kRaceFrom = kRadius;  // the bodies' centres start here along the lane

double Radians(double degrees) { return degrees * 3.14159265358979 / 180; }

double RacerAcceleration(const Racer& r) {
  return kG * std::sin(Radians(SettingValue(0))) / (1 + r.shape);
}

// The distance along the lane after `step` steps, pixels, stopping at its end.
double RacerDistance(const Racer& r, int step) {
  const Launch roll{kRaceFrom, 0,
                    RacerAcceleration(r) * kPixelsPerMetre * kStepSeconds * kStepSeconds};
  return std::min(roll.At(step), kLanePixels - kRadius);
}

int RaceSteps() {
  // Until the fastest, the sphere, reaches the end: the others behind it in
  // their order.
  const double a = RacerAcceleration(kRacers[2]) * kPixelsPerMetre * kStepSeconds * kStepSeconds;
  return static_cast<int>(std::ceil(std::sqrt(2 * (kLanePixels - 2 * kRadius) / a)));
}

struct LanePoint {
  double x, y;
};

// A point of lane k, `along` down it and `up` off it (y down).
LanePoint OnLane(int k, double along, double up) {
  const double a = Radians(SettingValue(0));
  const double dx = std::cos(a), dy = std::sin(a);
  return {kTopX + along * dx + up * dy, kTopRow + k * kLaneGap + along * dy - up * dx};
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

constexpr CpStr kRacerValue = "a {} m/s²  v {} m/s"_cp;
// Under the lanes, centred at x 190 in the sans-serif font at size 1, left of
// the lanes at any slope: the formula, then the order on two rows (three in
// a translation that needs them).
constexpr CpStr kRaceLine = "a = g sin α / (1 + I/(mR²))"_cp;
constexpr CpStr kOrderLine = "The smaller I/(mR²), the faster it rolls:"_cp;
constexpr CpStr kPlacesLine = "sphere, then disk and rod, then ring."_cp;
constexpr std::u8string_view kRaceWords =
    u8"A ring, a disk, a sphere and a rod rolling on its side race from rest down a slope of {} "
    u8"degrees, each rolling without slipping with a = g sin α / (1 + I/(mR²)): the sphere "
    u8"({} m/s²) wins, the disk and the rod ({} m/s²) tie, being both solid cylinders, and the "
    u8"ring ({} m/s²) comes last: when the sphere reaches the foot after {} s, the ring has come "
    u8"only {} of the way.";

// A racer's acceleration and speed after `step` steps, under its name left of
// the lanes, where no lane runs whatever the slope.
void DrawRacerValue(int k, int step) {
  const Racer& r = kRacers[static_cast<std::size_t>(k)];
  const LanePoint top = OnLane(k, 0, 0);
  const double t = step * kStepSeconds;
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(LightMagenta);
  SetTextJustify(RightText, TopText);
  // Translators: under a racer's name, with V: its acceleration and its
  // speed, in 8-pixel letters: at most 25 characters. {1} is the
  // acceleration, {2} the speed.
  const ShownText value = Message("Moments of Inertia for Some Objects/what if", kRacerValue);
  OutTextXY(
      Round(top.x) - 8, Round(top.y) + 8,
      FillIn(value, {Decimal(RacerAcceleration(r), 2), Decimal(RacerAcceleration(r) * t, 2)}));
  SetTextJustify(CenterText, TopText);
}

void DrawRaceFrame(int step, bool vectors) {
  ClearViewPort();
  SetTextStyle(DefaultFont, HorizDir, 1);
  for (int k = 0; k < static_cast<int>(kRacers.size()); ++k) {
    const Racer& r = kRacers[static_cast<std::size_t>(k)];
    const LanePoint top = OnLane(k, 0, 0);
    const LanePoint foot = OnLane(k, kLanePixels, 0);
    SetColor(Green);
    Line(Round(top.x), Round(top.y), Round(foot.x), Round(foot.y));
    const double along = RacerDistance(r, step);
    const LanePoint c = OnLane(k, along, kRadius);
    // Rolling without slipping, it has turned along / R.
    const double turned = (along - kRaceFrom) / kRadius;
    SetColor(r.colour);
    if (r.filled) {
      SetFillStyle(SolidFill, r.colour);
      FillEllipse(Round(c.x), Round(c.y), Round(kRadius), Round(kRadius));
      SetColor(Black);
    } else {
      Circle(Round(c.x), Round(c.y), Round(kRadius));
      Circle(Round(c.x), Round(c.y), Round(kRadius) - 1);
    }
    const double a = Radians(SettingValue(0)) + turned;
    Line(Round(c.x), Round(c.y), Round(c.x + (kRadius - 2) * std::cos(a)),
         Round(c.y + (kRadius - 2) * std::sin(a)));
    SetColor(White);
    SetTextJustify(RightText, TopText);
    // A name too long for its row takes the row above too.
    const ShownText name = RacerName(k);
    const int room = Round(top.x) - 8;
    const int above = TextWidth(name) > room ? 10 : 0;
    DrawWhatIfRows(kContext, name, {room, Round(top.y) - 4 - above, 10, room, 2});
    SetTextJustify(CenterText, TopText);
    if (vectors) DrawRacerValue(k, step);
  }
}

void PlayRace() {
  const int steps = RaceSteps();
  for (int i = 0; i <= steps; ++i) {
    DrawRaceFrame(i, VectorsShown());
    // The tone rises with the leader's speed.
    Sound(static_cast<unsigned>(300 + 400 * i / std::max(steps, 1)));
    Delay(40);
    NoSound();
  }
  DrawRaceFrame(steps, false);
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  // Translators: the formula under the lanes of the race (a = g sin α /
  // (1 + I/(mR²))): one row of 380 pixels (about 40 characters).
  DrawWhatIfRows(kContext, Message("Moments of Inertia for Some Objects/what if", kRaceLine),
                 {190, 330, 25, 380, 1});
  // Translators: under the formula, the race's order: the program lays it
  // out centred on up to three rows of 380 pixels (about 40 characters
  // each).
  const ShownText order =
      MessageRows("Moments of Inertia for Some Objects/what if", {kOrderLine, kPlacesLine});
  DrawWhatIfRows(kContext, order, {190, 355, 25, 380, 3});
  // Translators: what a screen reader says of the race: {1} is the slope in
  // degrees, {2} the sphere's acceleration, {3} the disk's and the rod's,
  // {4} the ring's, {5} the sphere's time to the foot in seconds, {6} the
  // share of the way the ring has come by then.
  const Utf8String words = MessageUtf8("Moments of Inertia for Some Objects/what if", kRaceWords);
  DescribePicture(
      FillIn(words, {Decimal(SettingValue(0), 0), Decimal(RacerAcceleration(kRacers[2]), 2),
                     Decimal(RacerAcceleration(kRacers[1]), 2),
                     Decimal(RacerAcceleration(kRacers[0]), 2), Decimal(steps * kStepSeconds, 1),
                     Decimal((1 + kRacers[2].shape) / (1 + kRacers[0].shape), 2)}));
}

void DrawFinishedVectors() {
  for (int k = 0; k < static_cast<int>(kRacers.size()); ++k) DrawRacerValue(k, RaceSteps());
}

constexpr PictureExtras kExtras{kSettings, nullptr, nullptr};

}  // namespace

void MomentOfInertiaLesson(std::int16_t& page) {
  ShowInertiaText(page);

  OpenGraphics();
  OpenLessonPage("Moments of Inertia for Some Objects"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8(
      "Moments of Inertia for Some Objects/picture start",
      u8"Four quarters, each with a thin body on a vertical axis: a rod about one end, a rod about "
      u8"its center, a disk and a ring."));
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged()) {
    OfferPictureDrawings(DrawFinishedVectors, nullptr);
    PlayRace();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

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
