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
#include "drawkit/captions.h"
#include "drawkit/falling.h"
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
  // text; the English has its subscript x drawn after the W.
  SetTextStyle(SansSerifFont, HorizDir, 2);
  // Translators: the W at the end of the second line has a subscript x drawn
  // after it in English (the weight's component along the plane): write it Wx.
  const bool restTranslated = !DrawCaptionBlock("inclined planes/condition for rest",
                                                {{158, 330, "If a block is at rest, and the"_cp},
                                                 {160, 360, "maximum static friction ≥ W "_cp},
                                                 {140, 390, "the block remains at rest."_cp}})
                                   .empty();

  OutTextXY(160, 280, "α ≤ arctan (µ )"_cp);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(228, 300, "s"_cp);

  SetTextStyle(SansSerifFont, HorizDir, 2);
  // Translators: the W at the end of the second line has a subscript x drawn
  // after it in English (the weight's component along the plane): write it Wx.
  const bool slideTranslated =
      !DrawCaptionBlock("inclined planes/condition for sliding",
                        {{480, 330, "If a block slides down the plane,"_cp},
                         {475, 360, "kinetic friction force < W "_cp},
                         {477, 390, "then the block accelerates."_cp}})
           .empty();
  SetTextStyle(DefaultFont, HorizDir, 1);
  if (!restTranslated) OutTextXY(296, 372, "x"_cp);
  if (!slideTranslated) OutTextXY(594, 372, "x"_cp);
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
