// Chapter 1, page 6: action and reaction. The text page states Newton's third
// law; the graphics page shows a diver on a board who crouches, straightens and
// leaps off to the right, flying along a parabola (her speed to the right kept,
// her speed downward growing) while she turns head first at a steady rate, as
// a body turning in free flight does, to a rising tone. Each pose is erased
// with a saved patch of plain background that follows her. She is then shown
// again at take-off with the force she exerts on the board (the action) and
// the board's reaction on her, which points the way she takes off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/figure.h"
#include "drawkit/plot.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array kTextLines = {
    "    The  forces  of  action  and  reaction  have   the"_cp,
    "same magnitude  and opposite directions,  and they act"_cp,
    "on different objects."_cp,
    "    On the next page,  we give  an example of a diver."_cp,
    "When  the diver jumps into a pool, she exerts a force"_cp,
    "on  the  board  and  the  board  gives  her a reaction"_cp,
    "force that propels her into the air and into the pool."_cp,
};

// The patch of plain background that erases a pose: saved from this rectangle
// before anyone stands on the board, whose top row (211) it stays above.
constexpr int kPatchLeft = 50;
constexpr int kPatchTop = 40;
constexpr int kPatchRight = 250;
constexpr int kPatchBottom = 210;

// The leap takes 16 steps. From the board she flies as a thrown body: 16
// pixels a step to the right all the way, and upward at 18 pixels a step
// under a constant gravity that brings her 220 pixels below the board's top,
// the water, at the last step (step 15).
constexpr int kLeapSteps = 16;
constexpr int kTakeOffX = 50;
constexpr PixelsPerStep kSidewaysSpeed = 16;
constexpr PixelsPerStep kUpwardSpeed = 18;
constexpr int kWaterDrop = 220;

// Height of step i above take-off, in pixels (y up).
int LeapHeight(int i) { return LaunchTo(0, -kWaterDrop, kLeapSteps - 1, kUpwardSpeed).PixelAt(i); }
// Horizontal travel of step i, in pixels.
int LeapTravel(int i) { return Launch{kTakeOffX, kSidewaysSpeed, 0}.PixelAt(i); }
// Turn of step i in degrees: nothing but gravity acts on her in the air, so
// she keeps the angular velocity she took off with, 12 degrees a step, and
// reaches the water head first, upside down (turned 180 degrees), at the
// last step.
constexpr double kTurnPerStep = 180.0 / (kLeapSteps - 1);
double LeapTurn(int i) { return kTurnPerStep * i; }

// The two forces at take-off, equal and opposite, each 50 pixels long: the
// board's reaction on her points the way she takes off, along her velocity
// then (16 to the right, 18 up a step: 48 degrees above the horizontal), her
// push on the board the opposite way, down into it.
constexpr double kForceLength = 50;
const double kTakeOffAngle = std::atan2(kUpwardSpeed, kSidewaysSpeed);
int ForceDx() { return static_cast<int>(std::lround(kForceLength * std::cos(kTakeOffAngle))); }
int ForceDy() { return static_cast<int>(std::lround(kForceLength * std::sin(kTakeOffAngle))); }

void ShowTextPage() {
  DrawLessonTextPage("Action-Reaction Forces"_cp, {29, 11, 9, 67, 17, 12, 10}, kTextLines);
}

// Crouch, straighten and the leap, each held 100 ms with its tone and erased
// with the patch. The tone rises without a break; the caller ends it.
void PlayLeap(const ImageBuffer& patch) {
  DrawCrouchingFigure({100, 298}, 1.0, 0.0);
  Sound(130);
  Delay(100);
  PutImage(kPatchLeft, kPatchTop, patch, NormalPut);

  DrawStandingFigure({95, 310}, 1, 0.0);
  Sound(140);
  Delay(100);
  PutImage(kPatchLeft, kPatchTop, patch, NormalPut);

  for (int i = 0; i < kLeapSteps; ++i) {
    const int h = LeapHeight(i);
    const int u = LeapTravel(i);
    DrawLeapingFigure({static_cast<std::int16_t>(50 + u), static_cast<std::int16_t>(325 + h)}, 1,
                      30.0 - LeapTurn(i));
    Sound(150 + 5 * i);
    Delay(100);
    PutImage(u - 5, kPatchTop - h, patch, NormalPut);
  }
}

// An arrow two pixels wide: the shaft and its twin one pixel to the left.
void DrawWideArrow(int x1, int y1, int x2, int y2) {
  DrawArrow(x1, y1, x2, y2);
  DrawArrow(x1 - 1, y1, x2 - 1, y2);
}

// ---- What if: a harder or softer push, at another angle ----

// The picture's scale: she is about 110 pixels, 1.6 m, tall, 69 pixels a
// metre; a step of 100 ms shows 80 ms of her flight, in which g, 9.8 m/s², is
// the 4.36 pixels a step² that bring her to the water at step 15. Today's
// take-off: 16 pixels a step to the right and 18 up, 4.4 m/s at 48 degrees.
constexpr double kPixelsPerMetre = 69;
constexpr double kG = 9.8;
const double kGravityPixels = -LaunchTo(0, -kWaterDrop, kLeapSteps - 1, kUpwardSpeed).acceleration;
double FlightStepSeconds() { return std::sqrt(kGravityPixels / (kG * kPixelsPerMetre)); }
double TodaySpeed() {
  return std::hypot(kSidewaysSpeed, kUpwardSpeed) / kPixelsPerMetre / FlightStepSeconds();
}
constexpr double kTodayAngle = 48.366;  // atan(18/16), degrees
// Her mass, and how long her push on the board lasts.
constexpr double kDiverKg = 50;
constexpr double kPushSeconds = 0.3;

const std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{"speed", "take-off {} m/s"_cp, u8"take-off speed {} metres a second",
                   TodaySpeed(), 2, 6, 0.25, 2},
    PictureSetting{"angle", "angle {}°"_cp, u8"take-off angle {} degrees", kTodayAngle, 20, 70, 5,
                   0},
};

struct Dive {
  double vx, vy;      // pixels a step
  int steps;          // the frames of the flight, take-off to the water
  double flight;      // steps in the air: the last frame shows her at the water
  double range;       // metres out from the board's end when she reaches the water
  double seconds;     // in the air
  double force;       // the board's push on her, N (and hers on it)
  double forceAngle;  // degrees above the horizontal
};

Dive DiveInForce() {
  Dive d{};
  const double v = SettingValue(0) * kPixelsPerMetre * FlightStepSeconds();
  const double a = SettingValue(1) * 3.14159265358979 / 180;
  d.vx = v * std::cos(a);
  d.vy = v * std::sin(a);
  // She reaches the water, kWaterDrop below, when vy t - g t²/2 = -drop.
  const double t =
      (d.vy + std::sqrt(d.vy * d.vy + 2 * kGravityPixels * kWaterDrop)) / kGravityPixels;
  d.steps = static_cast<int>(std::ceil(t)) + 1;
  d.flight = t;
  d.range = d.vx * t / kPixelsPerMetre;
  d.seconds = t * FlightStepSeconds();
  // The board gives her the take-off velocity in the push's time and holds
  // up her weight meanwhile: F = m v / Δt + m g, up.
  const double fx = kDiverKg * SettingValue(0) * std::cos(a) / kPushSeconds;
  const double fy = kDiverKg * SettingValue(0) * std::sin(a) / kPushSeconds + kDiverKg * kG;
  d.force = std::hypot(fx, fy);
  d.forceAngle = std::atan2(fy, fx) * 180 / 3.14159265358979;
  return d;
}

// The time of frame `step`: the frames are a step apart until the last,
// which shows her as she reaches the water.
double DiveTime(const Dive& d, int step) { return std::min<double>(step, d.flight); }

// Her pivot after `t` steps of the flight, y up, on the parabola.
double DiveX(const Dive& d, double t) { return 50 + kTakeOffX + d.vx * t; }
double DiveY(const Dive& d, double t) {
  return 325 + std::max(-static_cast<double>(kWaterDrop), d.vy * t - kGravityPixels * t * t / 2);
}

// The water's surface, as far below the board's top as her fall.
constexpr int kWaterRow = 211 + kWaterDrop;
void DrawWater() {
  SetFillStyle(SolidFill, Cyan);
  Bar(0, kWaterRow, 637, kWaterRow + 3);
}

// Beside the arrows at her feet (at most 24 characters each).
constexpr CpStr kBoardOnHerValue = "board on her {} N"_cp;
constexpr CpStr kHerOnBoardValue = "her on the board {} N"_cp;
// Under today's "action" and "reaction" labels (at most 10 characters).
constexpr CpStr kForceValue = "{} N"_cp;
constexpr CpStr kSpeedValue = "v {} m/s"_cp;
// Under the flight, centred at x 320 in the sans-serif font at size 1 (at most
// 62 characters each).
constexpr CpStr kForcesLine = "The board pushes her with {} N, she pushes it back with {} N;"_cp;
constexpr CpStr kRangeLine = "she flies {} m out from the board in {} s to the water."_cp;
constexpr std::u8string_view kWhatIfWords =
    u8"The diver, 50 kg, pushes off the board in 0.3 s at {} m/s, {} degrees above the "
    u8"horizontal: the board pushes her with {} N, up and forward, and she pushes it with {} N "
    u8"the opposite way, equal and opposite. She flies along a parabola and reaches the water "
    u8"{} m out from the board after {} s.";

// The two forces at take-off, equal and opposite, as long as their size
// (a pixel for 30 N), from her feet on the board.
void DrawDiveForces(const Dive& d) {
  const double a = d.forceAngle * 3.14159265358979 / 180;
  const double length = d.force / 30;
  const int dx = static_cast<int>(std::lround(length * std::cos(a)));
  const int dy = static_cast<int>(std::lround(length * std::sin(a)));
  const std::string force = Decimal(d.force, 0);
  // Translators: the board's push on the diver, beside its arrow up and
  // forward from her feet, in 8-pixel letters: at most 30 characters; {} is
  // the number of newtons.
  const ShownText boardOnHer =
      Message("An Example of Action and Reaction/what if", kBoardOnHerValue);
  DrawShownValueArrow(90, 211, 90 + dx, 211 - dy, LightCyan, 94 + dx, 203 - dy,
                      FillIn(boardOnHer, {force}));
  // Translators: the diver's push on the board, beside its arrow down and
  // back from her feet, in 8-pixel letters from the page's left edge: at most
  // 30 characters; {} is the number of newtons.
  const ShownText herOnBoard =
      Message("An Example of Action and Reaction/what if", kHerOnBoardValue);
  DrawShownValueArrow(85, 211, 85 - dx, 211 + dy, Yellow, std::max(2, 60 - dx), 215 + dy,
                      FillIn(herOnBoard, {force}));
}

// Her velocity at frame `step`, an arrow from above her with its value.
void DrawDiveVelocity(const Dive& d, int step) {
  const double t = DiveTime(d, step);
  const double vy = d.vy - kGravityPixels * t;
  const double v = std::hypot(d.vx, vy) / kPixelsPerMetre / FlightStepSeconds();
  const int x = static_cast<int>(std::lround(DiveX(d, t)));
  const int row = 479 - static_cast<int>(std::lround(DiveY(d, t))) - 60;
  // Translators: the diver's speed beside its arrow, in 8-pixel letters: at
  // most 12 characters; {} is the number.
  const ShownText speed = Message("An Example of Action and Reaction/what if", kSpeedValue);
  DrawShownValueArrow(x, row, x + static_cast<int>(std::lround(d.vx * 2)),
                      row - static_cast<int>(std::lround(vy * 2)), White, x + 8, row + 6,
                      FillIn(speed, {Decimal(v, 1)}));
}

void DrawDiveFrame(const Dive& d, int step, bool vectors) {
  ClearViewPort();
  SetFillStyle(LineFill, White);
  Bar(20, 211, 100, 240);
  DrawWater();
  const double turn = 180.0 / std::max(1, d.steps - 1) * step;
  const double t = DiveTime(d, step);
  DrawLeapingFigure({static_cast<std::int16_t>(std::lround(DiveX(d, t))),
                     static_cast<std::int16_t>(std::lround(DiveY(d, t)))},
                    1, 30.0 - turn);
  if (vectors) DrawDiveVelocity(d, step);
}

void PlayWhatIf() {
  const Dive d = DiveInForce();
  for (int i = 0; i < d.steps; ++i) {
    DrawDiveFrame(d, i, VectorsShown());
    Sound(static_cast<unsigned>(150 + 5 * i));
    Delay(100);
  }
  NoSound();
  DrawDiveFrame(d, 0, false);
  DrawDiveForces(d);
  SetColor(Yellow);
  const std::string force = Decimal(d.force, 0);
  // Translators: the outcome under the flight, one message the program lays
  // out on two rows centred under it in the sans-serif font, at most 600
  // pixels a row (smaller letters where it needs more). {1} and {2} are the
  // two forces in newtons (equal), {3} her range in metres, {4} her time in
  // the air in seconds.
  const ShownText outcome =
      MessageRows("An Example of Action and Reaction/what if", {kForcesLine, kRangeLine});
  OutFittedRows(320, 385, 25, 2,
                FillIn(outcome, {force, force, Decimal(d.range, 2), Decimal(d.seconds, 2)}),
                SansSerifFont, 1, 600, "An Example of Action and Reaction/what if");
  // Translators: what a screen reader says of the dive played with the
  // settings; no limit of room. {1} is her take-off speed in m/s, {2} its
  // angle in degrees, {3} and {4} the two forces in newtons, {5} her range in
  // metres, {6} her time in the air in seconds.
  const Utf8String words = MessageUtf8("An Example of Action and Reaction/what if", kWhatIfWords);
  DescribePicture(FillIn(words, {Decimal(SettingValue(0), 2), Decimal(SettingValue(1), 0), force,
                                 force, Decimal(d.range, 2), Decimal(d.seconds, 2)}));
}

// V on the finished picture: today, the forces' values under their names,
// each in its arrow's colour; with the settings (whose picture names the
// forces with their values) her take-off velocity.
void DrawFinishedVectors() {
  const Dive d = DiveInForce();
  if (SettingsChanged()) {
    DrawDiveVelocity(d, 0);
    return;
  }
  // Translators: each force's value under its name, "action" or "reaction",
  // on the picture as it is today (V), in 8-pixel letters: at most 10
  // characters; {} is the number of newtons.
  const ShownText force = Message("An Example of Action and Reaction/what if", kForceValue);
  const ShownText value = FillIn(force, {Decimal(d.force, 0)});
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, TopText);
  SetColor(Yellow);
  OutTextXY(90, 260, value);
  SetColor(LightCyan);
  OutTextXY(146, 210, value);
}

const PictureExtras kExtras{kSettings, DrawFinishedVectors, nullptr};

// What the picture shows as it starts.
constexpr std::u8string_view kStartWords =
    u8"A diver stands at the end of a diving board, ready to jump.";

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("An Example of Action and Reaction"_cp);
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  // Translators: what a screen reader says of the picture as it starts,
  // before it moves (never how it will move); no limit of room.
  DescribePictureStart(MessageUtf8("An Example of Action and Reaction/picture start", kStartWords));
  if (SettingsChanged()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }
  SetColor(Yellow);

  SetFillStyle(LineFill, White);
  Bar(20, 211, 100, 240);
  ImageBuffer patch(ImageSize(kPatchLeft, kPatchTop, kPatchRight, kPatchBottom));
  GetImage(kPatchLeft, kPatchTop, kPatchRight, kPatchBottom, patch);

  PlayLeap(patch);
  DrawLeapingFigure({100, 321}, 1, 30.0);
  NoSound();

  // Her push on the board, from her feet down and back into it, and the
  // board's reaction on her, up and forward the way she takes off; it starts
  // just right of her feet, on the background, where it shows. Each is named
  // beside it.
  SetColor(Yellow);
  DrawWideArrow(85, 211, 85 - ForceDx(), 211 + ForceDy());
  SetColor(LightCyan);
  DrawWideArrow(97, 211, 97 + ForceDx(), 211 - ForceDy());
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(Yellow);
  DrawCaptionBlock("diver/label of the action", {{90, 250, "action"_cp}});
  SetColor(LightCyan);
  DrawCaptionBlock("diver/label of the reaction", {{146, 200, "reaction"_cp}});

  // One sentence over five lines, each centred on its x.
  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetColor(Yellow);
  DrawCaptionBlock("diver/caption", {{370, 130, "and the board gives her a reaction "_cp},
                                     {370, 70, "When the diver jumps into a pool,  "_cp},
                                     {373, 100, " she exerts a force on the board     "_cp},
                                     {350, 160, "  force that propels her into the air"_cp},
                                     {350, 190, "  and into the pool.                "_cp}});
  DescribePicture(MessageUtf8(
      "An Example of Action and Reaction/picture description",
      u8"A diver on a board crouches, straightens and leaps off to the right, flying along a "
      u8"parabola: she keeps her speed to the right, rises ever slower, then falls ever faster, "
      u8"turning steadily until she enters the water head first. She is then shown at take-off "
      u8"with two arrows at her feet: her push down and back on the board, the action, and the "
      u8"board's equal and opposite push on her, up and forward the way she leaves it, the "
      u8"reaction."));

  const NavKey key = AwaitPageTurn();
  patch.Release();
  CloseGraph();
  TurnPage(key, page);
}

}  // namespace

void ActionReactionLesson(std::int16_t& page) {
  ShowTextPage();
  if (!EndTextPage(tpeFooterPageKey, {}, page)) return;
  ShowGraphicsPage(page);
}
