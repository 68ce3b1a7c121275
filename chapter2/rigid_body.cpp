// Page 4 of chapter 2: a rigid body. The text page defines it; the graphics
// page throws a spinning frisbee from a thrower at the left along a parabola to
// a catcher standing at the right, who leaps up, catches it at the top of her
// leap and falls back down: both bodies under one gravity, as thrown bodies.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter2/lessons.h"
#include "chapter2/what_if_text.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/figure.h"
#include "drawkit/plot.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

// Where a line of the picture played with values that does not fit is noted.
constexpr std::string_view kWhatIfContext = "Motion of a Frisbee/what if";

constexpr std::array<CpStr, 8> kRigidBodyText = {
    "    A rigid body is an object which  when extended  in"_cp,
    "space and  when subjected to  a force  does not change"_cp,
    "its size or shape. The motion of a rigid body includes"_cp,
    "its rotation and the motion of its center of mass."_cp,
    ""_cp,
    "    On the next page,  I will show you the motion of a"_cp,
    "frisbee.  The motion of the frisbee includes its rota-"_cp,
    "tion and projectile motion of its center of mass."_cp,
};

void ShowRigidBodyText(std::int16_t& page) {
  DrawLessonTextPage("Rigid Body and the Center of Mass"_cp, {23, 11, 8, 67, 17, 12, 9},
                     kRigidBodyText);
  EndTextPage(tpeFooterPageKey, {}, page);
}

// The tone of flight frame i: up from 350 Hz to 390 Hz and back, in steps of
// 10 Hz held for two frames, over 16 frames.
unsigned FlightTone(int i) {
  int k = (i % 16) / 2;
  if (k > 4) k = 8 - k;
  return static_cast<unsigned>(350 + 10 * k);
}

// One gravity for both bodies, in viewport rows a step² (a step is 40 ms).
constexpr PixelsPerStep2 kGravity = 0.1;

// The frisbee's centre, in viewport rows, along a parabola: rising 6.5 rows a
// step at the throw.
constexpr Launch kFrisbeeFlight{350, -6.5, kGravity};

// The catcher stands at the right from the start, her image's top at
// kGroundTop. She leaps kLeap rows up under the frisbee's gravity, to the top
// of her leap at frame 100, where the frisbee reaches her hand, and falls back
// to the ground as long as she rose: a thrown body's flight. The image taken
// with the frisbee in her hand has its top at kCatchTop.
constexpr int kGroundTop = 120;
constexpr int kLeap = 60;
constexpr int kCatchStep = 100;
constexpr int kCatchTop = kGroundTop - kLeap - 5;
// The steps from take-off to the top of the leap: kLeap = g t² / 2.
const Steps kRiseSteps = std::sqrt(2.0 * kLeap / kGravity);
// Her rise above the ground at step i of the picture, in rows: a parabola
// through the top of her leap at kCatchStep, on the ground before and after.
int CatcherRise(int i) {
  const Steps t = i - (kCatchStep - kRiseSteps);
  if (t <= 0 || t >= 2 * kRiseSteps) return 0;
  return LaunchToApex(0, kLeap, kRiseSteps).PixelAt(t);
}
// The landing: the steps after the catch until she is on the ground again.
int LandingSteps() { return static_cast<int>(std::ceil(kRiseSteps)); }

// ---- What if: another throw, with or without spin ----

// The picture's scale: g, 9.8 m/s², is its 0.1 rows a step² at 40 ms a step,
// so a metre is 0.1 / (9.8 × 0.04²) = 6.4 pixels. Today's throw: 5 pixels a
// step to the right and 6.5 up, 32 m/s at 52 degrees, spinning.
constexpr double kStepSeconds = 0.04;
constexpr double kPixelsPerMetre = kGravity / (9.8 * kStepSeconds * kStepSeconds);
constexpr double kTodaySideways = 5;
const double kTodaySpeed =
    std::hypot(kTodaySideways, -kFrisbeeFlight.velocity) / kPixelsPerMetre / kStepSeconds;
const double kTodayAngle =
    std::atan2(-kFrisbeeFlight.velocity, kTodaySideways) * 180 / 3.14159265358979;
constexpr std::array kSpinLabels = {"spin on"_cp, "spin off"_cp};
constexpr std::array<std::u8string_view, 2> kSpinSpoken = {u8"spinning", u8"not spinning"};

const std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{"speed", "throw {} m/s"_cp, u8"throw at {} metres a second", kTodaySpeed, 10, 35,
                   1, 0},
    PictureSetting{"angle", "angle {}°"_cp, u8"throw angle {} degrees", kTodayAngle, 15, 75, 5, 0},
    PictureSetting{.name = "spin",
                   .label = {},
                   .spoken = {},
                   .today = 0,
                   .low = 0,
                   .high = 1,
                   .step = 1,
                   .decimals = 0,
                   .choiceLabels = kSpinLabels,
                   .choiceSpoken = kSpinSpoken},
};

constexpr int kThrowX = 60;  // the frisbee's centre at the throw (viewport)
constexpr int kThrowRow = 350;

struct Throw {
  double vx, vy;  // pixels a step, vy up, at the picture's 6.4 pixels a metre
  double flight;  // steps until its centre is back at the height of the throw
  int steps;      // the whole steps of the flight, each a frame
  double scale;   // the flight is drawn this much smaller so that it fits the page (1 or less)
  bool spins;
  bool vectors;  // drawn with room for V's arrows and their values
};

// The page the flight may fill: from the throw to x 620, and up to row 30.
// With V's arrows, to x 470 and up to row 150: the velocity's arrow and its
// value at the landing stay in the picture, and above the top of the flight
// there is room for Ω's arrow and, above it, the outcome's lines.
constexpr double kFlightWidth = 620 - kThrowX;
constexpr double kFlightHeight = kThrowRow - 30;
constexpr double kVectorsFlightWidth = 470 - kThrowX;
constexpr double kVectorsFlightHeight = kThrowRow - 150;

Throw ThrowInForce(bool vectors) {
  Throw t{};
  const double v = SettingValue(0) * kPixelsPerMetre * kStepSeconds;
  const double a = SettingValue(1) * 3.14159265358979 / 180;
  t.vx = v * std::cos(a);
  t.vy = v * std::sin(a);
  t.flight = 2 * t.vy / kGravity;
  t.steps = static_cast<int>(std::floor(t.flight));
  const double range = t.vx * t.flight;
  const double top = t.vy * t.vy / (2 * kGravity);
  t.scale = vectors ? std::min({1.0, kVectorsFlightWidth / range, kVectorsFlightHeight / top})
                    : std::min({1.0, kFlightWidth / range, kFlightHeight / top});
  t.spins = SettingValue(2) == 0;
  t.vectors = vectors;
  return t;
}

// The centre of mass at step i, viewport pixels (y down): a thrown body's,
// drawn at the throw's scale about the point of the throw.
double ThrowX(const Throw& t, int i) { return kThrowX + t.scale * t.vx * i; }
double ThrowRow(const Throw& t, int i) {
  return kThrowRow + t.scale * Launch{0, -t.vy, kGravity}.At(i);
}

// Under the flight, centred at x 320 in the sans-serif font at size 1 (at most
// 62 characters each); above it when V's arrows are drawn.
constexpr CpStr kFlightLine = "Thrown at {} m/s, {}°: {} m out in {} s, {} m high at the top."_cp;
constexpr CpStr kSpinningLine = "Spinning or not, its centre of mass flies this same parabola."_cp;
// Above the flight, when it is drawn smaller (at most 62 characters).
constexpr CpStr kScaleLine = "The flight drawn {} times smaller, to show the whole of it."_cp;
constexpr std::u8string_view kWhatIfWords =
    u8"A frisbee is thrown {} at {} m/s, {} degrees above the horizontal: its centre of mass, "
    u8"marked by dots, flies along a parabola, {} m out in {} s and {} m high at the top, the "
    u8"same whether it spins or not.";

void DrawThrowFrame(const Throw& t, int i) {
  ClearViewPort();
  DrawThrowingFigure({40, 150}, 1, 0.0);
  SetColor(White);
  for (int k = 0; k < i; k += 4)
    PutPixel(static_cast<int>(std::lround(ThrowX(t, k))),
             static_cast<int>(std::lround(ThrowRow(t, k))), White);
  DrawSpinningDisk(static_cast<int>(std::lround(ThrowX(t, i))),
                   static_cast<int>(std::lround(ThrowRow(t, i))), t.spins ? 2005 - 20 * i : 2005,
                   15, 5);
}

// ---- V: the centre of mass's velocity and acceleration, and the spin ----

// The centre's velocity at step i, m/s, up positive: v_y = v0 sin α − g t,
// v_x = v0 cos α all the flight.
double SidewaysSpeed(const Throw& t) { return t.vx / kPixelsPerMetre / kStepSeconds; }
double UpwardSpeed(const Throw& t, int i) {
  return (t.vy - kGravity * i) / kPixelsPerMetre / kStepSeconds;
}
// The spin: 20° clockwise a 40 ms step seen from above (the disk's thirds
// turn that way), 500°/s, 8.7 rad/s; its Ω points down the disk's axis.
constexpr double kSpinRadPerSecond = 20.0 / kStepSeconds * 3.14159265358979 / 180;

// The arrows' scales: 1.5 pixels for 1 m/s, 3 for 1 m/s², 3 for 1 rad/s.
constexpr double kPixelsPerSpeed = 1.5;
constexpr double kPixelsPerAcceleration = 3;
constexpr double kPixelsPerSpin = 3;
constexpr double kG = 9.8;
constexpr int kDiskHalfHeight = 5;

constexpr CpStr kSpeedValue = "v {} m/s"_cp;
constexpr CpStr kGravityValue = "g {} m/s²"_cp;
constexpr CpStr kSpinValue = "Ω {} rad/s"_cp;
constexpr CpStr kScaleNote = "Arrows to scale:"_cp;
constexpr CpStr kSpinNote =
    "Ω points down the axis: the frisbee spins clockwise seen from above."_cp;
constexpr CpStr kSpeedScale = "{} m/s"_cp;
constexpr CpStr kAccelerationScale = "{} m/s²"_cp;
constexpr CpStr kSpinScale = "{} rad/s"_cp;
// Under today's picture, centred in the 8-pixel letters (at most 78
// characters each).
constexpr CpStr kTodayThrowValues =
    "Thrown at {} m/s, {}° up; at the top v is level: v0 cos α = {} m/s."_cp;
constexpr CpStr kTodayForceValues =
    "g {} m/s² down all along; spin clockwise seen from above: Ω {} rad/s down."_cp;

// The picture that was drawn: today's film, or the flight played with the
// values (with room for V's arrows or not).
enum class Drawn { today, whatIf, whatIfForVectors };
Drawn drawn = Drawn::today;

int Px(double v) { return static_cast<int>(std::lround(v)); }

// A text of the 8-pixel letters, left set from x, kept inside the picture.
void PutLabel(int x, int row, const ShownText& text) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  OutTextXY(std::clamp(x, 2, 635 - TextWidth(text)), std::clamp(row, 2, 428), text);
  SetTextJustify(CenterText, TopText);
}

// The thrower's figure: to column 75 from row 285 down to her knees at row
// 355, to column 50 below them down to row 375.
bool OnThrower(int left, int row) {
  return row + 8 > 285 && row < 375 && left < (row < 355 ? 75 : 50);
}

// Whether a value at the left of an arrow on column x, at a row, would lie
// over the thrower; it is then drawn at the arrow's right.
bool OverThrower(int x, int row, const ShownText& text) {
  return OnThrower(x - 6 - TextWidth(text), row);
}
int LeftOf(int x, int row, const ShownText& text) {
  return OverThrower(x, row, text) ? x + 6 : x - 6 - TextWidth(text);
}

// The arrows at the frisbee's centre at step i: its velocity along the
// parabola, g straight down, and (spinning) Ω down its axis, drawn above the
// disk with its head on it; each value beside its arrow: v's past its tip
// (v points right all the flight), g's and Ω's at their left but over the
// thrower.
void DrawThrowVectors(const Throw& t, int i) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  const int x = Px(ThrowX(t, i));
  const int y = Px(ThrowRow(t, i));
  const double vx = SidewaysSpeed(t);
  const double vy = UpwardSpeed(t, i);
  const int tipX = x + Px(vx * kPixelsPerSpeed);
  const int tipY = y - Px(vy * kPixelsPerSpeed);
  SetColor(Yellow);
  DrawArrow(x, y, tipX, tipY);
  // Translators: past the tip of the frisbee's velocity arrow, in 8-pixel
  // letters: at most 14 characters. {} stands for its speed in m/s.
  const ShownText speed = Message("Motion of a Frisbee/what if", kSpeedValue);
  PutLabel(tipX + 6, tipY - (vy >= 0 ? 8 : 0), FillIn(speed, {Decimal(std::hypot(vx, vy), 1)}));
  const int gLength = Px(kG * kPixelsPerAcceleration);
  SetColor(LightMagenta);
  DrawDownArrow(x, y, x, y + gLength);
  // Translators: at the left of the arrow of the frisbee's acceleration, in
  // 8-pixel letters: at most 14 characters. {} stands for 9.8 (m/s²).
  const ShownText gravity =
      FillIn(Message("Motion of a Frisbee/what if", kGravityValue), {Decimal(kG, 1)});
  PutLabel(LeftOf(x, y + gLength - 10, gravity), y + gLength - 10, gravity);
  if (!t.spins) return;
  const int spinLength = Px(kSpinRadPerSecond * kPixelsPerSpin);
  SetColor(LightRed);
  DrawDownArrow(x, y - kDiskHalfHeight - spinLength, x, y - kDiskHalfHeight);
  // Translators: at the left of the arrow of the frisbee's angular velocity
  // (its spin), in 8-pixel letters: at most 14 characters. {} stands for its
  // size in rad/s.
  const ShownText spin =
      FillIn(Message("Motion of a Frisbee/what if", kSpinValue), {Decimal(kSpinRadPerSecond, 1)});
  // At the right, above the velocity's value where that one is as high.
  const int spinRow = y - kDiskHalfHeight - spinLength;
  PutLabel(LeftOf(x, spinRow, spin),
           OverThrower(x, spinRow, spin) && vy >= 0 ? std::min(spinRow, tipY - 18) : spinRow, spin);
}

// The key to the arrows' lengths, centred at the bottom of the picture: a
// bar as long as 10 m/s, one as long as 10 m/s² and, spinning, one as long
// as 10 rad/s, each in its arrow's colour with its value, and over them what
// Ω's direction says.
void DrawScaleKey(bool spins) {
  constexpr int kRow = 424;
  SetTextStyle(DefaultFont, HorizDir, 1);
  // Translators: before three bars giving the arrows' scale, in 8-pixel
  // letters, the whole line centred: at most 30 characters.
  const ShownText lead = Message("Motion of a Frisbee/what if", kScaleNote);
  // Translators: after the bar as long as a speed of 10 m/s, in 8-pixel
  // letters: at most 10 characters. {} stands for the number.
  const ShownText speedUnit = Message("Motion of a Frisbee/what if", kSpeedScale);
  // Translators: after the bar as long as an acceleration of 10 m/s², in
  // 8-pixel letters: at most 10 characters. {} stands for the number.
  const ShownText accelerationUnit = Message("Motion of a Frisbee/what if", kAccelerationScale);
  // Translators: after the bar as long as an angular velocity of 10 rad/s, in
  // 8-pixel letters: at most 10 characters. {} stands for the number.
  const ShownText spinUnit = Message("Motion of a Frisbee/what if", kSpinScale);
  const std::string ten = Decimal(10, 0);
  struct Bar {
    int length, colour;
    ShownText text;
  };
  const Bar bars[] = {
      {Px(10 * kPixelsPerSpeed), Yellow, FillIn(speedUnit, {ten})},
      {Px(10 * kPixelsPerAcceleration), LightMagenta, FillIn(accelerationUnit, {ten})},
      {Px(10 * kPixelsPerSpin), LightRed, FillIn(spinUnit, {ten})},
  };
  const std::span<const Bar> shown(bars, spins ? 3 : 2);
  int width = TextWidth(lead);
  for (const auto& bar : shown) width += 8 + bar.length + 6 + TextWidth(bar.text);
  int at = 320 - width / 2;
  SetColor(LightGray);
  PutLabel(at, kRow, lead);
  at += TextWidth(lead);
  for (const auto& bar : shown) {
    at += 8;
    SetColor(bar.colour);
    Line(at, kRow + 3, at + bar.length, kRow + 3);
    Line(at, kRow, at, kRow + 6);
    Line(at + bar.length, kRow, at + bar.length, kRow + 6);
    at += bar.length + 6;
    PutLabel(at, kRow, bar.text);
    at += TextWidth(bar.text);
  }
  if (!spins) return;
  // Translators: over the key to the arrows, centred in 8-pixel letters
  // while the frisbee spins: at most 78 characters.
  const ShownText spinNote = Message("Motion of a Frisbee/what if", kSpinNote);
  SetColor(LightRed);
  PutLabel(320 - TextWidth(spinNote) / 2, kRow - 12, spinNote);
}

// The outcome of the flight: under it, or above it when drawn with room for
// V's arrows.
void DrawThrowOutcome(const Throw& t) {
  const double seconds = t.flight * kStepSeconds;
  const double out = t.vx * t.flight / kPixelsPerMetre;
  const double high = t.vy * t.vy / (2 * kGravity) / kPixelsPerMetre;
  SetColor(Yellow);
  // Translators: under the frisbee's flight played with the settings (above
  // it while the vectors are shown), centred in the picture's small stroked
  // font: at most 630 pixels (the English is about 580). {1} and {2} stand
  // for the throw's speed in m/s and its angle in degrees, {3} for the range
  // in metres, {4} for the time of flight in seconds, {5} for the height of
  // the top in metres.
  const ShownText flightLine = Message("Motion of a Frisbee/what if", kFlightLine);
  // Translators: under the line of the flight's outcome, centred in the
  // picture's small stroked font: at most 630 pixels (the English is about
  // 560).
  const ShownText spinningLine = Message("Motion of a Frisbee/what if", kSpinningLine);
  // Translators: above the frisbee's flight when it is drawn smaller, centred
  // in the picture's small stroked font: at most 630 pixels (the English is
  // about 540). {} stands for how many times smaller (a number with one
  // decimal, two below 1.05).
  const ShownText scaleLine = Message("Motion of a Frisbee/what if", kScaleLine);
  const int firstRow = t.vectors ? 20 : 385;
  OutWhatIfLine(320, firstRow,
                FillIn(flightLine, {Decimal(SettingValue(0), 0), Decimal(SettingValue(1), 0),
                                    Decimal(out, 0), Decimal(seconds, 1), Decimal(high, 0)}),
                630, kWhatIfContext);
  OutWhatIfLine(320, firstRow + 25, spinningLine, 630, kWhatIfContext);
  if (t.scale < 1)
    // Two decimals below 1.05, where one would say "1.0 times smaller".
    OutWhatIfLine(320, t.vectors ? 70 : 20,
                  FillIn(scaleLine, {Decimal(1 / t.scale, 1 / t.scale < 1.05 ? 2 : 1)}), 630,
                  kWhatIfContext);
}

void PlayWhatIf() {
  const Throw t = ThrowInForce(VectorsShown());
  for (int i = 0; i <= t.steps; ++i) {
    DrawThrowFrame(t, i);
    if (t.vectors) {
      DrawThrowVectors(t, i);
      DrawScaleKey(t.spins);
    }
    Sound(FlightTone(i));
    Delay(20);
    Delay(20);
  }
  NoSound();
  // The finished picture without V's arrows: they are drawn over it while V
  // is on, and V off takes them away.
  if (t.vectors) DrawThrowFrame(t, t.steps);
  drawn = t.vectors ? Drawn::whatIfForVectors : Drawn::whatIf;
  DrawThrowOutcome(t);
  const std::u8string spin = SettingSpoken(kSettings[2], SettingValue(2));
  const double seconds = t.flight * kStepSeconds;
  const double out = t.vx * t.flight / kPixelsPerMetre;
  const double high = t.vy * t.vy / (2 * kGravity) / kPixelsPerMetre;
  // Translators: what a screen reader says of the frisbee's flight played with
  // the settings: no limit of room. {1} stands for "spinning" or "not
  // spinning" (as the settings say it), {2} and {3} for the throw's speed in
  // m/s and its angle in degrees, {4} for the range in metres, {5} for the
  // time of flight in seconds, {6} for the height of the top in metres.
  const Utf8String words = MessageUtf8("Motion of a Frisbee/what if", kWhatIfWords);
  DescribePicture(FillIn(words, {std::string(spin.begin(), spin.end()), Decimal(SettingValue(0), 0),
                                 Decimal(SettingValue(1), 0), Decimal(out, 0), Decimal(seconds, 1),
                                 Decimal(high, 0)}));
}

// V on the finished picture: over today's, the throw's values in two lines
// under it; over the flight played with the values, its arrows at
// the landing (the flight drawn again with room for them if it had none).
void DrawFinishedVectors() {
  if (drawn == Drawn::today) {
    const double vx = kTodaySideways / kPixelsPerMetre / kStepSeconds;
    // Translators: under today's frisbee picture, centred in 8-pixel letters: at
    // most 78 characters. {1} stands for the throw's speed in m/s, {2} for
    // its angle in degrees, {3} for the speed at the top in m/s.
    const ShownText throwValues = Message("Motion of a Frisbee/what if", kTodayThrowValues);
    // Translators: under the line above, in 8-pixel letters: at most 78
    // characters. {1} stands for 9.8 (m/s²), {2} for the spin in rad/s.
    const ShownText forceValues = Message("Motion of a Frisbee/what if", kTodayForceValues);
    SetColor(LightCyan);
    SetTextStyle(DefaultFont, HorizDir, 1);
    const ShownText first =
        FillIn(throwValues, {Decimal(kTodaySpeed, 1), Decimal(kTodayAngle, 0), Decimal(vx, 1)});
    const ShownText second = FillIn(forceValues, {Decimal(kG, 1), Decimal(kSpinRadPerSecond, 1)});
    PutLabel(320 - TextWidth(first) / 2, 400, first);
    PutLabel(320 - TextWidth(second) / 2, 412, second);
    return;
  }
  const Throw t = ThrowInForce(true);
  if (drawn == Drawn::whatIf) {
    DrawThrowFrame(t, t.steps);
    DrawThrowOutcome(t);
    drawn = Drawn::whatIfForVectors;
  }
  DrawThrowVectors(t, t.steps);
  DrawScaleKey(t.spins);
}

const PictureExtras kExtras{kSettings, DrawFinishedVectors, nullptr};

}  // namespace

void RigidBodyLesson(std::int16_t& page) {
  ShowRigidBodyText(page);

  OpenGraphics();
  OpenLessonPage("Motion of a Frisbee"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8(
      "Motion of a Frisbee/picture start",
      u8"A thrower crouching with a frisbee at the left, and a catcher standing at the right."));
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  drawn = Drawn::today;
  if (SettingsChanged() || VectorsShown()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }
  SetColor(Yellow);

  // The thrower's field, empty; the catcher (with the background around it);
  // the background under the frisbee.
  ImageBuffer blankField(ImageSize(5, 75, 125, 400));
  ImageBuffer catcher(ImageSize(5, 75, 125, 400));
  GetImage(5, 75, 125, 400, blankField);
  ImageBuffer underFrisbee(ImageSize(75, 75, 125, 125));

  DrawCrouchingFigure({40, 150}, 1.0, 0.0);
  DrawLeapingFigure({578, 165}, 1, 650.0);
  GetImage(500, kGroundTop, 620, kGroundTop + 310, catcher);
  Delay(200);

  for (std::int16_t i = 1; i <= 100; ++i) {
    const std::int16_t x = static_cast<std::int16_t>(5 * i + 55);
    const std::int16_t y = static_cast<std::int16_t>(kFrisbeeFlight.PixelAt(i));
    if (i == 2) {
      PutImage(5, 75, blankField, NormalPut);
      DrawThrowingFigure({40, 150}, 1, 0.0);
    }
    GetImage(x - 15, y - 25, x + 35, y + 25, underFrisbee);
    DrawSpinningDisk(x, y, 2005 - 20 * i, 15, 5);
    Sound(FlightTone(i));
    // Every step of the flight takes the same 40 ms, so the frisbee's speed
    // sideways stays what it was.
    Delay(20);
    Delay(20);
    // The catcher's hand has the frisbee now: keep it in the picture.
    if (i == kCatchStep) GetImage(500, kCatchTop, 620, kCatchTop + 275, catcher);
    PutImage(x - 15, y - 25, underFrisbee, NormalPut);
    if (i < kCatchStep) PutImage(500, kGroundTop - CatcherRise(i + 1), catcher, NormalPut);
  }

  // Landing: from the top of her leap, where she caught it, the catcher falls
  // under the same gravity to the ground, kLeap rows down, to the landing
  // tone, in steps as long as those of her rise.
  Sound(440);
  for (int j = 1; j <= LandingSteps(); ++j) {
    PutImage(500, kCatchTop + kLeap - CatcherRise(kCatchStep + j), catcher, NormalPut);
    Delay(20);
    Delay(20);
  }
  NoSound();

  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetColor(Yellow);
  DrawCaptionBlock("frisbee/caption", {{320, 20, "Motion of the frisbee includes rotation"_cp},
                                       {320, 50, "of the frisbee and projectile motion of"_cp},
                                       {320, 80, "its center of mass.                  "_cp}});
  DescribePicture(MessageUtf8(
      "Motion of a Frisbee/picture description",
      u8"A thrower at the left rises from a crouch and throws a frisbee, which spins "
      u8"clockwise while its center flies to the right along a parabola, rising and then "
      u8"falling. A catcher standing at the right leaps up, slowing as she rises, catches "
      u8"it at the top of her leap and falls back down, faster and faster, to the ground: "
      u8"she and the frisbee fall under the same gravity."));

  const NavKey key = AwaitPageTurn();
  underFrisbee.Release();
  blankField.Release();
  catcher.Release();
  CloseGraph();
  TurnPage(key, page);
}
