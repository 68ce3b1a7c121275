// Chapter 1, page 5: friction on an inclined plane. The text page contrasts
// static and kinetic friction; the graphics page shows a block at rest on a
// gentle plane and a block sliding down a steep one, then both blocks with
// their force diagrams and the condition under each.
#include <array>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"

namespace {

constexpr std::array kTextLines = {
    "    When an object moves, usually we can calculate the"_cp,
    "actual value of the friction force acting on it. When"_cp,
    "the object is at rest, usually we can only calculate"_cp,
    "the coefficient of static friction, or the maximum"_cp,
    "friction force that could act on it."_cp,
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

// The two planes, their angle marks and the block at rest on the left one.
void DrawScene() {
  SetColor(Green);
  Line(50, 250, 300, 250);
  Line(50, 250, 300, 100);
  Line(350, 250, 600, 250);
  Line(350, 250, 600, 67);
  Arc(50, 250, 0, 32, 40);
  Arc(350, 250, 0, 34, 40);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  MoveTo(100, 220);
  OutText("α"_cp);
  MoveTo(400, 220);
  OutText("ß"_cp);
  DrawSlopeBlock(0, 0, 0);
}

// The block slides from the top of the right plane to near its foot, 5 pixels
// left and 11/3 down a step. Each step saves what lies under the block, draws
// it, holds the tone, and puts the saved background back.
void PlaySlide(ImageBuffer& background) {
  for (std::int16_t i = 0; i < kSlideSteps; ++i) {
    const std::int16_t q = static_cast<std::int16_t>(11 * i / 3);
    const int left = 555 - 5 * i;
    const int top = 51 + q;
    GetImage(left, top, left + kSlideWidth - 1, top + kSlideHeight - 1, background);
    DrawSlopeBlock(static_cast<std::int16_t>(400 - 5 * i), static_cast<std::int16_t>(q - 93), 2);
    Sound(400);
    Delay(50);
    PutImage(left, top, background, NormalPut);
    NoSound();
  }
}

// Weight, its two components and the friction on each block.
void DrawForceDiagrams() {
  // Left block, from (180, 161).
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(Red);
  DrawDownArrow(180, 161, 180, 211);
  OutTextXY(175, 200, "w"_cp);
  SetColor(LightRed);
  DrawArrow(180, 161, 158, 174);
  OutTextXY(160, 157, "w"_cp);
  OutTextXY(190, 190, "w"_cp);
  DrawArrow(180, 161, 202, 198);
  SetTextStyle(SmallFont, HorizDir, 3);
  OutTextXY(167, 159, "y"_cp);
  OutTextXY(195, 195, "n"_cp);

  // Right block, from (480, 141); its letters keep the subscripts' small font.
  SetColor(Red);
  DrawDownArrow(480, 141, 480, 192);
  OutTextXY(475, 180, "w"_cp);
  SetColor(LightRed);
  DrawArrow(480, 141, 458, 159);
  OutTextXY(460, 137, "w"_cp);
  OutTextXY(490, 170, "w"_cp);
  DrawArrow(480, 141, 502, 174);
  SetTextStyle(SmallFont, HorizDir, 3);
  OutTextXY(467, 139, "y"_cp);
  OutTextXY(495, 175, "n"_cp);

  // Friction, up each plane, named above the block's top edge where the
  // letters stand on the background.
  SetColor(LightGreen);
  DrawArrow(180, 161, 202, 147);
  OutTextXY(182, 131, "µ"_cp);
  DrawArrow(480, 141, 500, 126);
  OutTextXY(482, 111, "µ"_cp);
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(190, 135, "s"_cp);
  OutTextXY(490, 115, "k"_cp);
}

// The condition under each plane and what it means: a block at rest stays so
// while the most that static friction can give, µs·N, is at least the weight's
// component down the plane, that is while tan α ≤ µs; a sliding block speeds up
// when kinetic friction, µk·N, is less than that component (at equality it
// slides on at a steady speed). Each subscript y stands right after its W, at
// the foot of the letter.
void DrawConditions() {
  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(470, 280, "arctan (µ ) < ß"_cp);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(490, 300, "k"_cp);
  OutTextXY(296, 372, "y"_cp);
  OutTextXY(594, 372, "y"_cp);

  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(158, 330, "If a block is at rest, and the"_cp);
  OutTextXY(160, 360, "maximum static friction ≥ W "_cp);
  OutTextXY(140, 390, "the block remains at rest."_cp);

  OutTextXY(160, 280, "α ≤ arctan (µ )"_cp);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(228, 300, "s"_cp);

  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(497, 330, "If a block is moving, and the "_cp);
  OutTextXY(475, 360, "kinetic friction force < W "_cp);
  OutTextXY(477, 390, "then the block accelerates."_cp);
}

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("Example of Friction Problem"_cp);
  SetBkColor(Blue);

  DrawScene();
  ImageBuffer background(ImageSize(0, 0, kSlideWidth - 1, kSlideHeight - 1));
  PlaySlide(background);
  // The block of the diagram, halfway down the right plane.
  DrawSlopeBlock(300, -20, 2);
  DrawForceDiagrams();
  DrawConditions();
  DescribePicture(
      u8"Two inclined planes: a block rests on the gentler left one, and a block slides down the "
      u8"steeper right one from its top to near its foot. Both blocks are then shown with their "
      u8"weight, its components along and into the plane and the friction up the plane, and "
      u8"under each plane the condition for staying at rest or speeding up.");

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
