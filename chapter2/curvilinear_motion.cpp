// Chapter 2, page 1: curvilinear motion and the direction of the angular
// velocity, shown by two rings spinning opposite ways with their Ω arrows.
#include <array>
#include <cmath>
#include <string>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array<CpStr, 14> kTextLines = {
    "     When a body moves  along a curved line,  the direc-"_cp,
    " tion of its velocity always changes,  and its magnitude"_cp,
    " may change too.  The velocity  is always directed  along"_cp,
    " the tangent of the curve.  Polar coordinates  are also"_cp,
    " used to represent the motion.  When  we describe it  in"_cp,
    " polar coordinates,  angular velocity Ω is the rate of"_cp,
    " change of the angle, and the angular acceleration is the"_cp,
    " rate of change of the angular velocity.  The vector Ω is"_cp,
    " parallel to the axis of rotation.  Seen from above,  it"_cp,
    " is directed upward if the rotation is counterclockwise,"_cp,
    " and downward if it is clockwise."_cp,
    ""_cp,
    "     On the next page,  I will show you  the direction of"_cp,
    " the angular velocity."_cp,
};

// Trailing blanks are part of each caption: they shift its centring.
constexpr std::array<Caption, 8> kCaptions = {{
    {160, 240, "Ω is directed upward"_cp},
    {160, 270, "if the rotation is    "_cp},
    {160, 300, "counterclockwise    "_cp},
    {160, 330, "seen from above    "_cp},
    {480, 240, "Ω is directed downward"_cp},
    {480, 270, "if the rotation is      "_cp},
    {480, 300, "clockwise             "_cp},
    {480, 330, "seen from above      "_cp},
}};

constexpr int kFrames = 101;  // frames 0 to 100
constexpr int kStepDegrees = 12;

void ShowTextPage(std::int16_t& page) {
  DrawLessonTextPage("Curvilinear Motion"_cp, {31, 10, 5, 70, 20, 11, 6}, kTextLines);
  EndTextPage(tpeAnyKeyPrompt, "push any key for the next page"_cp, page);
}

// One frame: both rings repainted whole at their new start angles, then the
// arrows on top (in the light red the rings leave as current colour).
void DrawRingsFrame(int frame) {
  const int clockwise = 720 - kStepDegrees * frame;
  const int counterclockwise = 720 + kStepDegrees * frame;
  DrawSpinningRing(480, 100, clockwise, 60, 30);
  DrawSpinningRing(480, 100, clockwise, 59, 29);
  DrawSpinningRing(160, 100, counterclockwise, 60, 30);
  DrawSpinningRing(160, 100, counterclockwise, 59, 29);
  DrawArrow(160, 100, 160, 60);
  DrawArrow(480, 100, 480, 140);
}

// ---- What if: each ring's sense and rate of spin ----

// Turns a second, counterclockwise seen from above when positive: today 12
// degrees a 20 ms step, 600 degrees a second.
constexpr double kTodayRate = 600.0 / 360;
constexpr std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{"left", "left {} turns/s"_cp,
                   u8"left ring, {} turns a second, counterclockwise when positive", kTodayRate,
                   -2.5, 2.5, 0.25, 2},
    PictureSetting{"right", "right {} turns/s"_cp,
                   u8"right ring, {} turns a second, counterclockwise when positive", -kTodayRate,
                   -2.5, 2.5, 0.25, 2},
};

// Ω's arrow, as long as its size: today's 40 pixels for 10.5 rad/s.
constexpr double kPixelsPerRadPerSecond = 40 / (kTodayRate * 2 * 3.14159265358979);

// Under each ring, centred on it in the sans-serif font at size 1 (at most
// 28 characters each).
constexpr CpStr kUpLine = "Ω up, {} rad/s:"_cp;
constexpr CpStr kDownLine = "Ω down, {} rad/s:"_cp;
constexpr CpStr kZeroLine = "Ω = 0: it does not turn."_cp;
constexpr CpStr kCounterLine = "counterclockwise from above"_cp;
constexpr CpStr kClockLine = "clockwise from above"_cp;
constexpr CpStr kRightHandLine =
    "Right hand: the fingers curl the way a ring turns, the thumb gives Ω."_cp;
constexpr std::u8string_view kWhatIfWords =
    u8"Two flat rings spin side by side: the left one at {} turns a second, the right one at {} "
    u8"(positive counterclockwise seen from above). Each one's angular velocity Ω stands on its "
    u8"centre along the axis, by the right-hand rule up for a counterclockwise turn and down for "
    u8"a clockwise one, as long as its rate: {} and {} rad/s.";

int RingAngle(double rate, int frame) { return RoundHalfAway(720 + rate * 360 * 0.02 * frame); }

void DrawOmega(int x, double rate) {
  const double omega = rate * 2 * 3.14159265358979;
  const int length = RoundHalfAway(std::fabs(omega) * kPixelsPerRadPerSecond);
  SetColor(LightRed);
  if (length == 0) return;
  if (omega > 0) {
    DrawArrow(x, 100, x, 100 - length);
  } else {
    DrawDownArrow(x, 100, x, 100 + length);
  }
}

void DrawWhatIfFrame(int frame) {
  for (const auto& [x, rate] : {std::pair{160, SettingValue(0)}, std::pair{480, SettingValue(1)}}) {
    DrawSpinningRing(x, 100, RingAngle(rate, frame), 60, 30);
    DrawSpinningRing(x, 100, RingAngle(rate, frame), 59, 29);
  }
  for (const auto& [x, rate] : {std::pair{160, SettingValue(0)}, std::pair{480, SettingValue(1)}})
    DrawOmega(x, rate);
}

void DrawRingOutcome(int x, double rate) {
  const double omega = rate * 2 * 3.14159265358979;
  if (omega == 0) {
    OutTextXY(x, 240, kZeroLine);
    return;
  }
  OutTextXY(x, 240, FillIn(omega > 0 ? kUpLine : kDownLine, {Decimal(std::fabs(omega), 1)}));
  OutTextXY(x, 270, omega > 0 ? kCounterLine : kClockLine);
}

void PlayWhatIf() {
  for (int i = 0; i < kFrames; ++i) {
    ClearViewPort();
    DrawWhatIfFrame(i);
    Sound(static_cast<unsigned>(300 + 20 * (i % 3)));
    Delay(20);
  }
  NoSound();
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawRingOutcome(160, SettingValue(0));
  DrawRingOutcome(480, SettingValue(1));
  OutTextXY(320, 330, kRightHandLine);
  DescribePicture(FillIn(kWhatIfWords, {Decimal(SettingValue(0), 2), Decimal(SettingValue(1), 2),
                                        Decimal(SettingValue(0) * 2 * 3.14159265358979, 1),
                                        Decimal(SettingValue(1) * 2 * 3.14159265358979, 1)}));
}

constexpr PictureExtras kExtras{kSettings, nullptr, nullptr};

}  // namespace

void CurvilinearMotionLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("Direction of Angular velocity"_cp);
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged()) {
    PlayWhatIf();
    TurnPage(AwaitPageTurn(), page);
    CloseGraph();
    return;
  }
  for (int i = 0; i < kFrames; ++i) {
    DrawRingsFrame(i);
    Sound(static_cast<unsigned>(300 + 20 * (i % 3)));
    Delay(20);
  }
  NoSound();

  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawCaptionBlock("spinning rings/caption of the left ring", std::span(kCaptions).subspan(0, 4));
  DrawCaptionBlock("spinning rings/caption of the right ring", std::span(kCaptions).subspan(4, 4));
  DescribePicture(MessageUtf8(
      "Direction of Angular velocity/picture description",
      u8"Two flat rings, seen from above at a slant, spin side by side for about two "
      u8"seconds: the left one counterclockwise, with its angular velocity Ω drawn as an "
      u8"arrow pointing up along its axis, the right one clockwise, with its arrow pointing "
      u8"down. Both arrows stand on the rings' centers."));

  TurnPage(AwaitPageTurn(), page);
  CloseGraph();
}
