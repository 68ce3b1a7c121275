// Chapter 1, page 5: friction on an inclined plane. The text page contrasts
// static and kinetic friction; the graphics page shows a block at rest on a
// gentle plane and a block sliding down a steep one, then both blocks with
// their force diagrams and the condition under each.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/plot.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array kTextLines = {
    "    On a sliding object the kinetic friction force is"_cp,
    "fk = µk·N, N being the normal force. On an object at"_cp,
    "rest, static friction takes whatever value keeps it at"_cp,
    "rest, up to µs·N: µs·N is only its maximum, so a block"_cp,
    "at rest on a slope tells us only that µs ≥ tan α."_cp,
    ""_cp,
    "    When a block is on an inclined plane, the friction"_cp,
    "and whether  the object moves or stays at rest depends"_cp,
    "on the angle of inclination of the surface."_cp,
};

// The sliding block's background: a 57 x 41 rectangle that encloses the block
// with a margin on every side.
constexpr int kSlideWidth = 57;
constexpr int kSlideHeight = 41;
constexpr int kSlideSteps = 41;

// The block, light grey with a border in the current colour. Its base runs
// from P1 to P0; k = 0 gives the slope of the left plane, k = 2 that of the
// right one. Changes the fill style and nothing else.
void DrawSlopeBlock(std::int16_t dx, std::int16_t dy, std::int16_t k) {
  const std::array<PointType, 5> block = {{
      {dx + 200, dy + 160},
      {dx + 170, dy + 178 + 2 * k},
      {dx + 161 - k, dy + 163 + 2 * k},
      {dx + 191 - k, dy + 145},
      {dx + 200, dy + 160},
  }};
  SetFillStyle(SolidFill, LightGray);
  FillPoly(static_cast<int>(block.size()), block.data());
}

void ShowTextPage() {
  DrawLessonTextPage("Friction Problem"_cp, {32, 11, 8, 67, 18, 12, 9}, kTextLines);
}

// The planes' angles, to the nearest degree: the left one rises 150 over 250
// (31.0°), the right one 183 over 250 (36.2°).
constexpr int kAlphaDegrees = 31;
constexpr int kBetaDegrees = 36;

// The two planes, their angle marks and the block at rest on the left one.
void DrawScene() {
  SetColor(Green);
  Line(50, 250, 300, 250);
  Line(50, 250, 300, 100);
  Line(350, 250, 600, 250);
  Line(350, 250, 600, 67);
  Arc(50, 250, 0, kAlphaDegrees, 40);
  Arc(350, 250, 0, kBetaDegrees, 40);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  MoveTo(100, 220);
  OutText("α"_cp);
  MoveTo(400, 220);
  OutText("ß"_cp);
  DrawSlopeBlock(0, 0, 0);
}

// The slide: from rest at the top of the right plane, 200 pixels left (and
// 146 down, along the plane) in 40 steps, speeding up uniformly, since the
// weight's component down the plane is more than the kinetic friction:
// a = g (sin ß - µk cos ß) > 0.
constexpr int kSlideRun = 200;
// How far left of the top the block's corner P0 is after step i, and how far
// down: on the plane line, 11 rows for every 15 columns.
int SlideLeft(int i) { return LaunchTo(0, kSlideRun, kSlideSteps - 1, 0).PixelAt(i); }
int SlideDown(int i) { return 11 * SlideLeft(i) / 15; }

// Each step saves what lies under the block, draws it, holds the tone, and
// puts the saved background back.
void PlaySlide(ImageBuffer& background) {
  for (std::int16_t i = 0; i < kSlideSteps; ++i) {
    const int dx = SlideLeft(i);
    const int q = SlideDown(i);
    const int left = 555 - dx;
    const int top = 51 + q;
    GetImage(left, top, left + kSlideWidth - 1, top + kSlideHeight - 1, background);
    DrawSlopeBlock(static_cast<std::int16_t>(400 - dx), static_cast<std::int16_t>(q - 93), 2);
    Sound(400);
    Delay(50);
    PutImage(left, top, background, NormalPut);
    NoSound();
  }
}

// A force's name: the letter in the default font and its subscript in the
// small one, at the letter's foot. The small font's s at this size closes into
// an 8, so an s is the default font's, two rows lower, as in the conditions.
void DrawForceName(int x, int y, CpStr letter, CpStr subscript) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(x, y, letter);
  if (subscript.bytes().empty()) return;
  if (subscript.bytes() == "s") {
    OutTextXY(x + 7, y + 2, subscript);
    return;
  }
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(x + 7, y + 1, subscript);
}

// The free-body diagram of each block, all arrows from the block's centre:
// the weight W, its components along the plane (Wx, down it) and across it
// (Wy, into it), the normal force N out of the plane, as long as Wy, and the
// friction up the plane: on the block at rest fs, as long as Wx; on the
// sliding block fk, shorter than Wx.
void DrawForceDiagrams() {
  // Left block, from (180, 161).
  SetColor(Red);
  DrawDownArrow(180, 161, 180, 211);
  DrawForceName(168, 203, "W"_cp, ""_cp);
  SetColor(LightRed);
  DrawArrow(180, 161, 158, 174);
  DrawArrow(180, 161, 202, 198);
  DrawForceName(146, 173, "W"_cp, "x"_cp);
  DrawForceName(214, 181, "W"_cp, "y"_cp);
  SetColor(White);
  DrawArrow(180, 161, 158, 124);
  DrawForceName(150, 114, "N"_cp, ""_cp);
  SetColor(LightGreen);
  DrawArrow(180, 161, 202, 147);
  DrawForceName(200, 132, "f"_cp, "s"_cp);

  // Right block, from (480, 141).
  SetColor(Red);
  DrawDownArrow(480, 141, 480, 192);
  DrawForceName(468, 184, "W"_cp, ""_cp);
  SetColor(LightRed);
  DrawArrow(480, 141, 458, 159);
  DrawArrow(480, 141, 502, 174);
  DrawForceName(446, 159, "W"_cp, "x"_cp);
  DrawForceName(514, 158, "W"_cp, "y"_cp);
  SetColor(White);
  DrawArrow(480, 141, 458, 108);
  DrawForceName(450, 98, "N"_cp, ""_cp);
  SetColor(LightGreen);
  DrawArrow(480, 141, 500, 126);
  DrawForceName(498, 111, "f"_cp, "k"_cp);

  // The components' names, said once.
  SetColor(LightRed);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawCaptionBlock("inclined planes/axes", {{320, 30, "x along the plane, y across it"_cp}});
}

// The captions of the conditions, three lines under each plane in the
// sans-serif font.
constexpr std::array<Caption, 3> kRestCondition = {{
    {158, 330, "If a block is at rest, and the"_cp},
    {160, 360, "maximum static friction ≥ W "_cp},
    {140, 390, "the block remains at rest."_cp},
}};
constexpr std::array<Caption, 3> kSlideCondition = {{
    {480, 330, "If a block slides down the plane,"_cp},
    {475, 360, "kinetic friction force < W "_cp},
    {477, 390, "then the block accelerates."_cp},
}};

// The size of the sans-serif letters at which a condition's caption stays on
// its English lines' rows, above the footer: the English's 2, or for a
// translation that even at the widest rows its place leaves (twice the
// distance from its nearest edge, as DrawCaptionBlock widens them) would
// need a fourth row, smaller.
int ConditionLetters(std::string_view context, std::span<const Caption> lines) {
  // The message as DrawCaptionBlock reads it: the lines without their
  // centring blanks, joined with a blank.
  std::string id;
  int room = 636;
  for (const Caption& line : lines) {
    const std::vector<std::string> one{cp437::ToUtf8(line.text.bytes())};
    if (!id.empty()) id += ' ';
    id += device::JoinLaidLines(one, device::LaidWidth(one));
    room = std::min(room, 2 * std::min(line.x, 636 - line.x));
  }
  const std::optional<Utf8String> translation =
      device::CurrentLanguage().empty() ? std::nullopt : TranslatedMessage(context, id);
  int size = 2;
  const auto rows = [&] {
    SetTextStyle(SansSerifFont, HorizDir, size);
    return device::WrapMeasured(translation->bytes(), room,
                                [](std::string_view text) {
                                  const std::optional<Utf8Str> row = Utf8Str::Validate(text);
                                  return row ? TextWidth(*row) : 0;
                                })
        .size();
  };
  while (translation && size > 1 && rows() > lines.size()) --size;
  SetTextStyle(SansSerifFont, HorizDir, 2);
  return size;
}

// The condition under each plane and what it means: a block at rest stays so
// while the most that static friction can give, µs·N, is at least the weight's
// component down the plane, that is while tan α ≤ µs; a sliding block speeds up
// when kinetic friction, µk·N, is less than that component (at equality it
// slides on at a steady speed). Each subscript x stands right after its W, at
// the foot of the letter.
void DrawConditions() {
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(470, 280, "arctan (µ ) < ß"_cp);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(490, 300, "k"_cp);

  // A translation writes the weight's component along the plane as Wx in its
  // text; the English has its subscript x drawn after the W. Both captions
  // take the same letters, the smaller either needs.
  const int letters =
      std::min(ConditionLetters("inclined planes/condition for rest", kRestCondition),
               ConditionLetters("inclined planes/condition for sliding", kSlideCondition));
  SetTextStyle(SansSerifFont, HorizDir, letters);
  // Translators: the W at the end of the second line has a subscript x drawn
  // after it in English (the weight's component along the plane): write it Wx.
  // Here the program keeps it to three lines, in smaller letters where it
  // needs more, about 280 pixels wide.
  const bool restTranslated = !DrawCaptionBlock("inclined planes/condition for rest",
                                                kRestCondition, CaptionAlign::Centred, 0)
                                   .empty();

  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(160, 280, "α ≤ arctan (µ )"_cp);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(228, 300, "s"_cp);

  SetTextStyle(SansSerifFont, HorizDir, letters);
  // Translators: the W at the end of the second line has a subscript x drawn
  // after it in English (the weight's component along the plane): write it Wx.
  // Here the program keeps it to three lines, in smaller letters where it
  // needs more, about 310 pixels wide.
  const bool slideTranslated = !DrawCaptionBlock("inclined planes/condition for sliding",
                                                 kSlideCondition, CaptionAlign::Centred, 0)
                                    .empty();
  SetTextStyle(DefaultFont, HorizDir, 1);
  if (!restTranslated) OutTextXY(296, 372, "x"_cp);
  if (!slideTranslated) OutTextXY(594, 372, "x"_cp);
}

// ---- What if: one plane at the angle the student sets, with µs and µk ----

// Today's values are the right plane's: it rises 183 over 250 (36°), its
// block starts sliding (tan 36° > µs) and speeds up at g (sin ß - µk cos ß).
constexpr std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{"angle", "angle {}°"_cp, u8"angle {} degrees", 36, 10, 50, 2, 0},
    PictureSetting{"mus", "µs {}"_cp, u8"static friction coefficient {}", 0.65, 0.10, 1.00, 0.05,
                   2},
    // Kinetic friction is never more than static: µk at most µs.
    PictureSetting{.name = "muk",
                   .label = "µk {}"_cp,
                   .spoken = u8"kinetic friction coefficient {}",
                   .today = 0.50,
                   .low = 0.05,
                   .high = 1.00,
                   .step = 0.05,
                   .decimals = 2,
                   .atMost = 1},
};

constexpr double kG = 9.8;              // m/s²
constexpr double kPixelsPerMetre = 68;  // the scale of the picture played with the settings
constexpr double kStepS = 0.05;         // each step's delay, 50 ms
constexpr double kMassKg = 1;           // the block's mass, for the forces' values
constexpr int kMostSteps = 160;         // a slow slide is shown for 8 s at most
constexpr int kRestSteps = 30;          // a block at rest is watched for 1.5 s

// The plane: from its foot up to the right, kPlaneLength pixels long.
constexpr double kFootX = 100;
constexpr double kFootY = 330;
constexpr double kPlaneLength = 330;
// The block, drawn on the plane: its base half as long as this, its height.
constexpr double kBlockHalfBase = 18;
constexpr double kBlockHeight = 22;
// The block's base centre runs from here (pixels from the top) to the end.
constexpr double kSlideFrom = 22;
constexpr double kSlideTo = kPlaneLength - 22;

// Arrow lengths: pixels a newton, a metre a second, a metre a second².
constexpr double kPixelsPerNewton = 5;
constexpr double kPixelsPerSpeed = 12;
constexpr double kPixelsPerAcceleration = 8;

constexpr CpStr kTimeAxis = "t in s"_cp;
constexpr CpStr kSpeedAxis = "v in m/s"_cp;
constexpr PlotArea kSpeedPlotFrame{470, 40, 620, 160, 1, 1, kTimeAxis, kSpeedAxis};
// Today's picture has its graph between the planes, by the right one: its
// panel (30 pixels left of the frame to 4 right, 12 above to 22 below) clear
// of the left plane's top end (300, 100), of the right plane and of the right
// block's diagram (from x 446, its Wx from row 159), and under the
// components' note (to row 38).
constexpr PlotArea kTodaysPlotFrame{344, 54, 430, 130, 1, 1, kTimeAxis, kSpeedAxis};
constexpr std::string_view kWhatIf = "Example of Friction Problem/what if";

// The texts under the plane: whole messages, each centred at x 320 in the
// sans-serif font at size 2 (at most 60 characters); the note on µk in the
// 8 x 8 font (at most 78).
constexpr CpStr kAtRestLine = "tan α = {} ≤ µs: the block stays at rest."_cp;
constexpr CpStr kSlidesLine = "tan α = {} > µs: the block slides down."_cp;
constexpr CpStr kAccelerationLine = "a = g (sin α - µk cos α) = {} m/s²"_cp;
constexpr CpStr kKineticCappedLine = "(µk taken as µs: kinetic friction is never more)"_cp;
// The forces' and motion's values beside their arrows (8 x 8 font).
constexpr CpStr kWeightValue = "W {} N"_cp;
constexpr CpStr kNormalValue = "N {} N"_cp;
constexpr CpStr kStaticValue = "fs {} N"_cp;
constexpr CpStr kKineticValue = "fk {} N"_cp;
constexpr CpStr kSpeedValue = "v {} m/s"_cp;
constexpr CpStr kAccelerationValue = "a {} m/s²"_cp;
constexpr CpStr kMassNote = "m = 1 kg"_cp;
// What a screen reader says of the picture played with the settings.
constexpr std::u8string_view kAtRestWords =
    u8"One inclined plane at {} degrees: tan α is {}, no more than µs {}, so static friction "
    u8"holds the block at rest at the top.";
constexpr std::u8string_view kSlidesWords =
    u8"One inclined plane at {} degrees: tan α is {}, more than µs {}, so the block slides down "
    u8"from rest, speeding up uniformly at a = g (sin α - µk cos α) = {} m/s² with µk {}; after "
    u8"{} s it moves at {} m/s.";

double Radians(double degrees) { return degrees * 3.14159265358979 / 180; }

struct Slope {
  double angle;  // radians
  double mus, muk;
  bool slides;
  double acceleration;  // m/s² down the plane
  int steps;            // the frames after the first
};

Slope SlopeInForce() {
  Slope s{};
  s.angle = Radians(SettingValue(0));
  s.mus = SettingValue(1);
  // Kinetic friction is no more than the most static friction can give.
  s.muk = std::min(SettingValue(2), s.mus);
  s.slides = std::tan(s.angle) > s.mus;
  s.acceleration = s.slides ? kG * (std::sin(s.angle) - s.muk * std::cos(s.angle)) : 0;
  if (s.slides) {
    const double pixelsPerStep2 = s.acceleration * kPixelsPerMetre * kStepS * kStepS;
    const double steps = std::sqrt(2 * (kSlideTo - kSlideFrom) / pixelsPerStep2);
    s.steps = std::min(kMostSteps, static_cast<int>(std::ceil(steps)));
  } else {
    s.steps = kRestSteps;
  }
  return s;
}

// The block's base centre after `step` steps, pixels from the plane's top.
double BlockDistance(const Slope& s, int step) {
  const Launch slide{kSlideFrom, 0, s.acceleration * kPixelsPerMetre * kStepS * kStepS};
  return std::min(slide.At(step), kSlideTo);
}

// The speed after `step` steps, m/s: growing uniformly until the block
// reaches the plane's foot, where the picture ends.
double SpeedAt(const Slope& s, int step) {
  if (!s.slides) return 0;
  const double pixelsPerStep2 = s.acceleration * kPixelsPerMetre * kStepS * kStepS;
  const double arrival = std::sqrt(2 * (kSlideTo - kSlideFrom) / pixelsPerStep2);
  return s.acceleration * std::min<double>(step, arrival) * kStepS;
}

struct Spot {
  double x, y;
};

// Down the plane, and out of it (y down).
Spot Down(const Slope& s) { return {-std::cos(s.angle), std::sin(s.angle)}; }
Spot Out(const Slope& s) { return {-std::sin(s.angle), -std::cos(s.angle)}; }
Spot PlaneTop(const Slope& s) {
  return {kFootX + kPlaneLength * std::cos(s.angle), kFootY - kPlaneLength * std::sin(s.angle)};
}
Spot Along(const Slope& s, double distance, double out) {
  const Spot top = PlaneTop(s);
  return {top.x + distance * Down(s).x + out * Out(s).x,
          top.y + distance * Down(s).y + out * Out(s).y};
}
int Px(double v) { return static_cast<int>(std::lround(v)); }

void DrawWhatIfPlane(const Slope& s) {
  SetColor(Green);
  const Spot top = PlaneTop(s);
  Line(Px(kFootX), Px(kFootY), Px(top.x), Px(kFootY));
  Line(Px(kFootX), Px(kFootY), Px(top.x), Px(top.y));
  Arc(Px(kFootX), Px(kFootY), 0, Px(SettingValue(0)), 40);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  const double mid = Radians(SettingValue(0) / 2);
  OutTextXY(Px(kFootX + 55 * std::cos(mid)), Px(kFootY - 55 * std::sin(mid) - 12), "α"_cp);
}

void DrawWhatIfBlock(const Slope& s, double distance) {
  const Spot corners[4] = {Along(s, distance - kBlockHalfBase, 0),
                           Along(s, distance + kBlockHalfBase, 0),
                           Along(s, distance + kBlockHalfBase, kBlockHeight),
                           Along(s, distance - kBlockHalfBase, kBlockHeight)};
  std::array<PointType, 5> block{};
  for (int i = 0; i < 5; ++i) block[i] = {Px(corners[i % 4].x), Px(corners[i % 4].y)};
  SetColor(Green);
  SetFillStyle(SolidFill, LightGray);
  FillPoly(static_cast<int>(block.size()), block.data());
}

// The arrows from the block's centre, with their values: the weight, the
// normal force, the friction up the plane, and the velocity and acceleration
// down it (m = 1 kg).
void DrawWhatIfVectors(const Slope& s, int step) {
  const double distance = BlockDistance(s, step);
  const Spot c = Along(s, distance, kBlockHeight / 2);
  const double weight = kMassKg * kG;
  const double normal = weight * std::cos(s.angle);
  const double friction = s.slides ? s.muk * normal : weight * std::sin(s.angle);
  const Spot down = Down(s);
  const Spot out = Out(s);
  const auto arrow = [&](Spot dir, double length, int colour, const ShownText& message,
                         double value, int decimals, int dx, int dy) {
    const int x2 = Px(c.x + dir.x * length);
    const int y2 = Px(c.y + dir.y * length);
    DrawShownValueArrow(Px(c.x), Px(c.y), x2, y2, colour, x2 + dx, y2 + dy,
                        FillIn(message, {Decimal(value, decimals)}));
  };
  // Translators: the block's weight beside its arrow, in 8-pixel letters: at
  // most 10 characters; {} is the number of newtons.
  arrow({0, 1}, weight * kPixelsPerNewton, Red,
        Message("Example of Friction Problem/what if", kWeightValue), weight, 1, 4, 2);
  // Translators: the normal force beside its arrow, in 8-pixel letters: at
  // most 10 characters; {} is the number of newtons.
  arrow(out, normal * kPixelsPerNewton, White,
        Message("Example of Friction Problem/what if", kNormalValue), normal, 1, -30, -12);
  // Translators: the static friction (the block at rest) or the kinetic
  // friction (the block sliding) beside its arrow, in 8-pixel letters: at
  // most 10 characters; {} is the number of newtons.
  arrow({-down.x, -down.y}, friction * kPixelsPerNewton, LightGreen,
        s.slides ? Message("Example of Friction Problem/what if", kKineticValue)
                 : Message("Example of Friction Problem/what if", kStaticValue),
        friction, 1, 4, -12);
  // The motion's arrows down the plane; their values stand under the mass,
  // in their colours, clear of the plane's foot.
  const auto motion = [&](double length, int colour, const ShownText& message, double value,
                          int row) {
    DrawShownValueArrow(Px(c.x), Px(c.y), Px(c.x + down.x * length), Px(c.y + down.y * length),
                        colour, 10, row, FillIn(message, {Decimal(value, 2)}));
  };
  const double speed = SpeedAt(s, step);
  // Translators: the block's speed, at the top left under the note of its
  // mass, in 8-pixel letters: at most 20 characters; {} is the number.
  if (speed > 0)
    motion(speed * kPixelsPerSpeed, Yellow,
           Message("Example of Friction Problem/what if", kSpeedValue), speed, 22);
  // Translators: the block's acceleration, under its speed, in 8-pixel
  // letters: at most 20 characters; {} is the number.
  if (s.slides)
    motion(s.acceleration * kPixelsPerAcceleration, LightMagenta,
           Message("Example of Friction Problem/what if", kAccelerationValue), s.acceleration, 34);
  SetColor(LightGray);
  SetTextJustify(LeftText, TopText);
  // Translators: the note of the block's mass at the top left over the
  // forces' values, in 8-pixel letters: at most 20 characters.
  OutTextXY(10, 10, Message("Example of Friction Problem/what if", kMassNote));
  SetTextJustify(CenterText, TopText);
}

PlotArea SpeedPlot(const Slope& s, const PlotArea& frame) {
  PlotArea plot = frame;
  plot.xMax = std::max(1.0, std::ceil(s.steps * kStepS));
  plot.yMax = std::max(1.0, std::ceil(SpeedAt(s, s.steps)));
  return plot;
}

// The speed against time, up to `step`, in the frame given.
void DrawWhatIfGraph(const Slope& s, int step, const PlotArea& frame = kSpeedPlotFrame) {
  const PlotArea plot = SpeedPlot(s, frame);
  // Translators: the graph's axes, in 8-pixel letters: the time under the
  // horizontal axis (at most 18 characters), the speed over the vertical one
  // (at most 18).
  DrawShownPlotAxes(plot, Message("Example of Friction Problem/what if", kTimeAxis),
                    Message("Example of Friction Problem/what if", kSpeedAxis));
  for (int i = 1; i <= step; ++i)
    PlotSegment(plot, (i - 1) * kStepS, SpeedAt(s, i - 1), i * kStepS, SpeedAt(s, i), Yellow);
}

void DrawWhatIfFrame(const Slope& s, int step) {
  ClearViewPort();
  DrawWhatIfPlane(s);
  DrawWhatIfBlock(s, BlockDistance(s, step));
  // The graph first, so that the vectors' values drawn over its panel stay
  // whole.
  if (GraphShown()) DrawWhatIfGraph(s, step);
  if (VectorsShown()) DrawWhatIfVectors(s, step);
}

void DrawWhatIfOutcome(const Slope& s) {
  SetColor(Yellow);
  const std::string tangent = Decimal(std::tan(s.angle), 2);
  if (!s.slides) {
    // Translators: the outcome under the plane, centred, in the sans-serif
    // font: at most 600 pixels (smaller letters where it is wider); {} is
    // tan α.
    OutFittedText(320, 385,
                  FillIn(Message("Example of Friction Problem/what if", kAtRestLine), {tangent}),
                  SansSerifFont, 2, 600, kWhatIf);
    // Translators: what a screen reader says of the picture played with the
    // settings, the block at rest; no limit of room. {1} is the angle in
    // degrees, {2} tan α, {3} µs.
    DescribePicture(FillIn(MessageUtf8("Example of Friction Problem/what if", kAtRestWords),
                           {Decimal(SettingValue(0), 0), tangent, Decimal(s.mus, 2)}));
    return;
  }
  // Translators: the outcome under the plane, centred, in the sans-serif
  // font: at most 600 pixels (smaller letters where it is wider); {} is tan α.
  OutFittedText(320, 380,
                FillIn(Message("Example of Friction Problem/what if", kSlidesLine), {tangent}),
                SansSerifFont, 2, 600, kWhatIf);
  // Translators: the block's acceleration, under the outcome, centred, in
  // the sans-serif font: at most 600 pixels; {} is the number.
  OutFittedText(320, 405,
                FillIn(Message("Example of Friction Problem/what if", kAccelerationLine),
                       {Decimal(s.acceleration, 2)}),
                SansSerifFont, 2, 600, kWhatIf);
  if (SettingValue(2) > s.mus) {
    // Translators: a note under the acceleration, centred, in 8-pixel
    // letters: at most 78 characters.
    OutFittedText(320, 428, Message("Example of Friction Problem/what if", kKineticCappedLine),
                  DefaultFont, 1, 624, kWhatIf);
  }
  const double t = SpeedAt(s, s.steps) / s.acceleration;
  // Translators: what a screen reader says of the picture played with the
  // settings, the block sliding; no limit of room. {1} is the angle in
  // degrees, {2} tan α, {3} µs, {4} the acceleration, {5} µk, {6} the time in
  // seconds, {7} the speed at the foot.
  DescribePicture(
      FillIn(MessageUtf8("Example of Friction Problem/what if", kSlidesWords),
             {Decimal(SettingValue(0), 0), tangent, Decimal(s.mus, 2), Decimal(s.acceleration, 2),
              Decimal(s.muk, 2), Decimal(t, 1), Decimal(SpeedAt(s, s.steps), 2)}));
}

// The picture played with the settings: each frame drawn whole; the tone
// rises with the block's speed (a block at rest hums low).
void PlayWhatIf() {
  const Slope s = SlopeInForce();
  for (int i = 0; i <= s.steps; ++i) {
    DrawWhatIfFrame(s, i);
    const double pixelsPerStep = s.acceleration * kPixelsPerMetre * kStepS * kStepS * i;
    Sound(s.slides ? static_cast<unsigned>(300 + 20 * pixelsPerStep) : 150);
    Delay(50);
    NoSound();
  }
  ClearViewPort();
  DrawWhatIfPlane(s);
  DrawWhatIfBlock(s, BlockDistance(s, s.steps));
  DrawWhatIfOutcome(s);
}

// V and G on the finished picture: today's picture gets the forces' values
// (m = 1 kg) over its diagrams' top, and the graph of its right block between
// the planes; the picture played with the settings (or again with today's
// values) its arrows, and its speed graph beside its plane.
constexpr CpStr kTodayLeftValues = "left, at rest: W 9.8 N, N 8.4 N, fs 5.0 N (m = 1 kg)"_cp;
constexpr CpStr kTodayRightValues =
    "right, sliding: W 9.8 N, N 7.9 N, fk 4.0 N, a 1.8 m/s² (µk 0.50)"_cp;

void DrawTodaysValues() {
  SetColor(LightCyan);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // Translators: the forces on the left block, at rest (V on the picture as
  // it is today), at the top left in 8-pixel letters: at most 78 characters.
  OutTextXY(8, 4, Message("Example of Friction Problem/what if", kTodayLeftValues));
  // Translators: the forces and acceleration of the right block, sliding,
  // under the line of the left one, in 8-pixel letters: at most 78 characters.
  OutTextXY(8, 14, Message("Example of Friction Problem/what if", kTodayRightValues));
  SetTextJustify(CenterText, TopText);
}

void DrawTodaysGraph() {
  const Slope s = SlopeInForce();
  DrawWhatIfGraph(s, s.steps, kTodaysPlotFrame);
}

void DrawPlayedVectors() {
  const Slope s = SlopeInForce();
  DrawWhatIfVectors(s, s.steps);
}

void DrawPlayedGraph() {
  const Slope s = SlopeInForce();
  DrawWhatIfGraph(s, s.steps);
}

constexpr PictureExtras kExtras{kSettings, DrawTodaysValues, DrawTodaysGraph};

// What the picture shows as it starts.
constexpr std::u8string_view kStartWords =
    u8"Two inclined planes, a gentler one at the left and a steeper one at the right, each with "
    u8"a block on it.";
constexpr std::u8string_view kWhatIfStartWords =
    u8"One inclined plane at {} degrees, with a block at rest near its top.";

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("Example of Friction Problem"_cp);
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  if (SettingsChanged() || VectorsShown() || GraphShown()) {
    // Translators: what a screen reader says of the picture played with the
    // settings as it starts, before it moves (never how it will move); no
    // limit of room. {} is the plane's angle in degrees.
    const Utf8String start =
        MessageUtf8("Example of Friction Problem/picture start", kWhatIfStartWords);
    DescribePictureStart(FillIn(start, {Decimal(SettingValue(0), 0)}));
  } else {
    // Translators: what a screen reader says of the picture as it starts,
    // before it moves (never how it will move); no limit of room.
    DescribePictureStart(MessageUtf8("Example of Friction Problem/picture start", kStartWords));
  }
  if (SettingsChanged() || VectorsShown() || GraphShown()) {
    OfferPictureDrawings(DrawPlayedVectors, DrawPlayedGraph);
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

  DrawScene();
  ImageBuffer background(ImageSize(0, 0, kSlideWidth - 1, kSlideHeight - 1));
  PlaySlide(background);
  // The block of the diagram, halfway down the right plane.
  DrawSlopeBlock(300, -20, 2);
  DrawForceDiagrams();
  DrawConditions();
  DescribePicture(MessageUtf8(
      "Example of Friction Problem/picture description",
      u8"Two inclined planes: a block rests on the gentler left one, and a block starts from "
      u8"rest at the top of the steeper right one and slides down it, faster and faster, to near "
      u8"its foot. Both blocks are then shown with their free-body diagrams: the weight W, its "
      u8"components along the plane (Wx) and across it (Wy), the normal force N out of the "
      u8"plane and the friction up the plane (static fs on the block at rest, kinetic fk on the "
      u8"sliding one), and under each plane the condition for staying at rest or speeding up."));

  const NavKey key = AwaitPageTurn();
  background.Release();
  CloseGraph();
  TurnPage(key, page);
}

}  // namespace

void FrictionLesson(std::int16_t& page) {
  ShowTextPage();
  if (!EndTextPage(tpeFooterPageKey, {}, page)) return;
  ShowGraphicsPage(page);
}
