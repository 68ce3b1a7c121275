// Chapter 1, page 3: mass and weight. The text page tells mass (the measure of
// inertia) from weight (W = m*g); the graphics page shows the same girl making
// the same jump on the Earth and on the Moon: the same take-off speed against a
// sixth of the Earth's gravity lifts her six times as high there, for six
// times as long. She takes off and lands with her feet on the ground. Each
// pose is erased with a saved patch of plain background.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/figure.h"
#include "drawkit/plot.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr CpStr kTitle = "Mass and Weight"_cp;

constexpr std::array kTextLines = {
    "    In Newton's  second  law of  motion,  F = m*a,  F"_cp,
    "is the net force and m the mass: the measure of the"_cp,
    "inertia of an object. The weight of an object is"_cp,
    "W = m*g,  where g is the gravitational acceleration;"_cp,
    "W is the force of the gravitational attraction"_cp,
    "between the object and the Earth.  Mass and weight"_cp,
    "are very different quantities."_cp,
    "    The next page gives a simple example. A person"_cp,
    "has the same mass on the surface of the Earth and on"_cp,
    "the surface of the moon, but she weighs less on the"_cp,
    "moon, because the moon's gravitational acceleration"_cp,
    "is relatively small: with the same take-off speed she"_cp,
    "jumps much higher there."_cp,
};

// The ground bars' top row; every pose stands with its lowest pixels (her
// feet) on the row above it. The pivots below put them there.
constexpr int kGroundTop = 323;
constexpr std::int16_t kCrouchY = 184;
constexpr std::int16_t kStandY = 198;
constexpr std::int16_t kLeapY = 208;

// The patch of plain background that erases a pose, saved from this rectangle;
// its top left is put at (the stage's patch x, kPatchTop - h) for a pose h
// pixels up. Its lowest row, the feet's, stays above the ground bars.
constexpr int kPatchLeft = 150;
constexpr int kPatchTop = 150;
constexpr int kPatchRight = 350;
constexpr int kPatchBottom = kGroundTop - 1;

// The jump: the same take-off speed on both, 3.2 pixels a step (20 ms)
// upward, against the Earth's gravity of 0.256 pixels a step², which brings
// her back to the ground after 25 steps (half a second, about what g gives
// for a rise of 20 pixels, a fifth of her height), 20 pixels up at the top;
// the Moon's gravity is a sixth of that, so with the same take-off speed she
// rises six times as high, 120 pixels, and lands after six times as long,
// 150 steps. A leap frame is drawn at every step from take-off (step 0) to
// landing, both on the ground.
constexpr PixelsPerStep kTakeOffSpeed = 3.2;
constexpr PixelsPerStep2 kEarthGravity = 0.256;
constexpr PixelsPerStep2 kMoonGravity = kEarthGravity / 6;
constexpr int kEarthFlightSteps = 25;
constexpr int kMoonFlightSteps = 6 * kEarthFlightSteps;

// The height of leap frame `step` above the ground, in pixels: on the
// parabola, which is back on the ground at landing.
int JumpHeight(PixelsPerStep2 gravity, int step) {
  const int h = Launch{0, kTakeOffSpeed, -gravity}.PixelAt(step);
  return h > 0 ? h : 0;
}

// One girl's jump: crouch, push off, the leap from take-off to landing, each
// held 20 ms with its tone and erased with the patch; the standing pose after
// the landing is left to the caller.
void PlayJump(std::int16_t figureX, int patchX, PixelsPerStep2 gravity, int flightSteps,
              const ImageBuffer& patch) {
  DrawCrouchingFigure({figureX, kCrouchY}, 1.0, 0.0);
  Sound(150);
  Delay(20);
  PutImage(patchX, kPatchTop, patch, NormalPut);

  DrawStandingFigure({figureX, kStandY}, 1, 0.0);
  Sound(150);
  Delay(20);
  PutImage(patchX, kPatchTop, patch, NormalPut);

  for (int step = 0; step <= flightSteps; ++step) {
    const int h = JumpHeight(gravity, step);
    DrawLeapingFigure({figureX, static_cast<std::int16_t>(kLeapY + h)}, 1, 30.0);
    Sound(200);
    Delay(20);
    PutImage(patchX, kPatchTop - h, patch, NormalPut);
  }
}

// ---- What if: the right-hand jump on another world, and her mass ----

// Where the right-hand girl jumps: today the Moon, whose g the picture takes
// as a sixth of the Earth's, 1.63 m/s².
enum World { kEarth, kMoon, kMars, kJupiter };
constexpr std::array<double, 4> kWorldGravity = {9.8, 9.8 / 6, 3.7, 24.8};  // m/s²
constexpr std::array kWorldLabels = {
    // The values on the footer rows; each at most 24 characters.
    "Earth, g = 9.8 m/s²"_cp, "Moon, g = 1.63 m/s²"_cp, "Mars, g = 3.7 m/s²"_cp,
    "Jupiter, g = 24.8 m/s²"_cp};
constexpr std::array<std::u8string_view, 4> kWorldSpoken = {
    u8"the Earth, g 9.8 metres per second squared", u8"the Moon, g 1.63 metres per second squared",
    u8"Mars, g 3.7 metres per second squared", u8"Jupiter, g 24.8 metres per second squared"};
constexpr std::array kSettings = {
    PictureSetting{.name = "world",
                   .label = {},
                   .spoken = {},
                   .today = kMoon,
                   .low = kEarth,
                   .high = kJupiter,
                   .step = 1,
                   .decimals = 0,
                   .choiceLabels = kWorldLabels,
                   .choiceSpoken = kWorldSpoken},
    PictureSetting{.name = "mass",
                   .label = "m = {} kg"_cp,
                   .spoken = u8"her mass {} kilograms",
                   .today = 50,
                   .low = 20,
                   .high = 100,
                   .step = 5,
                   .decimals = 0},
};

constexpr std::array<int, 4> kWorldColour = {Green, Yellow, LightRed, Brown};

// The right-hand ground's name, in the sans-serif font at size 2, centred at
// x 475 (the Earth's and the Moon's are today's).
void DrawWorldGround(int world) {
  switch (world) {
    case kEarth:
      DrawCaptionBlock("jump/label of the Earth", {{475, 344, "The surface of the Earth"_cp}});
      break;
    case kMoon:
      DrawCaptionBlock("jump/label of the Moon", {{475, 344, "The surface of the Moon"_cp}});
      break;
    case kMars:
      DrawCaptionBlock("jump/label of Mars", {{475, 344, "The surface of Mars"_cp}});
      break;
    default:
      DrawCaptionBlock("jump/label of Jupiter", {{475, 344, "Jupiter's cloud tops"_cp}});
      break;
  }
}

// The sentence over the two jumps, in the sans-serif font at size 2 (the
// Moon's is today's).
void DrawWorldCaption(int world) {
  switch (world) {
    case kEarth:
      DrawCaptionBlock("jump/caption on the Earth",
                       {{330, 50, "The girl weighs the same on both: the same g."_cp}});
      break;
    case kMoon:
      DrawCaptionBlock("jump/caption",
                       {{330, 50, "The girl on the surface of the moon will weigh less than"_cp},
                        {250, 100, "what she weighs on the surface of the Earth"_cp}});
      break;
    case kMars:
      DrawCaptionBlock("jump/caption on Mars",
                       {{330, 50, "The girl on the surface of Mars will weigh less than"_cp},
                        {250, 100, "what she weighs on the surface of the Earth"_cp}});
      break;
    default:
      DrawCaptionBlock("jump/caption at Jupiter",
                       {{330, 50, "The girl at Jupiter's cloud tops will weigh more than"_cp},
                        {250, 100, "what she weighs on the surface of the Earth"_cp}});
      break;
  }
}

// Under each ground (8 x 8 font, at most 30 characters).
constexpr CpStr kWeightLine = "W = m·g = {} N"_cp;
constexpr CpStr kJumpLine = "up {} m for {} s"_cp;
constexpr std::u8string_view kWhatIfWords =
    u8"The same girl, {} kg, makes the same jump with the same take-off speed on the surface of "
    u8"the Earth, at the left, and on {}, at the right. On the Earth she weighs {} N and rises {} "
    u8"m for {} s; there she weighs {} N and rises {} m for {} s: the height and the time in the "
    u8"air go as 1/g, and her mass changes her weight, not the jump.";

// The picture's scale: the Earth's gravity is 0.256 pixels a step² at 20 ms a
// step, so a metre is 0.256 / (9.8 × 0.02²) = 65 pixels and her take-off speed
// of 3.2 pixels a step 2.4 m/s.
constexpr double kPixelsPerMetre = kEarthGravity / (9.8 * 0.02 * 0.02);
constexpr double kStepSeconds = 0.02;

PixelsPerStep2 GravityPixels(int world) {
  return kEarthGravity * kWorldGravity[static_cast<std::size_t>(world)] / 9.8;
}
int FlightSteps(int world) {
  return static_cast<int>(std::lround(2 * kTakeOffSpeed / GravityPixels(world)));
}
double RiseMetres(int world) {
  return kTakeOffSpeed * kTakeOffSpeed / (2 * GravityPixels(world)) / kPixelsPerMetre;
}
int WorldInForce() { return static_cast<int>(std::lround(SettingValue(0))); }

void DrawWeightLines(int x, int world) {
  const double g = kWorldGravity[static_cast<std::size_t>(world)];
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(White);
  // Translators: her weight under each ground, centred, in 8-pixel letters:
  // at most 30 characters; {} is the number of newtons.
  const ShownText weight = Message("Mass and Weight/what if", kWeightLine);
  OutFittedText(x, 372, FillIn(weight, {Decimal(SettingValue(1) * g, 0)}), DefaultFont, 1, 240,
                "Mass and Weight/what if");
  // Translators: her jump under her weight, centred, in 8-pixel letters: at
  // most 30 characters; {1} is the height in metres, {2} the time in the air
  // in seconds.
  const ShownText jump = Message("Mass and Weight/what if", kJumpLine);
  OutFittedText(
      x, 384,
      FillIn(jump, {Decimal(RiseMetres(world), 2), Decimal(FlightSteps(world) * kStepSeconds, 2)}),
      DefaultFont, 1, 240, "Mass and Weight/what if");
}

// The weight arrows stand beside each girl from her middle (row 262) down,
// both at one scale: today's, 25 N a pixel, when the larger weight's arrow
// ends above the ground at that scale, else half of it, 50 N a pixel, at
// which the heaviest (100 kg at Jupiter, 2480 N, 50 pixels) does too; the
// picture then says so under the weights.
constexpr int kWeightArrowTop = 262;
constexpr int kWeightArrowLowest = kGroundTop - 2;  // a row clear of the ground
constexpr double kNewtonsPerPixel = 25;
constexpr CpStr kHalfScaleNote = "Weight arrows at half scale:"_cp;
constexpr CpStr kScaleBarValue = "{} N"_cp;
constexpr double kScaleBarNewtons = 1000;

double WeightOn(int world) {
  return SettingValue(1) * kWorldGravity[static_cast<std::size_t>(world)];
}

// Newtons a pixel of both arrows.
double NewtonsPerPixel() {
  const double heavier = std::max(WeightOn(kEarth), WeightOn(WorldInForce()));
  const bool fits = std::lround(heavier / kNewtonsPerPixel) <= kWeightArrowLowest - kWeightArrowTop;
  return fits ? kNewtonsPerPixel : 2 * kNewtonsPerPixel;
}

void DrawWhatIfVectors() {
  const double newtonsPerPixel = NewtonsPerPixel();
  for (const auto& [x, world] :
       {std::pair{200, static_cast<int>(kEarth)}, std::pair{500, WorldInForce()}}) {
    const double weight = WeightOn(world);
    // Translators: her weight beside its arrow, in 8-pixel letters: at most
    // 12 characters; {} is the number of newtons.
    const ShownText value = Message("Mass and Weight/what if", "W {} N"_cp);
    const int length = static_cast<int>(std::lround(weight / newtonsPerPixel));
    DrawShownValueArrow(x + 20, kWeightArrowTop, x + 20, kWeightArrowTop + length, LightRed, x + 26,
                        250, FillIn(value, {Decimal(weight, 0)}));
  }
  if (newtonsPerPixel == kNewtonsPerPixel) return;
  // The key, centred under both weights' lines: the note, then a bar as long
  // as an arrow of 1000 N with its value.
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  // Translators: a note under both girls' weights, in 8-pixel letters, when
  // her weight arrows are drawn at half their usual scale so as to fit above
  // the ground; a bar as long as 1000 N and its value follow it on the row,
  // all centred: at most 40 characters.
  const ShownText lead = Message("Mass and Weight/what if", kHalfScaleNote);
  // Translators: after the bar that gives the weight arrows' scale, in
  // 8-pixel letters: at most 10 characters; {} is the number of newtons the
  // bar stands for.
  const ShownText value =
      FillIn(Message("Mass and Weight/what if", kScaleBarValue), {Decimal(kScaleBarNewtons, 0)});
  const int bar = static_cast<int>(std::lround(kScaleBarNewtons / newtonsPerPixel));
  constexpr int kRow = 404;
  int at = 325 - (TextWidth(lead) + 8 + bar + 6 + TextWidth(value)) / 2;
  SetColor(LightRed);
  OutTextXY(at, kRow, lead);
  at += TextWidth(lead) + 8;
  Line(at, kRow + 3, at + bar, kRow + 3);
  Line(at, kRow, at, kRow + 6);
  Line(at + bar, kRow, at + bar, kRow + 6);
  OutTextXY(at + bar + 6, kRow, value);
  SetTextJustify(CenterText, TopText);
}

void PlayWhatIf(const ImageBuffer& patch) {
  const int world = WorldInForce();
  SetColor(Yellow);
  SetFillStyle(LineFill, Green);
  Bar(50, 323, 300, 343);
  SetColor(Green);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("jump/label of the Earth", {{175, 344, "The surface of the Earth"_cp}});
  PlayJump(200, 150, kEarthGravity, kEarthFlightSteps, patch);
  DrawStandingFigure({200, kStandY}, 1, 0.0);
  Sound(150);
  Delay(20);
  const int colour = kWorldColour[static_cast<std::size_t>(world)];
  SetFillStyle(LineFill, colour);
  Bar(350, 323, 600, 343);
  SetColor(colour);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawWorldGround(world);
  PlayJump(500, 350, GravityPixels(world), FlightSteps(world), patch);
  DrawStandingFigure({500, kStandY}, 1, 0.0);
  Sound(150);
  Delay(60);
  NoSound();
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawWorldCaption(world);
  DrawWeightLines(175, kEarth);
  DrawWeightLines(475, world);
  const std::u8string there = SettingSpoken(kSettings[0], world);
  const double m = SettingValue(1);
  // Translators: what a screen reader says of the jumps played with the
  // settings; no limit of room. {1} is her mass in kilograms, {2} the world
  // (as its setting is spoken: "the Moon, g 1.63 metres per second squared"),
  // {3} her weight on the Earth in newtons, {4} her rise there in metres, {5}
  // her time in the air there in seconds, {6} to {8} the same on the other
  // world.
  const Utf8String words = MessageUtf8("Mass and Weight/what if", kWhatIfWords);
  DescribePicture(FillIn(
      words, {Decimal(m, 0), std::string(there.begin(), there.end()), Decimal(m * 9.8, 0),
              Decimal(RiseMetres(kEarth), 2), Decimal(FlightSteps(kEarth) * kStepSeconds, 2),
              Decimal(m * kWorldGravity[static_cast<std::size_t>(world)], 0),
              Decimal(RiseMetres(world), 2), Decimal(FlightSteps(world) * kStepSeconds, 2)}));
}

constexpr PictureExtras kExtras{kSettings, DrawWhatIfVectors, nullptr};

void ShowTextPage() { DrawLessonTextPage(kTitle, {32, 11, 6, 66, 20, 12, 7}, kTextLines); }

// What the picture shows as it starts.
constexpr std::u8string_view kStartWords =
    u8"The same girl will make the same jump twice: on the surface of the Earth, at the left, "
    u8"and on the surface of the Moon, at the right.";
constexpr std::u8string_view kWhatIfStartWords =
    u8"The same girl, {} kg, will make the same jump twice: on the surface of the Earth, at the "
    u8"left, and on {}, at the right.";

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage(kTitle);
  SetBkColor(Blue);
  SetColor(Yellow);
  SetFillStyle(LineFill, Green);

  ImageBuffer patch(ImageSize(kPatchLeft, kPatchTop, kPatchRight, kPatchBottom));
  GetImage(kPatchLeft, kPatchTop, kPatchRight, kPatchBottom, patch);
  BeginPictureExtras(kExtras);
  if (SettingsChanged()) {
    // Translators: what a screen reader says of the picture played with the
    // settings as it starts, before it moves (never how it will move); no
    // limit of room. {1} is her mass in kilograms, {2} the world as its
    // setting is spoken ("Mars, g 3.7 metres per second squared").
    const Utf8String start = MessageUtf8("Mass and Weight/picture start", kWhatIfStartWords);
    const std::u8string there = SettingSpoken(kSettings[0], WorldInForce());
    DescribePictureStart(
        FillIn(start, {Decimal(SettingValue(1), 0), std::string(there.begin(), there.end())}));
  } else {
    // Translators: what a screen reader says of the picture as it starts,
    // before it moves (never how it will move); no limit of room.
    DescribePictureStart(MessageUtf8("Mass and Weight/picture start", kStartWords));
  }
  if (SettingsChanged()) {
    PlayWhatIf(patch);
    patch.Release();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

  // The Earth: the girl rises 20 pixels and lands; she stands on the ground
  // through the landing tone.
  Bar(50, 323, 300, 343);
  SetColor(Green);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("jump/label of the Earth", {{175, 344, "The surface of the Earth"_cp}});
  PlayJump(200, 150, kEarthGravity, kEarthFlightSteps, patch);
  DrawStandingFigure({200, kStandY}, 1, 0.0);
  Sound(150);
  Delay(20);

  // The Moon: the same take-off speed lifts her six times as high. The label
  // takes the colour the figure left set.
  SetFillStyle(LineFill, Yellow);
  Bar(350, 323, 600, 343);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("jump/label of the Moon", {{475, 344, "The surface of the Moon"_cp}});
  PlayJump(500, 350, kMoonGravity, kMoonFlightSteps, patch);
  DrawStandingFigure({500, kStandY}, 1, 0.0);
  Sound(150);
  Delay(60);

  NoSound();
  patch.Release();

  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("jump/caption",
                   {{330, 50, "The girl on the surface of the moon will weigh less than"_cp},
                    {250, 100, "what she weighs on the surface of the Earth"_cp}});
  DescribePicture(MessageUtf8(
      "Mass and Weight/picture description",
      u8"The same girl makes the same jump twice: on the surface of the Earth, at the left, she "
      u8"rises only a little, and on the surface of the Moon, at the right, with the same "
      u8"take-off speed and a sixth of the gravity, she rises about six times as high and stays up "
      u8"six times "
      u8"as long. Each time she slows on the way up and speeds up on the way down, then lands "
      u8"and stands on the ground."));

  const NavKey key = AwaitPageTurn();
  CloseGraph();
  TurnPage(key, page);
}

}  // namespace

void MassAndWeightLesson(std::int16_t& page) {
  ShowTextPage();
  if (!EndTextPage(tpeFooterPageKey, {}, page)) return;
  ShowGraphicsPage(page);
}
