// Chapter 2, page 1: curvilinear motion and the direction of the angular
// velocity, shown by two rings spinning opposite ways with their Ω arrows.
#include <algorithm>
#include <array>
#include <cmath>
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
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

// Where a line of the picture played with values that does not fit is noted.
constexpr std::string_view kWhatIfContext = "Direction of Angular velocity/what if";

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

constexpr double kPi = 3.14159265358979;

int RingAngle(double rate, int frame) { return RoundHalfAway(720 + rate * 360 * 0.02 * frame); }

// Ω in rad/s of a rate in turns a second, and its arrow's length.
double Omega(double rate) { return rate * 2 * kPi; }
int OmegaLength(double rate) {
  return RoundHalfAway(std::fabs(Omega(rate)) * kPixelsPerRadPerSecond);
}

void DrawOmega(int x, double rate) {
  const int length = OmegaLength(rate);
  SetColor(LightRed);
  if (length == 0) return;
  if (rate > 0) {
    DrawArrow(x, 100, x, 100 - length);
  } else {
    DrawDownArrow(x, 100, x, 100 + length);
  }
}

// ---- V: Ω's value, and the velocity of the point at each ring's front ----

// The rings are taken as 0.50 m in radius. The point at a ring's front, at
// the bottom of its ellipse (60 by 30 pixels about the centre, row 100), moves
// across the picture, parallel to it, at v = Ω r: to the right for a
// counterclockwise turn seen from above (v = Ω × r with r toward the viewer),
// to the left for a clockwise one, its arrow 5 pixels for 1 m/s.
constexpr double kRingRadiusMetres = 0.5;
constexpr double kPixelsPerMetrePerSecond = 5;
constexpr int kFrontRow = 130;
constexpr CpStr kOmegaValue = "Ω {} rad/s"_cp;
constexpr CpStr kRimSpeedValue = "v {} m/s"_cp;
// Under the right-hand rule's line, centred, in the 8-pixel letters.
constexpr CpStr kRimNote =
    "Rings 0.50 m in radius: the point at the front of each moves at v = Ω r."_cp;
constexpr CpStr kScaleNote = "Arrows to scale:"_cp;
constexpr CpStr kOmegaScale = "{} rad/s"_cp;
constexpr CpStr kSpeedScale = "{} m/s"_cp;

// A text of the 8-pixel letters, left set from x, kept inside the picture.
void PutLabel(int x, int row, const ShownText& text) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  const int width = TextWidth(text);
  OutTextXY(std::clamp(x, 2, 635 - width), row, text);
  SetTextJustify(CenterText, TopText);
}

void DrawRingVectors(int x, double rate) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  const double omega = Omega(rate);
  const int length = OmegaLength(rate);
  // Translators: beside a ring's angular velocity arrow, in 8-pixel letters:
  // at most 18 characters. {} stands for its size in rad/s.
  const ShownText omegaValue = Message("Direction of Angular velocity/what if", kOmegaValue);
  const ShownText omegaText = FillIn(omegaValue, {Decimal(std::fabs(omega), 1)});
  const int omegaWidth = TextWidth(omegaText);
  SetColor(LightRed);
  // Above the ring (or Ω's tip, the higher) when Ω is up, below when down.
  if (rate >= 0) {
    PutLabel(x - omegaWidth / 2, std::min(100 - length, 70) - 12, omegaText);
  } else {
    PutLabel(x - omegaWidth / 2, std::max(100 + length + 6, 150), omegaText);
  }
  const double speed = std::fabs(omega) * kRingRadiusMetres;
  const int reach = RoundHalfAway(speed * kPixelsPerMetrePerSecond);
  const int sense = rate > 0 ? 1 : -1;
  SetColor(White);
  FillEllipse(x, kFrontRow, 2, 2);
  if (reach > 0) DrawArrow(x, kFrontRow, x + sense * reach, kFrontRow);
  // Translators: under the arrow of the velocity of a ring's front point, in
  // 8-pixel letters: at most 14 characters. {} stands for the speed in m/s.
  const ShownText speedValue = Message("Direction of Angular velocity/what if", kRimSpeedValue);
  const ShownText speedText = FillIn(speedValue, {Decimal(speed, 2)});
  // On the side the point moves to.
  PutLabel(sense > 0 ? x + 4 : x - 4 - TextWidth(speedText), kFrontRow + 6, speedText);
}

// The key: a bar as long as 10 rad/s in Ω's colour and one as long as 5 m/s
// in v's, each with its value, after "Arrows to scale:".
void DrawScaleKey(int row) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  // Translators: before two bars giving the arrows' scale, in 8-pixel letters,
  // the whole line centred: at most 30 characters.
  const ShownText lead = Message("Direction of Angular velocity/what if", kScaleNote);
  // Translators: after the bar as long as an angular velocity of 10 rad/s, in
  // 8-pixel letters: at most 12 characters. {} stands for the number.
  const ShownText omegaUnit = Message("Direction of Angular velocity/what if", kOmegaScale);
  // Translators: after the bar as long as a speed of 5 m/s, in 8-pixel
  // letters: at most 12 characters. {} stands for the number.
  const ShownText speedUnit = Message("Direction of Angular velocity/what if", kSpeedScale);
  const ShownText omegaText = FillIn(omegaUnit, {Decimal(10, 0)});
  const ShownText speedText = FillIn(speedUnit, {Decimal(5, 0)});
  const int omegaBar = RoundHalfAway(10 * kPixelsPerRadPerSecond);
  const int speedBar = RoundHalfAway(5 * kPixelsPerMetrePerSecond);
  const int width = TextWidth(lead) + 8 + omegaBar + 6 + TextWidth(omegaText) + 16 + speedBar + 6 +
                    TextWidth(speedText);
  int at = 320 - width / 2;
  SetColor(LightGray);
  PutLabel(at, row, lead);
  at += TextWidth(lead) + 8;
  const auto bar = [&](int length, int colour, const ShownText& text) {
    SetColor(colour);
    Line(at, row + 3, at + length, row + 3);
    Line(at, row, at, row + 6);
    Line(at + length, row, at + length, row + 6);
    at += length + 6;
    PutLabel(at, row, text);
    at += TextWidth(text) + 16;
  };
  bar(omegaBar, LightRed, omegaText);
  bar(speedBar, White, speedText);
}

// V on: each ring's Ω with its value, its front point's velocity, and the
// key to their lengths.
void DrawVectors() {
  DrawRingVectors(160, SettingValue(0));
  DrawRingVectors(480, SettingValue(1));
  // Translators: under the picture of the two rings, centred, in 8-pixel
  // letters: at most 78 characters.
  const ShownText note = Message("Direction of Angular velocity/what if", kRimNote);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(LightGray);
  PutLabel(320 - TextWidth(note) / 2, 372, note);
  DrawScaleKey(392);
}

// Both rings at a frame of the film played with the rates set, and their Ω.
void DrawWhatIfRings(int frame) {
  for (const auto& [x, rate] : {std::pair{160, SettingValue(0)}, std::pair{480, SettingValue(1)}}) {
    DrawSpinningRing(x, 100, RingAngle(rate, frame), 60, 30);
    DrawSpinningRing(x, 100, RingAngle(rate, frame), 59, 29);
  }
  for (const auto& [x, rate] : {std::pair{160, SettingValue(0)}, std::pair{480, SettingValue(1)}})
    DrawOmega(x, rate);
}

void DrawRingOutcome(int x, double rate) {
  const double omega = Omega(rate);
  if (omega == 0) {
    // Translators: under a ring that does not turn, centred on it in the
    // picture's small stroked font: at most 300 pixels (the English is 160).
    OutWhatIfLine(x, 240, Message("Direction of Angular velocity/what if", kZeroLine), 300,
                  kWhatIfContext);
    return;
  }
  const std::string size = Decimal(std::fabs(omega), 1);
  if (omega > 0) {
    // Translators: under a ring turning counterclockwise, centred on it in
    // the picture's small stroked font: at most 300 pixels (the English is
    // about 110). {} stands for Ω's size in rad/s.
    const ShownText up = Message("Direction of Angular velocity/what if", kUpLine);
    OutWhatIfLine(x, 240, FillIn(up, {size}), 300, kWhatIfContext);
    // Translators: under the line above, centred on the ring in the picture's
    // small stroked font: at most 300 pixels (the English is about 250).
    OutWhatIfLine(x, 270, Message("Direction of Angular velocity/what if", kCounterLine), 300,
                  kWhatIfContext);
  } else {
    // Translators: under a ring turning clockwise, centred on it in the
    // picture's small stroked font: at most 300 pixels (the English is about
    // 120). {} stands for Ω's size in rad/s.
    const ShownText down = Message("Direction of Angular velocity/what if", kDownLine);
    OutWhatIfLine(x, 240, FillIn(down, {size}), 300, kWhatIfContext);
    // Translators: under the line above, centred on the ring in the picture's
    // small stroked font: at most 300 pixels (the English is about 180).
    OutWhatIfLine(x, 270, Message("Direction of Angular velocity/what if", kClockLine), 300,
                  kWhatIfContext);
  }
}

void PlayWhatIf() {
  for (int i = 0; i < kFrames; ++i) {
    ClearViewPort();
    DrawWhatIfRings(i);
    if (VectorsShown()) DrawVectors();
    Sound(static_cast<unsigned>(300 + 20 * (i % 3)));
    Delay(20);
  }
  NoSound();
  if (VectorsShown()) {
    // The finished picture without V's values: they are drawn over it while
    // V is on, and V off takes them away.
    ClearViewPort();
    DrawWhatIfRings(kFrames - 1);
  }
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawRingOutcome(160, SettingValue(0));
  DrawRingOutcome(480, SettingValue(1));
  // Translators: under both rings' lines, centred on the picture in its small
  // stroked font: at most 630 pixels (the English is about 560).
  const ShownText rightHand = Message("Direction of Angular velocity/what if", kRightHandLine);
  OutWhatIfLine(320, 330, rightHand, 630, kWhatIfContext);
  // Translators: what a screen reader says of the picture played with the
  // rings' rates set: no limit of room. {1} and {2} stand for the left and
  // right rings' rates in turns a second, {3} and {4} for their Ω in rad/s.
  const Utf8String words = MessageUtf8("Direction of Angular velocity/what if", kWhatIfWords);
  DescribePicture(
      FillIn(words, {Decimal(SettingValue(0), 2), Decimal(SettingValue(1), 2),
                     Decimal(Omega(SettingValue(0)), 1), Decimal(Omega(SettingValue(1)), 1)}));
}

constexpr PictureExtras kExtras{kSettings, DrawVectors, nullptr};

}  // namespace

void CurvilinearMotionLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("Direction of Angular velocity"_cp);
  // Translators: what a screen reader hears as the picture opens, before it
  // moves: what it shows, never how it will move; no limit of room.
  DescribePictureStart(MessageUtf8(
      "Direction of Angular velocity/picture start",
      u8"Two flat rings, seen from above at a slant, side by side, each about to spin about its "
      u8"axis."));
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged() || VectorsShown()) {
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
