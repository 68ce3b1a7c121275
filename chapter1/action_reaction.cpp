// Chapter 1, page 6: action and reaction. The text page states Newton's third
// law; the graphics page shows a diver on a board who crouches, straightens and
// leaps off to the right, flying along a parabola (her speed to the right kept,
// her speed downward growing) while she turns head first at a steady rate, as
// a body turning in free flight does, to a rising tone. Each pose is erased
// with a saved patch of plain background that follows her. She is then shown
// again at take-off with the force she exerts on the board (the action) and
// the board's reaction on her, which points the way she takes off.
#include <array>
#include <cmath>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/falling.h"
#include "drawkit/figure.h"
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

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("An Example of Action and Reaction"_cp);
  SetBkColor(Blue);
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
