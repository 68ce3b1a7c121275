// Chapter 2, page 1: curvilinear motion and the direction of the angular
// velocity, shown by two rings spinning opposite ways with their Ω arrows.
#include <array>

#include "chapter/lesson.h"
#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/captions.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array<CpStr, 14> kTextLines = {
    "     When a body moves  along a curved line,  the direc-"_cp,
    " tion of its velocity always changes,  and its magnitude"_cp,
    " may change too.  The velocity  is always directed  along"_cp,
    " the tangent of the curve.  Polar coordinates  are also"_cp,
    " used to represent the motion.  When  we describe it  in"_cp,
    " polar coordinates,  angular velocity Ω is the rate of"_cp,
    " change of the angle, and the angular acceleration is the"_cp,
    " rate of change of the angular velocity.  The vector Ω is"_cp,
    " parallel to the axis of rotation.  Seen from above,  it"_cp,
    " is directed upward if the rotation is counterclockwise,"_cp,
    " and downward if it is clockwise."_cp,
    ""_cp,
    "     On the next page,  I will show you  the direction of"_cp,
    " the angular velocity."_cp,
};

// Trailing blanks are part of each caption: they shift its centring.
constexpr std::array<Caption, 8> kCaptions = {{
    {160, 240, "Ω is directed upward"_cp},
    {160, 270, "if the rotation is    "_cp},
    {160, 300, "counterclockwise    "_cp},
    {160, 330, "seen from above    "_cp},
    {480, 240, "Ω is directed downward"_cp},
    {480, 270, "if the rotation is      "_cp},
    {480, 300, "clockwise             "_cp},
    {480, 330, "seen from above      "_cp},
}};

constexpr int kFrames = 101;  // frames 0 to 100
constexpr int kStepDegrees = 12;

void ShowTextPage(std::int16_t& page) {
  DrawLessonTextPage("Curvilinear Motion"_cp, {31, 10, 5, 70, 20, 11, 6}, kTextLines);
  EndTextPage(tpeAnyKeyPrompt, "push any key for the next page"_cp, page);
}

// One frame: both rings repainted whole at their new start angles, then the
// arrows on top (in the light red the rings leave as current colour).
void DrawRingsFrame(int frame) {
  const int clockwise = 720 - kStepDegrees * frame;
  const int counterclockwise = 720 + kStepDegrees * frame;
  DrawSpinningRing(480, 100, clockwise, 60, 30);
  DrawSpinningRing(480, 100, clockwise, 59, 29);
  DrawSpinningRing(160, 100, counterclockwise, 60, 30);
  DrawSpinningRing(160, 100, counterclockwise, 59, 29);
  DrawArrow(160, 100, 160, 60);
  DrawArrow(480, 100, 480, 140);
}

}  // namespace

void CurvilinearMotionLesson(std::int16_t& page) {
  ShowTextPage(page);

  OpenGraphics();
  OpenLessonPage("Direction of Angular velocity"_cp);
  SetBkColor(Blue);
  for (int i = 0; i < kFrames; ++i) {
    DrawRingsFrame(i);
    Sound(static_cast<unsigned>(300 + 20 * (i % 3)));
    Delay(20);
  }
  NoSound();

  SetColor(Yellow);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawCaptionBlock("spinning rings/caption of the left ring", std::span(kCaptions).subspan(0, 4));
  DrawCaptionBlock("spinning rings/caption of the right ring", std::span(kCaptions).subspan(4, 4));
  DescribePicture(MessageUtf8(
      "Direction of Angular velocity/picture description",
      u8"Two flat rings, seen from above at a slant, spin side by side for about two "
      u8"seconds: the left one counterclockwise, with its angular velocity Ω drawn as an "
      u8"arrow pointing up along its axis, the right one clockwise, with its arrow pointing "
      u8"down. Both arrows stand on the rings' centers."));

  TurnPage(AwaitPageTurn(), page);
  CloseGraph();
}
