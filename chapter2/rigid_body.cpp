// Page 4 of chapter 2: a rigid body. The text page defines it; the graphics
// page throws a spinning frisbee from a thrower at the left along a parabola to
// a catcher at the right, who leaps up, catches it and drops back down.
#include <array>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/figure.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"

namespace {

constexpr std::array<CpStr, 8> kRigidBodyText = {
    "    A rigid body is an object which  when extended  in"_cp,
    "space and  when subjected to  a force  does not change"_cp,
    "its size or shape. The motion of a rigid body includes"_cp,
    "its rotation and the motion of its center of mass."_cp,
    ""_cp,
    "    On the next page,  I will show you the motion of a"_cp,
    "frisbee.  The motion of the frisbee includes its rota-"_cp,
    "tion and projectile motion of its center of mass."_cp,
};

void ShowRigidBodyText(std::int16_t& page) {
  DrawLessonTextPage("Rigid Body and the Center of Gravity"_cp, {22, 11, 8, 67, 17, 12, 9},
                     kRigidBodyText);
  EndTextPage(tpeFooterPageKey, {}, page);
}

// The tone of flight frame i: up from 350 Hz to 390 Hz and back, in steps of
// 10 Hz held for two frames, over 16 frames.
unsigned FlightTone(int i) {
  int k = (i % 16) / 2;
  if (k > 4) k = 8 - k;
  return static_cast<unsigned>(350 + 10 * k);
}

}  // namespace

void RigidBodyLesson(std::int16_t& page) {
  ShowRigidBodyText(page);

  OpenGraphics();
  OpenLessonPage("Motion of a Frisbee"_cp);
  SetBkColor(Blue);
  SetColor(Yellow);

  // The thrower's field, empty; the catcher (with the background around it);
  // the background under the frisbee.
  ImageBuffer blankField(ImageSize(5, 75, 125, 400));
  ImageBuffer catcher(ImageSize(5, 75, 125, 400));
  GetImage(5, 75, 125, 400, blankField);
  ImageBuffer underFrisbee(ImageSize(75, 75, 125, 125));

  DrawCrouchingFigure({40, 150}, 1.0, 0.0);
  Delay(200);

  for (std::int16_t i = 1; i <= 100; ++i) {
    const std::int16_t x = static_cast<std::int16_t>(5 * i + 55);
    const std::int16_t y = static_cast<std::int16_t>((i * i) / 20 - 6 * i - (i / 2) + 350);
    if (i == 2) {
      PutImage(5, 75, blankField, NormalPut);
      DrawThrowingFigure({40, 150}, 1, 0.0);
    }
    GetImage(x - 15, y - 25, x + 35, y + 25, underFrisbee);
    if (i == 90) {
      DrawLeapingFigure({578, 180}, 1, 650.0);
      GetImage(500, 105, 620, 430, catcher);
    }
    DrawSpinningDisk(x, y, 2005 - 20 * i, 15, 5);
    Sound(FlightTone(i));
    Delay(20);
    // The catcher's hand has the frisbee now: keep it in the picture.
    if (i == 100) GetImage(500, 55, 620, 330, catcher);
    PutImage(x - 15, y - 25, underFrisbee, NormalPut);
    if (i < 90) {
      Delay(20);
    } else {
      PutImage(500, 105 - 5 * (i - 90), catcher, NormalPut);
    }
  }

  // Landing: the catcher drops 60 pixels at once, to the landing tone.
  Sound(440);
  for (int j = 1; j <= 6; ++j) PutImage(500, 10 * j + 55, catcher, NormalPut);
  NoSound();

  SetTextStyle(SansSerifFont, HorizDir, 2);
  SetColor(Yellow);
  OutTextXY(320, 20, "Motion of the frisbee includes rotation"_cp);
  OutTextXY(320, 50, "of the frisbee and projectile motion of"_cp);
  OutTextXY(320, 80, "its center of mass.                  "_cp);
  DescribePicture(
      u8"A thrower at the left rises from a crouch and throws a frisbee, which spins "
      u8"clockwise while its center flies to the right along a parabola, rising and then "
      u8"falling. A catcher at the right leaps up, catches it and drops back down.");

  const NavKey key = AwaitPageTurn();
  underFrisbee.Release();
  blankField.Release();
  catcher.Release();
  CloseGraph();
  TurnPage(key, page);
}
