// The title screen: the apple tree, the portrait, the falling apples and the
// title texts.
#include "title/title_screen.h"

#include <array>
#include <cmath>
#include <span>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/falling.h"
#include "drawkit/outline.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/message.h"
#include "title/title_picture.h"

// The title screen's own driver directory: empty (the current directory) until
// a directory is typed at its prompt. Only the title screen reads it.
CpString TitlePath;

namespace {

using TitleShape = std::array<OutlinePoint, 32>;

// The shape being drawn: loaded from one of the outlines below before each use.
TitleShape TitleOutline;

constexpr OutlinePoint kTreeCrown[] = {
    {0.5, -2.6}, {0, -3},     {-0.5, -3},   {-1.3, -2.6}, {-2.4, -3.2}, {-3, -2.7},  {-3.6, -2.8},
    {-4, -2.3},  {-3.8, -2},  {-3.8, -1.5}, {-4.6, -1},   {-4.7, 0},    {-3.2, 2.7}, {-2.4, 3.1},
    {-1.6, 3},   {-1.2, 3.7}, {-0.6, 4.3},  {0.5, 4},     {1.7, 3.5},   {1.9, 3},    {2.4, 2.5},
    {2.9, 2.5},  {3.3, 1.2},  {4, 1.3},     {4.7, 0.4},   {4.7, -0.4},  {4, -1.4},   {3.9, -2.3},
    {3.5, -3},   {2.8, -3.5}, {1, -2.6},    {0.5, -2.6},
};
constexpr OutlinePoint kTreeTrunk[] = {
    {1, -2.2},     {0.5, -2.5},  {2, -2.5},  {1.5, -1.3}, {1.8, -0.6}, {1.4, -0.2},
    {2, 0.9},      {1.2, -0.1},  {0.8, 0.3}, {1.5, -0.7}, {1.2, -1.3}, {0.55, -0.6},
    {0.55, -0.75}, {-0.1, -0.4}, {1, -1.5},  {1, -2.2},
};
constexpr OutlinePoint kPortraitHairLeft[] = {
    {0.7, 2.6},   {1.1, 2.6},   {1.2, 1.4},   {0.5, 0.8},   {-0.1, 0.3},  {0, 0},
    {-0.1, -0.2}, {-0.3, -0.6}, {-0.2, -1.2}, {0.1, -1.5},  {-0.1, -2},   {-0.4, -2.4},
    {-0.4, -2.6}, {-0.2, -2.8}, {-0.3, -3},   {-3, -4},     {-3.8, -2.6}, {-3.5, -2.1},
    {-3.6, -1.7}, {-3.5, -1.3}, {-3.1, -0.9}, {-2.8, -0.5}, {-2.7, 0},    {-3, 0.5},
    {-2.1, 1.5},  {-1.1, 2.5},  {0.3, 3},     {0.7, 2.6},
};
constexpr OutlinePoint kPortraitHairRight[] = {
    {1.1, 2.6}, {1.7, 2.7},  {2, 2.8},    {2.3, 2.6},  {2.7, 2.4},  {2.9, 2},
    {3, 1.6},   {2.8, 1},    {3.2, 0.7},  {3.4, 0.4},  {3.3, 0},    {3.2, -0.5},
    {3.6, -1},  {3.4, -1.4}, {4, -1.8},   {3.7, -2.5}, {3.3, -2.6}, {4, -3},
    {2.4, -3},  {2.3, -2.7}, {2.2, -2.2}, {2.4, -1.9}, {2.5, -1.5}, {2.6, -0.3},
    {2.6, 0},   {2.3, 0.6},  {1.7, 0.9},  {1.5, 1.2},  {1.2, 1.4},  {1.1, 2.6},
};
constexpr OutlinePoint kPortraitFace[] = {
    {1.7, 0.9},   {1.5, 1.2},   {1.2, 1.4},  {0.5, 0.8},  {-0.1, 0.3}, {0, 0},      {-0.1, -0.2},
    {-0.3, -0.6}, {-0.2, -1.2}, {0.1, -1.5}, {-0.1, -2},  {0.5, -2.5}, {1.3, -2.7}, {1.9, -2.7},
    {2.2, -2.2},  {2.4, -1.9},  {2.5, -1.5}, {2.6, -0.3}, {2.6, 0},    {2.3, 0.6},  {1.7, 0.9},
};
constexpr OutlinePoint kPortraitBrowNose[] = {
    {2.35, 0.3},   {2.28, 0.28}, {1.75, 0.15},  {1.6, -0.05}, {2, -1.45},    {1.9, -1.5},
    {1.65, -1.45}, {1.35, -1.4}, {1.65, -1.42}, {1.9, -1.35}, {1.98, -1.33}, {1.55, -0.05},
    {1.95, 0},     {2.4, 0.05},  {2.6, 0},      {2.35, 0.3},
};
constexpr OutlinePoint kPortraitLeftBrow[] = {
    {1.4, -0.2}, {1.26, 0.25}, {0.75, 0.35},  {0.2, 0.2},
    {0.7, 0.1},  {1.22, 0},    {1.31, -0.11}, {1.4, -0.2},
};
constexpr OutlinePoint kPortraitUpperLip[] = {
    {2.05, -1.8},  {1.85, -1.65}, {1.65, -1.68}, {1.35, -1.65}, {1.15, -1.8},
    {1.35, -1.74}, {1.65, -1.76}, {1.85, -1.74}, {2.05, -1.8},
};
constexpr OutlinePoint kPortraitLowerLip[] = {
    {2, -1.95},   {1.6, -2.05}, {1.35, -2},  {1.2, -2},
    {1.35, -2.1}, {1.65, -2.2}, {1.8, -2.2}, {2, -1.95},
};
constexpr OutlinePoint kPortraitRightEye[] = {
    {2.4, -0.2}, {1.9, -0.2}, {1.95, -0.3}, {2.05, -0.45}, {2.15, -0.3}, {2.4, -0.2},
};
constexpr OutlinePoint kPortraitLeftEye[] = {
    {1.1, -0.2},  {0.7, -0.15}, {0.5, -0.19}, {0.43, -0.2},
    {0.5, -0.22}, {0.7, -0.45}, {0.9, -0.22}, {1.1, -0.2},
};
constexpr OutlinePoint kApple[] = {
    {0, 2},     {0.75, 2.3},  {1.5, 2.4},    {3, 2.5},  {3.25, 2}, {3.75, 1.5},  {4, 1},
    {3, -5},    {2.75, -5.2}, {2.5, -5.3},   {2, -5.4}, {1, -5.3}, {0, -5.25},   {-1, -5.3},
    {-2, -5.4}, {-2.5, -5.3}, {-2.75, -5.2}, {-3, -5},  {-4, 1},   {-3.75, 1.5}, {-3.25, 2},
    {-3, 2.5},  {-1.5, 2.4},  {-0.75, 2.3},  {0, 2},
};

// One apple: where it hangs (y up), the screen cell saved under it, and how it falls.
struct Apple {
  UpPixel origin;
  int x1, y1, x2, y2;
  int fallX, fallY, fallStep;
};

constexpr std::array<Apple, 5> kApples = {{
    {{600, 230}, 580, 225, 620, 275, 600, 250, 12},
    {{320, 220}, 300, 235, 340, 285, 320, 260, 14},
    {{490, 190}, 470, 265, 510, 315, 490, 290, 11},
    {{280, 240}, 260, 215, 300, 265, 280, 240, 14},
    {{470, 250}, 450, 205, 490, 255, 470, 230, 10},
}};

constexpr double kAppleFactor = 4.0;
constexpr int kAppleLastIndex = 24;
constexpr int kFallFrames = 21;

// The maker notice: one line of 37 characters at double size, x 20 to 611.
constexpr CpStr kMakerNotice = "Made by the Kinetra physics teachers."_cp;
static_assert(kMakerNotice.size() == 37);

void LoadTitleShape(std::span<const OutlinePoint> points) { LoadOutline(TitleOutline, points); }

// Draws the loaded shape scaled by `factor` with its origin at `at` (y up).
void DrawTitleShape(UpPixel at, int lastIndex, double factor, int colour) {
  std::array<UpPixel, 32> pixels;
  ScaleOutline(lastIndex, at, factor, TitleOutline, pixels);
  FillOutline(pixels, lastIndex, colour);
}

void DrawShape(std::span<const OutlinePoint> points, UpPixel at, double factor, int colour) {
  LoadTitleShape(points);
  DrawTitleShape(at, static_cast<int>(points.size()) - 1, factor, colour);
}

}  // namespace

void DrawTree() {
  DrawShape(kTreeCrown, {400, 270}, 45.0, LightGreen);
  DrawShape(kTreeTrunk, {320, 210}, 80.0, DarkGray);
}

void DrawPortrait() {
  constexpr UpPixel at{100, 400};
  constexpr double factor = 20.0;
  DrawShape(kPortraitHairLeft, at, factor, DarkGray);
  DrawShape(kPortraitHairRight, at, factor, DarkGray);
  DrawShape(kPortraitFace, at, factor, White);
  DrawShape(kPortraitBrowNose, at, factor, DarkGray);
  DrawShape(kPortraitLeftBrow, at, factor, DarkGray);
  DrawShape(kPortraitUpperLip, at, factor, DarkGray);
  DrawShape(kPortraitLowerLip, at, factor, DarkGray);
  DrawShape(kPortraitRightEye, at, factor, DarkGray);
  DrawShape(kPortraitLeftEye, at, factor, DarkGray);
}

namespace {

// Every apple falls under the same gravity, in rows a frame²: the one that
// falls farthest, 21 x 14 rows, takes all 21 frames of its fall.
constexpr PixelsPerStep2 kAppleGravity = 2.0 * 21 * 14 / (21 * 21);

// The rows an apple that falls `rows` rows in all has dropped after frame
// time t (1 to 21): it comes loose just so long before the end of its 21
// frames that under kAppleGravity it has fallen those rows at the end; until
// then it hangs where it was.
int AppleDrop(int t, int rows) {
  const Steps falling = std::sqrt(2.0 * rows / kAppleGravity);
  const Steps loose = t - (kFallFrames - falling);
  return loose <= 0 ? 0 : Launch{0, 0, kAppleGravity}.PixelAt(loose);
}

// Drops one apple in the cell whose top is y - 25 down to 21 times `step`
// rows lower, from rest and faster every frame as a falling body does, with a
// falling tone; each frame saves the rectangle under the apple, draws it and
// restores the rectangle after the frame's delay. The apples of shorter falls
// hang a few frames before they come loose, so that every apple falls with
// the same g and lands at the end of its tones.
void FallApple(int x, int y, int step, ImageBuffer& frame) {
  LoadTitleShape(kApple);
  const int hangTop = y - 25;
  for (int i = 0; i < kFallFrames; ++i) {
    const int top = hangTop + AppleDrop(i + 1, kFallFrames * step);
    GetImage(x - 20, top, x + 20, top + 50, frame);
    DrawTitleShape({static_cast<std::int16_t>(x), static_cast<std::int16_t>(455 - top)},
                   kAppleLastIndex, kAppleFactor, Red);
    Sound(static_cast<unsigned>(500 - 10 * i));
    Delay(100);
    PutImage(x - 20, top, frame, NormalPut);
  }
  NoSound();
}

}  // namespace

void DrawTitleTexts() {
  SetColor(Red);
  SetTextStyle(DefaultFont, HorizDir, 10);
  OutTextXY(60, 180, "Kinetra"_cp);
  SetTextStyle(DefaultFont, HorizDir, 3);
  // Translators: the title screen's volume, in 24-pixel letters from x = 280.
  OutTextXY(280, 280, Message("title screen/volume", "Vol II"_cp));
  SetTextStyle(DefaultFont, HorizDir, 2);
  // Translators: the title screen's makers' notice, in 16-pixel letters from
  // x = 20: at most 38 characters.
  OutTextXY(20, 440, Message("title screen/makers", kMakerNotice));
  SetTextStyle(DefaultFont, HorizDir, 1);
  // Translators: the title screen's version, in 8-pixel letters from x = 460.
  OutTextXY(460, 290, Message("title screen/version", "Version 1.1"_cp));
}

void ShowTitleScreen() {
  OpenGraphicsFrom(TitlePath);
  SetBkColor(Yellow);
  DrawTree();
  DrawPortrait();

  const Apple& first = kApples[0];
  const unsigned cellBytes = ImageSize(first.x1, first.y1, first.x2, first.y2);
  std::array<ImageBuffer, 5> cells;
  for (ImageBuffer& cell : cells) cell = ImageBuffer(cellBytes);
  LoadTitleShape(kApple);
  for (std::size_t i = 0; i < kApples.size(); ++i) {
    const Apple& apple = kApples[i];
    GetImage(apple.x1, apple.y1, apple.x2, apple.y2, cells[i]);
    DrawTitleShape(apple.origin, kAppleLastIndex, kAppleFactor, Red);
  }
  Delay(300);
  for (std::size_t i = 0; i < kApples.size(); ++i) {
    const Apple& apple = kApples[i];
    PutImage(apple.x1, apple.y1, cells[i], NormalPut);
    // Apple 1's cell buffer serves every fall as its frame buffer.
    FallApple(apple.fallX, apple.fallY, apple.fallStep, cells[0]);
  }
  DrawTitleTexts();
  DescribePicture(MessageUtf8(
      "title screen/picture description",
      u8"An apple tree with five red apples stands beside a portrait; one after another the "
      u8"apples come loose and fall, faster and faster under the same gravity, to the foot of "
      u8"the screen and vanish. "
      u8"Then the title Kinetra, the volume, the version and the makers' notice appear."));
  ReadKeyEvent();
  for (ImageBuffer& cell : cells) cell.Release();
  CloseGraph();
}
