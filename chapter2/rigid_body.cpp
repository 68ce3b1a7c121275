// Page 4 of chapter 2: a rigid body. The text page defines it; the graphics
// page throws a spinning frisbee from a thrower at the left along a parabola to
// a catcher standing at the right, who leaps up, catches it at the top of her
// leap and falls back down: both bodies under one gravity, as thrown bodies.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/figure.h"
#include "drawkit/plot.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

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
};

// The page the flight may fill: from the throw to x 620, and up to row 30.
constexpr double kFlightWidth = 620 - kThrowX;
constexpr double kFlightHeight = kThrowRow - 30;

Throw ThrowInForce() {
  Throw t{};
  const double v = SettingValue(0) * kPixelsPerMetre * kStepSeconds;
  const double a = SettingValue(1) * 3.14159265358979 / 180;
  t.vx = v * std::cos(a);
  t.vy = v * std::sin(a);
  t.flight = 2 * t.vy / kGravity;
  t.steps = static_cast<int>(std::floor(t.flight));
  const double range = t.vx * t.flight;
  const double top = t.vy * t.vy / (2 * kGravity);
  t.scale = std::min({1.0, kFlightWidth / range, kFlightHeight / top});
  t.spins = SettingValue(2) == 0;
  return t;
}

// The centre of mass at step i, viewport pixels (y down): a thrown body's,
// drawn at the throw's scale about the point of the throw.
double ThrowX(const Throw& t, int i) { return kThrowX + t.scale * t.vx * i; }
double ThrowRow(const Throw& t, int i) {
  return kThrowRow + t.scale * Launch{0, -t.vy, kGravity}.At(i);
}

// Under the flight, centred at x 320 in the sans-serif font at size 1 (at most
// 62 characters each).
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

void PlayWhatIf() {
  const Throw t = ThrowInForce();
  for (int i = 0; i <= t.steps; ++i) {
    DrawThrowFrame(t, i);
    Sound(FlightTone(i));
    Delay(20);
    Delay(20);
  }
  NoSound();
  const double seconds = t.flight * kStepSeconds;
  const double out = t.vx * t.flight / kPixelsPerMetre;
  const double high = t.vy * t.vy / (2 * kGravity) / kPixelsPerMetre;
  SetTextStyle(SansSerifFont, HorizDir, 1);
  SetColor(Yellow);
  OutTextXY(320, 385,
            FillIn(kFlightLine, {Decimal(SettingValue(0), 0), Decimal(SettingValue(1), 0),
                                 Decimal(out, 0), Decimal(seconds, 1), Decimal(high, 0)}));
  OutTextXY(320, 410, kSpinningLine);
  if (t.scale < 1) OutTextXY(320, 20, FillIn(kScaleLine, {Decimal(1 / t.scale, 1)}));
  const std::u8string spin = SettingSpoken(kSettings[2], SettingValue(2));
  DescribePicture(FillIn(kWhatIfWords, {std::string(spin.begin(), spin.end()),
                                        Decimal(SettingValue(0), 0), Decimal(SettingValue(1), 0),
                                        Decimal(out, 0), Decimal(seconds, 1), Decimal(high, 0)}));
}

const PictureExtras kExtras{kSettings, nullptr, nullptr};

}  // namespace

void RigidBodyLesson(std::int16_t& page) {
  ShowRigidBodyText(page);

  OpenGraphics();
  OpenLessonPage("Motion of a Frisbee"_cp);
  DescribePictureStart(
      u8"A thrower crouching with a frisbee at the left, and a catcher standing at the right.");
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged()) {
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
