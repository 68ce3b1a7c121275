// Chapter 1, page 2: the first law in a car. The text page tells of a passenger
// in a car; the graphics page shows a car with an unsecured box on its roof,
// first driving off from under the box, then stopping dead and throwing it
// forward. Each time the box falls as a body does under gravity alone: its
// speed downward grows every step, its speed sideways stays what it was. The car and the box are
// saved screen images, each with a margin of background, so every copy at a new place also wipes
// the trail it left.
#include <array>
#include <cmath>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/outline.h"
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

void ShowTextPage() { DrawLessonTextPage(kTitle, {23, 9, 5, 71, 21, 11, 6}, kTextLines); }

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage(kTitle);
  SetBkColor(Blue);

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
