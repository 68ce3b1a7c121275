// Chapter 1, page 2: the first law in a car. The text page tells of a passenger
// in a car; the graphics page shows a car with an unsecured box on its roof,
// first driving off from under the box, then stopping dead and throwing it
// forward. Each time the box falls as a body does under gravity alone: its
// speed downward grows every step, its speed sideways stays what it was. The car and the box are
// saved screen images, each with a margin of background, so every copy at a new place also wipes
// the trail it left.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/outline.h"
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr CpStr kTitle = "An Example of First Law of Motion"_cp;

constexpr std::array kTextLines = {
    "  When you travel in a car, you can find Newton's first"_cp,
    "law at work, seen from the road. When the car accelerates,"_cp,
    "you fall back relative to the car, or feel your seat"_cp,
    "exert a force on you. This is because the car has"_cp,
    "accelerated while you tend to remain at rest. When the car"_cp,
    "stops suddenly, you feel that you are still moving"_cp,
    "forward, because you tend to remain in motion until a net"_cp,
    "force acts on you (the dashboard on your forehead!)."_cp,
    "  The next page shows it from the road. When a car"_cp,
    "accelerates, an unsecured box on its roof stays where it"_cp,
    "was (it falls back only relative to the car); when a"_cp,
    "moving car stops suddenly, the box moves on forwards."_cp,
    ""_cp,
    "  An environment  in which Newton's  first law holds true"_cp,
    "is called an inertial coordinate system."_cp,
};

// The drive-off's caption, as the road sees it: two lines centred on x 300,
// their blanks making them start flush.
constexpr std::array<Caption, 2> kStartCaption = {{
    {300, 140, "    A car accelerates; an unsecured box on its roof"_cp},
    {300, 180, "stays where it was as the car moves off under it.  "_cp},
}};

constexpr CpStr kPrompt = "push any key for the next page"_cp;

// The car's body with its cabin frame (the side windows stay open), and a
// wheel, in outline units; scaled when they are built.
constexpr int kCarBodyLast = 17;
constexpr int kCarWheelLast = 18;
constexpr std::array<OutlinePoint, kCarBodyLast + 1> kCarBodyPoints = {{
    {0, 0},
    {5, 0},
    {5, 1.75},
    {4.25, 1.75},
    {3.25, 0.1},
    {3, 0.1},
    {4, 2},
    {10, 2},
    {12, 0.1},
    {11.5, 0.1},
    {10, 1.75},
    {5.25, 1.75},
    {5.25, 0},
    {12, 0},
    {17, -1},
    {17, -3},
    {-0.25, -3},
    {0, 0},
}};

Outline CarBodyOutline;
Outline CarWheelOutline;

// The car's two outlines, multiplied by `scale`.
void BuildCarOutline(double scale) {
  for (int i = 0; i <= kCarBodyLast; ++i) {
    CarBodyOutline[i] = {kCarBodyPoints[i].x * scale, kCarBodyPoints[i].y * scale};
  }
  constexpr double kPi = 3.14159265;
  for (int i = 0; i <= kCarWheelLast; ++i) {
    // From the top of the wheel clockwise, 20 degrees a point.
    const double a = i * kPi / 9;
    CarWheelOutline[i] = {(1.5 * std::sin(a) + 3) * scale, (1.5 * std::cos(a) - 2.5) * scale};
  }
}

// Fills the car with its origin at (x, y), y up.
void DrawCar(std::int16_t x, std::int16_t y, double scale) {
  BuildCarOutline(scale);
  PixelOutline body;
  PoseOutline(kCarBodyLast, {x, y}, 0.0, CarBodyOutline, body);
  FillOutline(body, kCarBodyLast, Brown);

  PixelOutline rearWheel;
  PoseOutline(kCarWheelLast, {x, y}, 0.0, CarWheelOutline, rearWheel);
  FillOutline(rearWheel, kCarWheelLast, DarkGray);

  const std::int16_t wheelBase = RoundHalfAway(20 * scale);
  PixelOutline frontWheel;
  PoseOutline(kCarWheelLast, {static_cast<std::int16_t>(x + wheelBase), y}, 0.0, CarWheelOutline,
              frontWheel);
  FillOutline(frontWheel, kCarWheelLast, DarkGray);
}

// Takes a rectangle of the screen into `image`.
void SaveImage(int x1, int y1, int x2, int y2, ImageBuffer& image) {
  image = ImageBuffer(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, image);
}

// Draws the car with its origin at (x, y) and the box on its roof, and saves
// both, each with background around it: the car with 18 to 20 pixels on its
// left, the box with 20 pixels on its left and 12 above it.
void CaptureCarSprites(std::int16_t x, std::int16_t y, double scale, ImageBuffer& carImage,
                       ImageBuffer& boxImage) {
  DrawCar(x, y, scale);
  SaveImage(x - 20, 463 - y, x + 140, 520 - y, carImage);
  SetFillStyle(SolidFill, LightGreen);
  Bar(100, 32, 120, 42);
  SaveImage(x + 40, 440 - y, x + 80, 462 - y, boxImage);
}

// Both boxes fall under the same gravity: rows a step², in the steps and
// pixels of this picture.
constexpr PixelsPerStep2 kBoxGravity = 0.45;
// Each box lands on the road this many rows below the roof.
constexpr int kFirstLanding = 50;
constexpr int kSecondLanding = 54;

// The rows a box has dropped `steps` steps after it lost the roof: from rest
// downward, faster each step, until it lies on the road `landing` rows down.
int DroppedRows(double steps, int landing) {
  if (steps <= 0) return 0;
  const int rows = Launch{0, 0, kBoxGravity}.PixelAt(steps);
  return rows < landing ? rows : landing;
}

// The car idles, then drives off to the right; the box, on which nothing acts
// sideways, stays where it was and, once the roof has left it (step 5), falls
// straight down from rest, faster each step, to the level of the wheels'
// lowest points, where it lies while the car drives on.
void PlayCarStart(std::int16_t x, std::int16_t y, const ImageBuffer& carImage,
                  const ImageBuffer& boxImage) {
  constexpr int kFallFrom = 5;
  const int carTop = 463 - y;
  const int boxLeft = x + 40;
  const int boxRest = 440 - y;
  for (int i = -20; i <= 30; ++i) {
    Sound(i < 0 ? 100 : 500);
    Delay(20);
    NoSound();
    PutImage(x - 20 + (i <= 0 ? 0 : 10 * i), carTop, carImage, NormalPut);
    PutImage(boxLeft, boxRest + DroppedRows(i - kFallFrom, kFirstLanding), boxImage, NormalPut);
  }
}

// The box as its image leaves it at image position (left, top): its 21 x 11
// pixels, right of the image's 20 columns and under its 12 rows of background.
struct BoxRect {
  int x1, y1, x2, y2;
};
BoxRect BoxAt(int left, int top) { return {left + 20, top + 12, left + 40, top + 22}; }

// Car and box travel together, 10 pixels a step; the car stops dead (step 30)
// and the box, which nothing holds back, goes on at the same 10 pixels a step,
// leaves the roof (step 31) and falls in front of the car along a parabola,
// its speed forward kept and its speed downward growing, to the road, where
// it stops. After the stop the box alone moves: each step puts back what lay
// under it, saves what lies under its new place and draws it there, so it
// never wipes a pixel of the car it passes over.
void PlayCarStop(std::int16_t x, std::int16_t y, const ImageBuffer& carImage,
                 const ImageBuffer& boxImage) {
  constexpr int kLeaveRoof = 31;
  constexpr int kLandedLeft = 545;  // the box image's left edge on the road
  const int carTop = 463 - y;
  const int boxRest = 440 - y;
  BoxRect shown = BoxAt(x + 40 + 10 * 30, boxRest);
  ImageBuffer under(ImageSize(shown.x1, shown.y1, shown.x2, shown.y2));
  for (int i = 1; i <= 63; ++i) {
    if (i <= 30) {
      PutImage(x - 20 + 10 * i, carTop, carImage, NormalPut);
      PutImage(x + 40 + 10 * i, boxRest, boxImage, NormalPut);
      Sound(500);
    } else {
      // The box of the step before: on the roof at step 30, over plain
      // background, else over what was saved.
      if (i == 31) {
        SetFillStyle(SolidFill, Black);
        Bar(shown.x1, shown.y1, shown.x2, shown.y2);
      } else {
        PutImage(shown.x1, shown.y1, under, NormalPut);
      }
      const int travelled = x + 40 + 10 * i;
      const int left = travelled < kLandedLeft ? travelled : kLandedLeft;
      shown = BoxAt(left, boxRest + DroppedRows(i - kLeaveRoof, kSecondLanding));
      GetImage(shown.x1, shown.y1, shown.x2, shown.y2, under);
      SetFillStyle(SolidFill, LightGreen);
      Bar(shown.x1, shown.y1, shown.x2, shown.y2);
      Sound(50);
    }
    Delay(20);
    NoSound();
  }
  under.Release();
}

// ---- What if: the car's start and stop as gradual as the student sets, and
// friction between the box and the roof ----

// Today the car starts and stops at once and nothing acts on the box sideways:
// the settings' top values (a start or a stop "sudden") and µs 0.
constexpr double kSudden = 11;  // the value that stands for "sudden"
constexpr std::array kSettings = {
    // The values on the footer rows; each at most 24 characters.
    PictureSetting{.name = "start",
                   .label = "start {} m/s²"_cp,
                   .spoken = u8"start, acceleration {} metres per second squared",
                   .today = kSudden,
                   .low = 1,
                   .high = kSudden,
                   .step = 1,
                   .decimals = 0,
                   .highLabel = "start sudden"_cp,
                   .highSpoken = u8"start, sudden",
                   .lowSpoken = u8"start, acceleration 1 metre per second squared"},
    PictureSetting{.name = "braking",
                   .label = "braking {} m/s²"_cp,
                   .spoken = u8"braking, {} metres per second squared",
                   .today = kSudden,
                   .low = 4,
                   .high = kSudden,
                   .step = 1,
                   .decimals = 0,
                   .highLabel = "braking sudden"_cp,
                   .highSpoken = u8"braking, sudden"},
    PictureSetting{.name = "mus",
                   .label = "µs {}"_cp,
                   .spoken = u8"static friction coefficient between box and roof {}",
                   .today = 0,
                   .low = 0,
                   .high = 1,
                   .step = 0.05,
                   .decimals = 2},
};

// The picture's scale, from the boxes' fall: g is 0.45 pixels a step² and a
// step 20 ms, so a metre is 0.45 / (9.8 × 0.02²) = 115 pixels (a toy car,
// 1.2 m long, at 4.4 m/s, 10 pixels a step).
constexpr double kG = 9.8;
constexpr double kStepSeconds = 0.02;
constexpr double kPixelsPerMetre = kBoxGravity / (kG * kStepSeconds * kStepSeconds);
constexpr double kTopSpeed = 10;  // pixels a step
// The box rides on the roof while its middle is between these, counted from
// the car's origin: today it falls once the car has gone 50 pixels from under
// it, or once it has gone 10 pixels on past the stopped car.
constexpr double kBoxStart = 60;  // the box's left edge, from the car's origin
constexpr double kBoxWidth = 21;
constexpr double kRoofBack = 25;
constexpr double kRoofFront = 75;
constexpr double kStartX = 40;     // the car's origin at the start of each scene
constexpr double kStopX = 340;     // where the braking car comes to rest, as today
constexpr int kIdleSteps = 20;     // the car stands before it starts
constexpr double kStartRun = 300;  // the first scene ends once the car has gone this far
constexpr int kMostSteps = 400;    // and a scene after 8 s whatever moves
constexpr int kSubsteps = 20;      // each step integrated in these
constexpr double kBoxMassKg = 1;

double StepRate(double metresPerSecond2) {
  return metresPerSecond2 * kPixelsPerMetre * kStepSeconds * kStepSeconds;
}
double MetresPerSecond(double pixelsPerStep) {
  return pixelsPerStep / kPixelsPerMetre / kStepSeconds;
}

// One frame: the car's origin and speed, the box's left edge and speed
// sideways, how far it has dropped (pixels, pixels a step), the car's
// acceleration and the roof's force on the box (m/s² and N, forward).
struct CarFrame {
  double car, carSpeed;
  double box, boxSpeed;
  int dropped;
  double carAcceleration, friction;
};

enum class BoxFate { Rides, SlipsAndRides, FallsOff };

struct Scene {
  std::vector<CarFrame> frames;
  BoxFate fate = BoxFate::Rides;
};

// What a scene starts from and how the car changes its speed.
struct SceneStart {
  int firstStep;      // the frames' steps run from here (the first frame shows it)
  double car, speed;  // the car's origin and speed at step 0 (for the stop scene, step 1)
  double changeAt;    // the step at which the car starts to change its speed
  double target;      // to this speed, pixels a step
  double rate;        // pixels a step², 0 for "sudden"
  int landing;        // rows from the roof to the road
  double run;         // the scene goes on until the car has gone this far
};

// A scene by the laws of motion. The car changes its speed at its rate (or at
// once) to its target. The box, on the roof, is carried by static friction
// while that needs no more than µs·m·g; else it slides, kinetic friction
// (taken as large as µs·m·g) pulling it towards the car's speed; off the roof
// it flies on at its speed sideways and falls under g to the road, where it
// stops.
Scene PlayScene(const SceneStart& start, double mus) {
  const double frictionMost = StepRate(mus * kG);
  Scene scene;
  double car = start.car;
  double carSpeed = start.speed;
  double box = car + kBoxStart;
  double boxSpeed = carSpeed;
  bool onRoof = true;
  bool sliding = false;
  double fallSteps = 0;
  bool landed = false;
  const double step = 1.0 / kSubsteps;
  const int from = std::max(start.firstStep, 0);
  for (int i = start.firstStep; i <= kMostSteps; ++i) {
    double carA = 0;
    double boxA = 0;
    for (int k = 0; i > from && k < kSubsteps; ++k) {
      const double t = (i - 1) + k * step;
      double nextCarSpeed = carSpeed;
      carA = 0;
      if (t >= start.changeAt && carSpeed != start.target) {
        if (start.rate == 0) {
          carSpeed = nextCarSpeed = start.target;
        } else {
          carA = start.target > carSpeed ? start.rate : -start.rate;
          nextCarSpeed = carA > 0 ? std::min(carSpeed + carA * step, start.target)
                                  : std::max(carSpeed + carA * step, start.target);
        }
      }
      car += (carSpeed + nextCarSpeed) / 2 * step;
      boxA = 0;
      if (onRoof) {
        double nextBoxSpeed = nextCarSpeed;
        if (!sliding && start.rate != 0 && std::abs(carA) <= frictionMost) {
          boxA = carA;  // static friction carries it with the car
        } else if (std::abs(boxSpeed - nextCarSpeed) > 1e-9) {
          sliding = true;
          if (scene.fate == BoxFate::Rides) scene.fate = BoxFate::SlipsAndRides;
          const bool forward = nextCarSpeed > boxSpeed;
          boxA = frictionMost == 0 ? 0.0 : forward ? frictionMost : -frictionMost;
          nextBoxSpeed = boxSpeed + boxA * step;
          // Kinetic friction brings it to the car's speed, no further; from
          // then on static friction holds it, if it can. On a frictionless
          // roof nothing brings it there.
          if (frictionMost > 0 &&
              (forward ? nextBoxSpeed >= nextCarSpeed : nextBoxSpeed <= nextCarSpeed)) {
            nextBoxSpeed = nextCarSpeed;
            sliding = false;
          }
        } else {
          sliding = false;
        }
        box += (boxSpeed + nextBoxSpeed) / 2 * step;
        boxSpeed = nextBoxSpeed;
        const double middle = box - car + kBoxWidth / 2;
        if (middle < kRoofBack || middle > kRoofFront) {
          onRoof = false;
          scene.fate = BoxFate::FallsOff;
        }
      } else if (!landed) {
        box += boxSpeed * step;
        fallSteps += step;
        if (DroppedRows(fallSteps, start.landing) >= start.landing) {
          landed = true;
          boxSpeed = 0;
        }
      }
      carSpeed = nextCarSpeed;
    }
    const double perStep2 = StepRate(1.0);
    scene.frames.push_back({car, carSpeed, box, boxSpeed,
                            onRoof ? 0 : DroppedRows(fallSteps, start.landing), carA / perStep2,
                            onRoof ? kBoxMassKg * boxA / perStep2 : 0});
    const bool carDone = carSpeed == start.target && car - start.car >= start.run;
    const bool boxDone = onRoof ? !sliding && boxSpeed == carSpeed : landed;
    if (i > from && carDone && boxDone) break;
  }
  return scene;
}

double StartRate() { return SettingValue(0) == kSudden ? 0 : StepRate(SettingValue(0)); }
double BrakingRate() { return SettingValue(1) == kSudden ? 0 : StepRate(SettingValue(1)); }

// The car stands, then starts and goes its run.
Scene StartScene() {
  return PlayScene({-kIdleSteps, kStartX, 0, 0, kTopSpeed, StartRate(), kFirstLanding, kStartRun},
                   SettingValue(2));
}

// Car and box travel together from the left; the car brakes so as to come to
// rest where it stops today.
Scene StopScene() {
  const double rate = BrakingRate();
  const double stopping = rate == 0 ? 0 : kTopSpeed * kTopSpeed / (2 * rate);
  const double changeAt = (kStopX - stopping - kStartX) / kTopSpeed;
  return PlayScene({0, kStartX, kTopSpeed, changeAt, 0, rate, kSecondLanding, 0}, SettingValue(2));
}

// The scenes' bands of the page, blanked for every frame, and their rows.
struct SceneBand {
  int top, bottom;
  int carY;      // the car's origin, y up
  int boxTop;    // the box's top row on the roof
  int arrowRow;  // the box's arrows stand above it, from this row up
};
constexpr SceneBand kStartBand{0, 106, 420, 32, 24};
constexpr SceneBand kStopBand{222, 326, 200, 252, 244};

// Each scene's speeds against its own time, beside its texts: the start's
// between the bands, the braking's under the lower one.
constexpr CpStr kTimeAxis = "t in s"_cp;
constexpr CpStr kSpeedAxis = "v in m/s"_cp;
constexpr PlotArea kStartPlotFrame{460, 125, 620, 205, 1, 5, kTimeAxis, kSpeedAxis};
constexpr PlotArea kStopPlotFrame{460, 352, 620, 410, 1, 5, kTimeAxis, kSpeedAxis};
constexpr CpStr kCarLegend = "car"_cp;
constexpr CpStr kBoxLegend = "box"_cp;
// The arrows' values (m = 1 kg for the box), in the 8 x 8 font.
constexpr CpStr kSpeedValue = "v {} m/s"_cp;
constexpr CpStr kFrictionValue = "f {} N"_cp;
constexpr CpStr kCarAccelerationValue = "a {} m/s²"_cp;
constexpr double kPixelsPerSpeed = 12;  // a metre a second
constexpr double kPixelsPerNewton = 6;
constexpr double kPixelsPerAcceleration = 5;  // a metre a second²

int Round(double v) { return static_cast<int>(std::lround(v)); }

// An arrow along a row from x, its value written after its right end; a
// value that would run past the picture's right edge (the box landed or
// flying by the edge) ends at the edge instead, a row of letters higher, over
// the arrow.
void DrawValueArrowAlong(int x, int row, double value, double scale, int colour,
                         const ShownText& message, int decimals) {
  const int x2 = x + Round(value * scale);
  const ShownText text = FillIn(message, {Decimal(value, decimals)});
  SetTextStyle(DefaultFont, HorizDir, 1);
  ViewPortType view;
  GetViewSettings(view);
  const int pictureWidth = view.x2 - view.x1 + 1;
  int textX = std::max(x, x2) + 4;
  int textY = row - 4;
  if (textX + TextWidth(text) > pictureWidth - 2) {
    textX = pictureWidth - 2 - TextWidth(text);
    textY = row - 12;
  }
  DrawShownValueArrow(x, row, x2, row, colour, textX, textY, text);
}

void DrawSceneVectors(const SceneBand& band, const CarFrame& f) {
  const int boxMiddle = Round(f.box) + 10;
  if (f.dropped == 0) {
    // Translators: the roof's friction on the box, beside its arrow over the
    // box, in 8-pixel letters: at most 10 characters; {} is the number of
    // newtons.
    const ShownText friction = Message("car and box/what if", kFrictionValue);
    DrawValueArrowAlong(boxMiddle, band.arrowRow - 12, f.friction, kPixelsPerNewton, LightCyan,
                        friction, 1);
  }
  // Translators: the box's speed, beside its arrow, in 8-pixel letters: at
  // most 10 characters; {} is the number.
  const ShownText speed = Message("car and box/what if", kSpeedValue);
  DrawValueArrowAlong(boxMiddle, band.arrowRow + f.dropped, MetresPerSecond(f.boxSpeed),
                      kPixelsPerSpeed, Yellow, speed, 2);
  // Translators: the car's acceleration, beside its arrow on the car, in
  // 8-pixel letters: at most 10 characters; {} is the number.
  const ShownText acceleration = Message("car and box/what if", kCarAccelerationValue);
  DrawValueArrowAlong(Round(f.car) + 70, 463 - band.carY + 30, f.carAcceleration,
                      kPixelsPerAcceleration, LightMagenta, acceleration, 1);
}

void DrawSceneFrame(const SceneBand& band, const CarFrame& f, bool vectors) {
  SetFillStyle(SolidFill, Black);
  Bar(0, band.top, 637, band.bottom);
  // The band's texts, the last frame's values, are gone with it.
  ViewPortType view;
  GetViewSettings(view);
  device::ForgetDrawnTextsIn(view.x1, view.y1 + band.top, view.x1 + 637, view.y1 + band.bottom);
  DrawCar(static_cast<std::int16_t>(Round(f.car)), static_cast<std::int16_t>(band.carY), 4.0);
  SetFillStyle(SolidFill, LightGreen);
  const int left = Round(f.box);
  const int top = band.boxTop + f.dropped;
  Bar(left, top, left + 20, top + 10);
  if (vectors) DrawSceneVectors(band, f);
}

PlotArea SpeedPlot(const PlotArea& frame, std::size_t frames) {
  PlotArea plot = frame;
  plot.xMax = std::max(1.0, std::ceil(static_cast<double>(frames) * kStepSeconds));
  return plot;
}

// The graph's axes and, over its top right, which line is whose.
void DrawPlotFrame(const PlotArea& plot) {
  // Translators: a graph's axes, in 8-pixel letters: the time under the
  // horizontal axis' end, the speed over the vertical one (at most 10
  // characters each).
  DrawShownPlotAxes(plot, Message("car and box/what if", kTimeAxis),
                    Message("car and box/what if", kSpeedAxis));
  // Translators: the names of the graph's two lines, the car's (red) and the
  // box's (green), side by side over its top right: at most 5 characters
  // each.
  const ShownText car = Message("car and box/what if", kCarLegend);
  // Translators: the name of the box's line (green) on a graph, after the
  // car's: at most 5 characters.
  const ShownText box = Message("car and box/what if", kBoxLegend);
  // The box's name ends 4 pixels short of the frame's right edge, the car's
  // a blank before it.
  const int boxX = plot.right - 4 - box.Cells() * 8;
  SetTextJustify(LeftText, TopText);
  SetColor(LightRed);
  OutTextXY(boxX - 8 - car.Cells() * 8, plot.top - 10, car);
  SetColor(LightGreen);
  OutTextXY(boxX, plot.top - 10, box);
  SetTextJustify(CenterText, TopText);
}

// The speeds sideways from frame n - 1 to frame n of a scene.
void PlotSpeeds(const PlotArea& plot, const std::vector<CarFrame>& film, std::size_t n) {
  const double t0 = static_cast<double>(n - 1) * kStepSeconds;
  const double t1 = static_cast<double>(n) * kStepSeconds;
  PlotSegment(plot, t0, MetresPerSecond(film[n - 1].carSpeed), t1,
              MetresPerSecond(film[n].carSpeed), LightRed);
  PlotSegment(plot, t0, MetresPerSecond(film[n - 1].boxSpeed), t1,
              MetresPerSecond(film[n].boxSpeed), LightGreen);
}

// The texts under each scene: whole messages, centred at x 230 in the
// sans-serif font at size 1 (at most 52 characters).
constexpr CpStr kStartWithin = "a = {} m/s² ≤ µs·g = {} m/s²:"_cp;
constexpr CpStr kStartBeyond = "a = {} m/s² > µs·g = {} m/s²:"_cp;
constexpr CpStr kStartSudden = "a sudden start, more than µs·g = {} m/s²:"_cp;
constexpr CpStr kStartRides = "static friction carries the box along."_cp;
constexpr CpStr kStartSlips = "the box slips back, then rides on."_cp;
constexpr CpStr kStartFalls = "the box slides back off the roof and falls."_cp;
constexpr CpStr kStopWithin = "braking {} m/s² ≤ µs·g = {} m/s²:"_cp;
constexpr CpStr kStopBeyond = "braking {} m/s² > µs·g = {} m/s²:"_cp;
constexpr CpStr kStopSudden = "a sudden stop, more than µs·g = {} m/s²:"_cp;
constexpr CpStr kStopRides = "static friction stops the box with the car."_cp;
constexpr CpStr kStopSlips = "the box slips forward, then stops on the roof."_cp;
constexpr CpStr kStopFalls = "the box slides forward off the roof and falls."_cp;
// What a screen reader says of the picture played with the settings.
constexpr std::u8string_view kWhatIfWords =
    u8"Above, the car starts ({}); the friction on the box can give it at most µs·g = {} m/s²: "
    u8"{} Below, car and box travel together until the car brakes ({}): {} (Kinetic friction is "
    u8"taken as large as static.)";

// What a scene's car asks of static friction: an acceleration (or braking)
// it can give, one it cannot, or a change of speed at once.
enum class Demand { Within, Beyond, Sudden };

Demand DemandOf(double setting) {
  return setting == kSudden                ? Demand::Sudden
         : setting <= SettingValue(2) * kG ? Demand::Within
                                           : Demand::Beyond;
}

// The outcome under the start, one message on two rows: what the car asks of
// static friction, and what the box does (static friction carries it only
// while it can).
ShownText StartOutcome(Demand demand, BoxFate fate) {
  // Translators: the outcome under the car's start, one message the program
  // lays out on two rows (three at most) centred under the scene in the
  // sans-serif font, at most 400 pixels a row, clear of the graph (smaller
  // letters where it needs more). {1} is the car's acceleration in m/s², {2}
  // the most static friction can give, µs·g, in m/s².
  if (demand == Demand::Within || fate == BoxFate::Rides)
    return MessageRows("car and box/what if", {kStartWithin, kStartRides});
  if (demand == Demand::Beyond) {
    // Translators: the outcome under the car's start, on two rows under the
    // scene as the one before: {1} the acceleration, {2} µs·g, in m/s².
    if (fate == BoxFate::SlipsAndRides)
      return MessageRows("car and box/what if", {kStartBeyond, kStartSlips});
    // Translators: the outcome under the car's start, on two rows under the
    // scene as the one before: {1} the acceleration, {2} µs·g, in m/s².
    return MessageRows("car and box/what if", {kStartBeyond, kStartFalls});
  }
  // Translators: the outcome under the car's start, on two rows under the
  // scene as the one before: {} is µs·g in m/s².
  if (fate == BoxFate::SlipsAndRides)
    return MessageRows("car and box/what if", {kStartSudden, kStartSlips});
  // Translators: the outcome under the car's start, on two rows under the
  // scene as the one before: {} is µs·g in m/s².
  return MessageRows("car and box/what if", {kStartSudden, kStartFalls});
}

// The same under the braking.
ShownText StopOutcome(Demand demand, BoxFate fate) {
  // Translators: the outcome under the car's braking, one message the
  // program lays out on two rows (three at most) centred under the scene in
  // the sans-serif font, at most 400 pixels a row, clear of the graph
  // (smaller letters where it needs more). {1} is the car's braking in m/s²,
  // {2} the most static friction can give, µs·g, in m/s².
  if (demand == Demand::Within || fate == BoxFate::Rides)
    return MessageRows("car and box/what if", {kStopWithin, kStopRides});
  if (demand == Demand::Beyond) {
    // Translators: the outcome under the car's braking, on two rows under
    // the scene as the one before: {1} the braking, {2} µs·g, in m/s².
    if (fate == BoxFate::SlipsAndRides)
      return MessageRows("car and box/what if", {kStopBeyond, kStopSlips});
    // Translators: the outcome under the car's braking, on two rows under
    // the scene as the one before: {1} the braking, {2} µs·g, in m/s².
    return MessageRows("car and box/what if", {kStopBeyond, kStopFalls});
  }
  // Translators: the outcome under the car's braking, on two rows under the
  // scene as the one before: {} is µs·g in m/s².
  if (fate == BoxFate::SlipsAndRides)
    return MessageRows("car and box/what if", {kStopSudden, kStopSlips});
  // Translators: the outcome under the car's braking, on two rows under the
  // scene as the one before: {} is µs·g in m/s².
  return MessageRows("car and box/what if", {kStopSudden, kStopFalls});
}

void DrawSceneOutcome(int y, double setting, const ShownText& outcome) {
  const std::string most = Decimal(SettingValue(2) * kG, 1);
  SetColor(Yellow);
  const ShownText filled =
      setting == kSudden ? FillIn(outcome, {most}) : FillIn(outcome, {Decimal(setting, 0), most});
  OutFittedRows(230, y, 25, 3, filled, SansSerifFont, 1, 400, "car and box/what if");
}

// What the box did, as the description says it after a colon (the words of
// the outcome's second row).
constexpr std::u8string_view kStartRidesWords = u8"static friction carries the box along.";
constexpr std::u8string_view kStartSlipsWords = u8"the box slips back, then rides on.";
constexpr std::u8string_view kStartFallsWords = u8"the box slides back off the roof and falls.";
constexpr std::u8string_view kStopRidesWords = u8"static friction stops the box with the car.";
constexpr std::u8string_view kStopSlipsWords = u8"the box slips forward, then stops on the roof.";
constexpr std::u8string_view kStopFallsWords = u8"the box slides forward off the roof and falls.";

std::string FateWords(bool start, BoxFate fate) {
  // Translators: what the box did when the car started (or braked), a clause
  // of the screen reader's description of the car and box played with the
  // settings, after a colon; no limit of room.
  if (start && fate == BoxFate::Rides)
    return MessageUtf8("car and box/what if", kStartRidesWords).bytes();
  // Translators: what the box did when the car started, a clause of the
  // screen reader's description, after a colon; no limit of room.
  if (start && fate == BoxFate::SlipsAndRides)
    return MessageUtf8("car and box/what if", kStartSlipsWords).bytes();
  // Translators: what the box did when the car started, a clause of the
  // screen reader's description, after a colon; no limit of room.
  if (start) return MessageUtf8("car and box/what if", kStartFallsWords).bytes();
  // Translators: what the box did when the car braked, a clause of the
  // screen reader's description, after a colon; no limit of room.
  if (fate == BoxFate::Rides) return MessageUtf8("car and box/what if", kStopRidesWords).bytes();
  // Translators: what the box did when the car braked, a clause of the
  // screen reader's description, after a colon; no limit of room.
  if (fate == BoxFate::SlipsAndRides)
    return MessageUtf8("car and box/what if", kStopSlipsWords).bytes();
  // Translators: what the box did when the car braked, a clause of the
  // screen reader's description, after a colon; no limit of room.
  return MessageUtf8("car and box/what if", kStopFallsWords).bytes();
}

// The picture played with the settings: each scene's band drawn whole every
// step; the tone follows the car's speed (100 Hz standing, 500 Hz at full
// speed), 50 Hz while only the box still moves.
void PlayWhatIf() {
  const Scene start = StartScene();
  const Scene stop = StopScene();
  const PlotArea startPlot = SpeedPlot(kStartPlotFrame, start.frames.size());
  const PlotArea stopPlot = SpeedPlot(kStopPlotFrame, stop.frames.size());
  if (GraphShown()) {
    for (const PlotArea& plot : {startPlot, stopPlot}) {
      DrawPlotFrame(plot);
    }
  }
  for (const Scene* scene : {&start, &stop}) {
    const SceneBand& band = scene == &start ? kStartBand : kStopBand;
    const PlotArea& plot = scene == &start ? startPlot : stopPlot;
    std::size_t n = 0;
    for (const CarFrame& f : scene->frames) {
      DrawSceneFrame(band, f, VectorsShown());
      if (GraphShown() && n > 0) PlotSpeeds(plot, scene->frames, n);
      ++n;
      const bool carMoving = f.carSpeed > 0;
      Sound(carMoving ? static_cast<unsigned>(100 + 40 * f.carSpeed) : f.boxSpeed > 0 ? 50 : 100);
      Delay(20);
      NoSound();
    }
    // The scene's last frame stays, without its arrows.
    DrawSceneFrame(band, scene->frames.back(), false);
  }
  DrawSceneOutcome(128, SettingValue(0), StartOutcome(DemandOf(SettingValue(0)), start.fate));
  DrawSceneOutcome(345, SettingValue(1), StopOutcome(DemandOf(SettingValue(1)), stop.fate));
  const std::u8string startText = SettingSpoken(kSettings[0], SettingValue(0));
  const std::u8string stopText = SettingSpoken(kSettings[1], SettingValue(1));
  // Translators: what a screen reader says of the car and box played with the
  // settings; no limit of room. {1} is the start as its setting is spoken
  // ("start, sudden"), {2} µs·g in m/s², {3} what the box did then (a clause
  // of its own), {4} the braking as its setting is spoken, {5} what the box
  // did then.
  const Utf8String words = MessageUtf8("car and box/what if", kWhatIfWords);
  DescribePicture(
      FillIn(words, {std::string(startText.begin(), startText.end()),
                     Decimal(SettingValue(2) * kG, 1), FateWords(true, start.fate),
                     std::string(stopText.begin(), stopText.end()), FateWords(false, stop.fate)}));
}

// V and G on the finished picture: the last frames' arrows and values, and
// each scene's speeds against its own time.
void DrawFinishedVectors() {
  DrawSceneVectors(kStartBand, StartScene().frames.back());
  DrawSceneVectors(kStopBand, StopScene().frames.back());
}

void DrawFinishedGraph() {
  const Scene start = StartScene();
  const Scene stop = StopScene();
  const PlotArea startPlot = SpeedPlot(kStartPlotFrame, start.frames.size());
  const PlotArea stopPlot = SpeedPlot(kStopPlotFrame, stop.frames.size());
  for (const auto& [plot, scene] : {std::pair{startPlot, &start}, std::pair{stopPlot, &stop}}) {
    DrawPlotFrame(plot);
    for (std::size_t n = 1; n < scene->frames.size(); ++n) PlotSpeeds(plot, scene->frames, n);
  }
}

constexpr PictureExtras kExtras{kSettings, DrawFinishedVectors, DrawFinishedGraph};

void ShowTextPage() { DrawLessonTextPage(kTitle, {23, 9, 5, 71, 21, 11, 6}, kTextLines); }

// What the picture shows as it starts.
constexpr std::u8string_view kStartWords =
    u8"A car with a box resting loose on its roof, on a straight road.";

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage(kTitle);
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  // Translators: what a screen reader says of the picture as it starts,
  // before it moves (never how it will move); no limit of room.
  DescribePictureStart(MessageUtf8("An Example of First Law of Motion/picture start", kStartWords));
  if (SettingsChanged() || VectorsShown() || GraphShown()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

  ImageBuffer carImage;
  ImageBuffer boxImage;
  CaptureCarSprites(40, 420, 4.0, carImage, boxImage);
  PlayCarStart(40, 420, carImage, boxImage);
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawCaptionBlock("car and box/caption of the start", kStartCaption);

  PlayCarStop(40, 200, carImage, boxImage);
  DrawCaptionBlock("car and box/caption of the stop",
                   {{295, 350, "    When a moving car stops suddenly, the box"_cp},
                    {280, 390, "will move forwards.                      "_cp}});
  DescribePicture(MessageUtf8(
      "An Example of First Law of Motion/picture description",
      u8"Seen from the road, a car drives off to the right from under the box on its roof; the box "
      u8"stays where it "
      u8"was and, once the roof has left it, falls straight down, faster and faster, to the road "
      u8"behind the car. Below, car and box travel together until the car stops dead; the box "
      u8"keeps the speed it had, leaves the roof moving forward and falls in front of the car "
      u8"along a parabola, as fast forward as before and faster and faster downward, to the "
      u8"road."));

  const NavKey key = AwaitPageTurn();
  carImage.Release();
  boxImage.Release();
  CloseGraph();
  TurnPage(key, page);
}

}  // namespace

void FirstLawExampleLesson(std::int16_t& page) {
  ShowTextPage();
  if (!EndTextPage(tpeAnyKeyPrompt, kPrompt, page)) return;
  ShowGraphicsPage(page);
}
