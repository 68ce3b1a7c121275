// Chapter 2, page 3: effective weight, shown by a roller-coaster car that runs
// round a vertical loop, at the speed energy gives it, and hangs upside down
// at its top. It was let go at rest at its energy height, up the slope above
// the picture, so it comes into the picture already moving.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
#include "drawkit/figure.h"
#include "drawkit/outline.h"
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "drawkit/templates.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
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
    "it exerts on a spring scale: mw, w being the effective"_cp,
    "gravity; W = mg is its gravitational weight. Around a"_cp,
    "horizontal circle (a carousel), mw = m√(g² + (v²/r)²)."_cp,
    "When  the object moves  around a vertical circle, at the"_cp,
    "top of the circle the effective weight mw = m(g - a) has"_cp,
    "the size m|g - v²/r|: while v²/r < g it points down, as"_cp,
    "the gravitational weight does; at v²/r = g it is zero;"_cp,
    "and faster still it points up, opposite to the weight."_cp,
    ""_cp,
    "    On the next page: a roller coaster, let go at rest"_cp,
    "high up the slope, beyond the picture, comes in fast;"_cp,
    "see its effective weight at the top of the loop."_cp,
};

constexpr int kFrames = 45;  // frames 0 to 44
constexpr double kDegreesToRadians = 3.1416 / 180;
constexpr double kSlopeRadians = 0.5236;  // the entry slope, 30 degrees
constexpr double kCarScale = 3.0;
// The pivots on the exit ramp from which the car reaches under the crossing
// of the loop and the ramp.
constexpr int kCrossingFrom = 415;
constexpr int kCrossingTo = 485;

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
// up. The arrows stand beside the car, right of it and of its rider, inside
// the loop and clear of the track, each two pixels wide and starting at the
// level of the rider, row 75: g down 23 pixels, a down 50, w up 27; each
// letter stands beside its arrow's tip, a to the right, g and w to the left.
void DrawVectors() {
  SetColor(LightGreen);
  DrawArrow(366, 75, 366, 98);
  DrawArrow(365, 75, 365, 98);
  SetColor(LightRed);
  DrawArrow(376, 75, 376, 125);
  DrawArrow(375, 75, 375, 125);
  DrawArrow(356, 75, 356, 48);
  DrawArrow(357, 75, 357, 48);

  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(LightGreen);
  DrawVectorLetter('g', 355, 91);
  SetColor(LightRed);
  DrawVectorLetter('a', 391, 118);
  DrawVectorLetter('w', 347, 50);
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
  // Translators: keep the formula "mw = m(g - a)" as it is, at the end: the
  // program draws the vector bars over its w, g and a.
  const std::vector<CaptionRow> translated =
      DrawCaptionBlock("roller coaster/caption", {kFirstLine, kFormulaLine});
  if (!translated.empty()) {
    for (const CaptionRow& row : translated) {
      const std::string_view text = row.text.bytes();
      const std::size_t mw = text.find("mw = m(g - a)");
      if (mw == std::string_view::npos) continue;
      // The bars stand above the row's lower-case letters, as in English.
      const int barRow = kVectorBarRow + row.y - kFormulaLine.y;
      const Utf8Str whole(row.text);
      const int left = row.x - TextWidth(whole) / 2;
      for (std::size_t k : {mw + 1, text.find('g', mw), text.find('a', mw)})
        DrawVectorBar(left + TextWidth(whole.substr(0, k)) + TextWidth(whole.substr(k, 1)) / 2,
                      barRow, 5);
    }
    return;
  }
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

namespace {

// The track the car's pivot runs along (y up): the entry slope down to where
// it meets the outer loop, the outer loop up the right side to the top, the
// inner loop down the left side to where the exit ramp leaves it, and the
// ramp to where the ride ends. Slope and loop meet at a tangent, and so do the
// two loops at the top and loop and ramp at the foot, so the car's direction
// turns without a break.
struct TrackPoint {
  double x, y;
  double tilt;  // degrees
};

constexpr double kRideStartX = 39;
constexpr double kRideStartY = 259;
constexpr double kRideEndX = 576;
constexpr double kRideEndY = 202;
constexpr double kOuterX = 320, kOuterY = 270, kOuterR = 150;
constexpr double kInnerX = 320, kInnerY = 290, kInnerR = 130;
constexpr double kEntryDegrees = -120;  // where the slope meets the outer loop
constexpr double kTopDegrees = 90;
constexpr double kExitDegrees = 280;  // where the ramp leaves the inner loop

double SlopeLength() {
  const double dx = kOuterX + kOuterR * std::cos(kEntryDegrees * kDegreesToRadians) - kRideStartX;
  const double dy = kOuterY + kOuterR * std::sin(kEntryDegrees * kDegreesToRadians) - kRideStartY;
  return dx * std::cos(kSlopeRadians) - dy * std::sin(kSlopeRadians);
}
double OuterLength() { return kOuterR * (kTopDegrees - kEntryDegrees) * kDegreesToRadians; }
double InnerLength() { return kInnerR * (kExitDegrees - kTopDegrees) * kDegreesToRadians; }
double RampLength() {
  const double a = kExitDegrees * kDegreesToRadians;
  return std::hypot(kRideEndX - (kInnerX + kInnerR * std::cos(a)),
                    kRideEndY - (kInnerY + kInnerR * std::sin(a)));
}
double TrackLength() { return SlopeLength() + OuterLength() + InnerLength() + RampLength(); }

// The point at distance s along the track.
TrackPoint PointAlongTrack(double s) {
  if (s <= SlopeLength()) {
    return {kRideStartX + s * std::cos(kSlopeRadians), kRideStartY - s * std::sin(kSlopeRadians),
            -30};
  }
  s -= SlopeLength();
  if (s <= OuterLength()) {
    const double degrees = kEntryDegrees + s / kOuterR / kDegreesToRadians;
    const double a = degrees * kDegreesToRadians;
    return {kOuterX + kOuterR * std::cos(a), kOuterY + kOuterR * std::sin(a), degrees + 90};
  }
  s -= OuterLength();
  if (s <= InnerLength()) {
    const double degrees = kTopDegrees + s / kInnerR / kDegreesToRadians;
    const double a = degrees * kDegreesToRadians;
    return {kInnerX + kInnerR * std::cos(a), kInnerY + kInnerR * std::sin(a), degrees + 90};
  }
  s -= InnerLength();
  const double a = kExitDegrees * kDegreesToRadians;
  const double x0 = kInnerX + kInnerR * std::cos(a);
  const double y0 = kInnerY + kInnerR * std::sin(a);
  const double t = s / RampLength();
  return {x0 + t * (kRideEndX - x0), y0 + t * (kRideEndY - y0), 10};
}

// The car runs without friction, so its speed follows energy: v² = 2g(H - y).
// H is set so that at the top of the loop (y 420, radius 150) the
// acceleration toward the centre, v²/r, is 50/23 of g, as the arrows drawn
// there show: H - 420 = (50/23)·150/2.
constexpr double kEnergyHeight = 420 + 50.0 / 23 * 150 / 2;

// Where each frame of the ride puts the car along the track.
const std::vector<double>& RideDistances() {
  static const std::vector<double> at = DistancesAlongTrack(
      [](double s) { return PointAlongTrack(s).y; }, TrackLength(), kEnergyHeight, kFrames - 1);
  return at;
}

// Whether the car of a frame stands under the crossing of the loop and the
// exit ramp, where the loop is drawn in front of it.
bool UnderCrossing(const UpPixel& pivot, int frame) {
  return RideDistances()[frame] > TrackLength() - RampLength() && pivot.x >= kCrossingFrom &&
         pivot.x <= kCrossingTo;
}

// ---- What if: the car comes in faster or slower ----

// The picture's scale: the outer loop's radius is 10 m.
constexpr double kPixelsPerMetre = kOuterR / 10;
constexpr double kG = 9.8;

// The loop's bottom (y up).
constexpr double kLoopBottom = kOuterY - kOuterR;

constexpr double SquareRoot(double x) {
  double r = x > 1 ? x : 1;
  for (int k = 0; k < 60; ++k) r = (r + x / r) / 2;
  return r;
}
// The car was let go at rest higher up than the picture shows; what the
// picture shows of that is its speed at the top of the drawn slope, v² =
// 2 g (H - y), in m/s (today 20.58).
constexpr double kTodaySpeed = SquareRoot(2 * kG * (kEnergyHeight - kRideStartY) / kPixelsPerMetre);
// The speed there at which the car at the top of the loop (y 420) has v²/r =
// g, and the track does not push it at all (17.56 m/s): 2.5 loop radii above
// the loop's bottom.
constexpr double kWeightlessHeight = 420 + kOuterR / 2;
constexpr double kWeightlessSpeed =
    SquareRoot(2 * kG * (kWeightlessHeight - kRideStartY) / kPixelsPerMetre);
// The setting names speeds to 0.1 m/s, 0.5 apart, so that today's (20.6) is
// one of them, and so is the one at which the track's push at the top is
// zero (17.6): those two stand for the exact speeds.
constexpr double kSpeedStep = 0.5;
constexpr std::array kSettings = {
    // The value on the footer rows; at most 24 characters.
    PictureSetting{"start", "comes in at {} m/s"_cp,
                   u8"the car's speed at the top of the slope, {} metres per second", 20.6, 10.1,
                   24.6, kSpeedStep, 1},
};

static_assert(20.6 - kTodaySpeed < 0.05 && kTodaySpeed - 20.6 < 0.05);
static_assert(17.6 - kWeightlessSpeed < 0.05 && kWeightlessSpeed - 17.6 < 0.05);

// The speed of the setting at the top of the slope, m/s: the exact one of
// the two it names.
double EntrySpeed() {
  const double v = SettingValue(0);
  for (double exact : {kTodaySpeed, kWeightlessSpeed})
    if (std::abs(v - exact) < kSpeedStep / 4) return exact;
  return v;
}

// The height (y up, pixels) the car of the setting would be let go from at
// rest: its energy height.
double EnergyHeight() {
  const double v = EntrySpeed();
  return kRideStartY + v * v / (2 * kG) * kPixelsPerMetre;
}
// The same in loop radii above the loop's bottom.
double EnergyHeightInRadii() { return (EnergyHeight() - kLoopBottom) / kOuterR; }

// Today's ride takes its 44 frames at a gravity of this many pixels a frame²
// (from the time the track takes at g = 1/2, as DistancesAlongTrack reckons).
double FrameGravity() {
  static const double g = [] {
    constexpr int kSlices = 4000;
    const double ds = TrackLength() / kSlices;
    double t = 0;
    for (int k = 0; k < kSlices; ++k)
      t += ds / std::sqrt(kEnergyHeight - PointAlongTrack((k + 0.5) * ds).y);
    return 0.5 * (t / (kFrames - 1)) * (t / (kFrames - 1));
  }();
  return g;
}
// A frame's length in the ride's own seconds.
double FrameSeconds() { return std::sqrt(FrameGravity() / (kG * kPixelsPerMetre)); }

// The loop the car is on at distance s (its centre and radius), if any.
bool OnLoop(double s, double& cx, double& cy, double& r) {
  const double loopFrom = SlopeLength();
  if (s < loopFrom || s > loopFrom + OuterLength() + InnerLength()) return false;
  const bool outer = s <= loopFrom + OuterLength();
  cx = outer ? kOuterX : kInnerX;
  cy = outer ? kOuterY : kInnerY;
  r = outer ? kOuterR : kInnerR;
  return true;
}

struct CoasterFrame {
  double x, y, tilt;  // the car's pivot, y up, and tilt
  double speed;       // m/s
  double push;        // the track's push on the car, in m·g (0 in the air)
  bool onTrack;
};

struct Ride {
  std::vector<CoasterFrame> frames;
  bool leaves = false;
  double leavesAt = 0;  // degrees round the loop from its bottom, where it leaves
};

// The ride by energy, v² = 2 g (H - y), at today's gravity, and the track's
// push N = m (v²/r - g cos θ) on the loop (θ from the loop's top): where it
// would be negative the car leaves the track and flies as a thrown body until
// it meets the loop again.
Ride PlayCoaster() {
  const double g = FrameGravity();
  const double energy = EnergyHeight();
  Ride ride;
  constexpr int kSubsteps = 40;
  constexpr int kMostFrames = 200;
  double s = 0;
  double x = 0, y = 0, vx = 0, vy = 0;
  bool onTrack = true;
  bool inside = false;  // in the air, well inside the loop
  for (int frame = 0; frame < kMostFrames; ++frame) {
    double push = 0;
    if (onTrack) {
      const TrackPoint p = PointAlongTrack(std::min(s, TrackLength()));
      const double v = std::sqrt(std::max(0.0, 2 * g * (energy - p.y)));
      double cx = 0, cy = 0, r = 0;
      // On a loop N = m (v²/r - g·u_y), u the unit vector from the loop's
      // centre to the car; on the slope and the ramp the part of the weight
      // across them.
      const bool ramp = s > SlopeLength() + OuterLength() + InnerLength();
      push = OnLoop(s, cx, cy, r) ? (v * v / r + g * (cy - p.y) / r) / g
             : ramp               ? std::cos(10 * kDegreesToRadians)
                                  : std::cos(kSlopeRadians);
      ride.frames.push_back({p.x, p.y, p.tilt, v / kPixelsPerMetre / FrameSeconds(), push, true});
      if (s >= TrackLength()) break;
      for (int k = 0; k < kSubsteps; ++k) {
        const TrackPoint q = PointAlongTrack(std::min(s, TrackLength()));
        const double speed = std::sqrt(std::max(0.0, 2 * g * (energy - q.y)));
        // (At the speed that stands for v²/r = g the push at the top is zero,
        // not below it.)
        if (OnLoop(s, cx, cy, r) && speed * speed / r + g * (cy - q.y) / r < -1e-9 * g) {
          // Off the track: the velocity along it, the way it goes.
          onTrack = false;
          ride.leaves = true;
          ride.leavesAt = std::atan2(q.y - cy, q.x - cx) * 180 / 3.14159265358979 + 90;
          // Round the loop counterclockwise: the velocity a quarter turn on.
          const double a = std::atan2(q.y - cy, q.x - cx) + 3.14159265358979 / 2;
          x = q.x;
          y = q.y;
          vx = speed * std::cos(a);
          vy = speed * std::sin(a);
          break;
        }
        s += std::max(speed, 0.05) / kSubsteps;
      }
    } else {
      for (int k = 0; k < kSubsteps; ++k) {
        x += vx / kSubsteps;
        y += vy / kSubsteps - g / 2 / (kSubsteps * kSubsteps);
        vy -= g / kSubsteps;
      }
      const double speed = std::hypot(vx, vy) / kPixelsPerMetre / FrameSeconds();
      ride.frames.push_back({x, y, ride.frames.back().tilt, speed, 0, false});
      // It meets the loop again (or falls below it).
      const double out = std::hypot(x - kOuterX, y - kOuterY);
      if (out < kOuterR - 12) inside = true;
      if ((inside && out >= kOuterR - 6) || y < kLoopBottom + 10) break;
    }
  }
  return ride;
}

// The graph: the track's push in m·g against the ride's time (its axes
// labelled by DrawPushAxes).
constexpr PlotArea kPushPlotFrame{46, 40, 160, 150, 1, 1, {}, {}};
constexpr CpStr kTimeAxis = "t in s"_cp;
constexpr CpStr kPushAxis = "N in mg"_cp;

PlotArea PushPlot(const Ride& ride) {
  PlotArea plot = kPushPlotFrame;
  double most = 1;
  for (const CoasterFrame& f : ride.frames) most = std::max(most, f.push);
  plot.yMax = std::ceil(most);
  plot.xMax = std::max(1.0, std::ceil(static_cast<double>(ride.frames.size()) * FrameSeconds()));
  return plot;
}

// The graph's axes with their labels, where DrawPlotAxes puts a plot's own.
void DrawPushAxes(const PlotArea& plot) {
  DrawPlotAxes(plot);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(LightGray);
  // Translators: the graph of the coaster played with the settings (G): its
  // vertical axis, the track's push N on the car in units of the car's
  // weight mg, over the axis's top, in 8-pixel letters: at most 14
  // characters.
  OutTextXY(plot.left + 4, plot.top - 10, Message("Effective Weight/what if", kPushAxis));
  // Translators: the same graph's time axis, t in seconds, under its right
  // end, in 8-pixel letters: at most 14 characters.
  const ShownText time = Message("Effective Weight/what if", kTimeAxis);
  OutTextXY(plot.right - time.Cells() * 8, plot.bottom + 12, time);
  SetTextJustify(CenterText, TopText);
}

void PlotPush(const PlotArea& plot, const Ride& ride, std::size_t upTo) {
  for (std::size_t i = 1; i <= upTo && i < ride.frames.size(); ++i)
    PlotSegment(plot, static_cast<double>(i - 1) * FrameSeconds(), ride.frames[i - 1].push,
                static_cast<double>(i) * FrameSeconds(), ride.frames[i].push, LightMagenta);
}

constexpr CpStr kSpeedValue = "v {} m/s"_cp;
constexpr CpStr kPushValue = "N {} mg"_cp;

// The car's speed and the track's push beside it.
void DrawCoasterValues(const CoasterFrame& f) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  const int x = RoundHalfAway(f.x) + (f.x > 480 ? -110 : 24);
  const int row = 479 - RoundHalfAway(f.y);
  SetColor(White);
  // Translators: the car's speed beside it, on the coaster played with the
  // settings and V, in 8-pixel letters: at most 13 characters. {} is the
  // speed.
  const ShownText speed = Message("Effective Weight/what if", kSpeedValue);
  OutTextXY(x, row - 10, FillIn(speed, {Decimal(f.speed, 1)}));
  SetColor(LightMagenta);
  // Translators: under the car's speed, the track's push on the car in units
  // of its weight mg, in 8-pixel letters: at most 13 characters. {} is the
  // push.
  const ShownText push = Message("Effective Weight/what if", kPushValue);
  OutTextXY(x, row, FillIn(push, {Decimal(f.push, 2)}));
  SetTextJustify(CenterText, TopText);
}

void DrawCoasterFrame(const Ride& ride, std::size_t i) {
  const CoasterFrame& f = ride.frames[i];
  DrawCoasterCar({RoundHalfAway(f.x), RoundHalfAway(f.y)}, kCarScale, RoundHalfAway(f.tilt));
}

// Under the loop, centred in the sans-serif font at size 2, on two rows.
constexpr CpStr kGoesRoundLine = "At the top v²/r = {} g: the track pushes down {} mg"_cp;
constexpr CpStr kWeightlessLine = "At the top v²/r = g: the track does not push at all"_cp;
constexpr CpStr kLeavesLine = "Below v = √(gR) at the top the car leaves the track"_cp;
constexpr CpStr kLeavesWhereLine = "{}° round the loop, and falls as a thrown body."_cp;
constexpr WhatIfRows kOutcomeRows{318, 385, 25, 620, 2};
constexpr std::u8string_view kRoundWords =
    u8"The car comes in at {} metres per second at the top of the slope, as if let go at "
    u8"rest {} loop radii above the loop's bottom, higher than the picture shows. It runs "
    u8"round the loop at "
    u8"the speed energy gives it; at the top v²/r is {} g, more than g, so the track pushes it "
    u8"down with {} mg and its effective weight m(g - a) points up, {} of its weight.";
constexpr std::u8string_view kWeightlessWords =
    u8"The car comes in at {} metres per second at the top of the slope, as if let go at "
    u8"rest {} loop radii above the loop's bottom, higher than the picture shows. It runs "
    u8"round the loop at the speed energy gives it; at the top v²/r is exactly g, so the track "
    u8"does not push it at all: its effective weight m(g - a) is zero, and for an instant the "
    u8"car and its rider feel weightless.";
constexpr std::u8string_view kLeavesWords =
    u8"The car comes in at {} metres per second at the top of the slope, as if let go at "
    u8"rest {} loop radii above the loop's bottom. It is too slow to stay on "
    u8"the track round the loop (it would need v ≥ √(gR) at the top): {} degrees round the loop "
    u8"the track's push falls to zero, the car leaves the track and falls as a thrown body until "
    u8"it meets the loop again.";

void PlayWhatIf() {
  const Ride ride = PlayCoaster();
  const PlotArea plot = PushPlot(ride);
  for (std::size_t i = 0; i < ride.frames.size(); ++i) {
    ClearViewPort();
    DrawTrack();
    if (GraphShown()) {
      DrawPushAxes(plot);
      PlotPush(plot, ride, i);
    }
    DrawCoasterFrame(ride, i);
    if (VectorsShown()) DrawCoasterValues(ride.frames[i]);
    // The tone rises with the speed.
    Sound(static_cast<unsigned>(200 + 15 * ride.frames[i].speed));
    Delay(80);
    NoSound();
  }
  ClearViewPort();
  DrawTrack();
  DrawCoasterFrame(ride, ride.frames.size() - 1);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetColor(Yellow);
  const std::string start = Decimal(SettingValue(0), 1);
  const std::string height = Decimal(EnergyHeightInRadii(), 2);
  const std::string_view context = "Effective Weight/what if";
  if (ride.leaves) {
    // Translators: under the loop, on the coaster played with the settings
    // when it is too slow: the program lays it out centred on two rows of
    // 620 pixels of large letters (about 55 characters each). {} is the
    // angle round the loop from its bottom where the car leaves the track.
    const ShownText out = MessageRows("Effective Weight/what if", {kLeavesLine, kLeavesWhereLine});
    DrawWhatIfRows(context, FillIn(out, {Decimal(ride.leavesAt, 0)}), kOutcomeRows);
    // Translators: what a screen reader says of the coaster played with the
    // settings when the car leaves the track: {1} is its speed at the top of
    // the slope, {2} the height it was let go from, {3} the angle round the
    // loop where it leaves.
    const Utf8String words = MessageUtf8("Effective Weight/what if", kLeavesWords);
    DescribePicture(FillIn(words, {start, height, Decimal(ride.leavesAt, 0)}));
    return;
  }
  // At the top of the loop: v² = 2 g (H - 420), r = 150; no push at all at
  // the speed that stands for v²/r = g.
  const double ratio = EntrySpeed() == kWeightlessSpeed ? 1 : 2 * (EnergyHeight() - 420) / kOuterR;
  if (ratio == 1) {
    // Translators: under the loop, on the coaster played with the settings
    // at the speed at which the track's push at the top is zero: the program
    // lays it out centred on two rows of 620 pixels of large letters (about
    // 55 characters each).
    DrawWhatIfRows(context, Message("Effective Weight/what if", kWeightlessLine), kOutcomeRows);
    // Translators: what a screen reader says of the coaster played at that
    // speed: {1} is its speed at the top of the slope, {2} the height it
    // was let go from.
    const Utf8String words = MessageUtf8("Effective Weight/what if", kWeightlessWords);
    DescribePicture(FillIn(words, {start, height}));
    return;
  }
  // Translators: under the loop, on the coaster played with the settings,
  // the car going round: the program lays it out centred on two rows of 620
  // pixels of large letters (about 55 characters each). The first {} is
  // v²/r in units of g, the second the track's push in units of mg.
  const ShownText round = Message("Effective Weight/what if", kGoesRoundLine);
  DrawWhatIfRows(context, FillIn(round, {Decimal(ratio, 2), Decimal(ratio - 1, 2)}), kOutcomeRows);
  // Translators: what a screen reader says of the coaster played with the
  // settings, the car going round: {1} is its speed at the top of the
  // slope, {2} the height it was let go from, {3} v²/r at the top in units
  // of g, {4} the track's push there in units of mg, {5} the effective
  // weight in units of the weight.
  const Utf8String words = MessageUtf8("Effective Weight/what if", kRoundWords);
  DescribePicture(FillIn(
      words, {start, height, Decimal(ratio, 2), Decimal(ratio - 1, 2), Decimal(ratio - 1, 2)}));
}

void DrawFinishedGraph() {
  const Ride ride = PlayCoaster();
  const PlotArea plot = PushPlot(ride);
  DrawPushAxes(plot);
  PlotPush(plot, ride, ride.frames.size());
}

// At the top of the loop, today: the values of the arrows.
constexpr CpStr kTodayValues =
    "v {} m/s, a = v²/r {} m/s², g {} m/s², w = g - a {} m/s² up (R {} m)"_cp;

void DrawFinishedVectors() {
  if (SettingsChanged()) {
    const Ride ride = PlayCoaster();
    DrawCoasterValues(ride.frames.back());
    return;
  }
  SetColor(LightCyan);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // Today at the top v²/r = (50/23) g: v² = (50/23) g R.
  const double a = 50.0 / 23 * kG;
  const double v = std::sqrt(a * kOuterR / kPixelsPerMetre);
  // Translators: V on the coaster's finished picture: the values of the
  // arrows at the top of the loop, from its top left corner in 8-pixel
  // letters: the program lays it out on two rows of 620 pixels (77
  // characters) at most. {1} is the speed, {2} the acceleration, {3} g,
  // {4} the effective gravity (upward), {5} the loop's radius.
  const ShownText values = Message("Effective Weight/what if", kTodayValues);
  DrawWhatIfRows("Effective Weight/what if",
                 FillIn(values, {Decimal(v, 1), Decimal(a, 1), Decimal(kG, 1), Decimal(a - kG, 1),
                                 Decimal(kOuterR / kPixelsPerMetre, 0)}),
                 {8, 4, 10, 620, 2});
  SetTextJustify(CenterText, TopText);
}

constexpr PictureExtras kExtras{kSettings, DrawFinishedVectors, DrawFinishedGraph};
}  // namespace

void CoasterCarPlace(int frame, UpPixel& pivot, int& tilt) {
  const TrackPoint p = PointAlongTrack(RideDistances()[frame]);
  pivot = {RoundHalfAway(p.x), RoundHalfAway(p.y)};
  const int degrees = RoundHalfAway(p.tilt);
  tilt = degrees >= 360 ? degrees - 360 : degrees;
}

void DrawRideFrame(int frame) {
  UpPixel pivot;
  int tilt = 0;
  CoasterCarPlace(frame, pivot, tilt);
  DrawCoasterCar(pivot, kCarScale, tilt);
  if (UnderCrossing(pivot, frame)) DrawLoopQuarter();
}

void EffectiveWeightLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("Effective Weight"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8(
      "Effective Weight/picture start",
      u8"A roller-coaster car with a rider at the top of a slope that runs down into a vertical "
      u8"loop."));
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged() || VectorsShown() || GraphShown()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }
  DrawTrack();

  ImageBuffer underCar(ImageSize(5, 200, 75, 290));
  PlayRide(underCar);

  DrawCoasterCar(UpPixel{320, 417}, kCarScale, 180.0);
  DrawVectors();
  DrawCaption();
  DescribePicture(MessageUtf8(
      "Effective Weight/picture description",
      u8"A roller-coaster car with a rider, let go at rest higher up the slope than the "
      u8"picture shows, comes in fast, runs down the slope, around the inside of a "
      u8"vertical loop and out along a ramp, its speed following energy: faster and faster "
      u8"down the slope, fastest at the bottom of the loop, slowest at its top. It is then "
      u8"shown upside down at the top of the loop with three arrows beside it: its "
      u8"acceleration a points down toward the loop's center and is larger than gravity g, "
      u8"which also points down, so the effective gravity w = g − a points up."));

  const NavKey key = AwaitPageTurn();
  underCar.Release();
  CloseGraph();
  TurnPage(key, page);
}
