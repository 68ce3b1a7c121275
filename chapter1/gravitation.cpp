// Chapter 1, page 4: universal gravitation. The text page states the law and
// the gravitational acceleration at the Earth's surface; the graphics page
// takes the Earth once round its elliptical orbit of the Sun while the Moon
// circles the Earth twelve times, then draws both orbits and the labels.
#include <array>
#include <cmath>
#include <cstdint>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
#include "shell/text_page.h"

namespace {

constexpr std::array kTextLines = {
    "    The law of  universal  gravitation  is one of  the"_cp,
    "fundamental laws of nature. For two objects of masses"_cp,
    "m and m' whose centres are a distance r apart, the"_cp,
    "gravitational attraction between them has magnitude"_cp,
    "                    F = G*m*m'/r²"_cp,
    "where G is the gravitational constant.  Weight is the"_cp,
    "force of the Earth's attraction on an object, so the"_cp,
    "gravitational acceleration at the Earth's surface is"_cp,
    "                      g = G*m'/r²"_cp,
    "where m' is the mass of the Earth and r is the radius"_cp,
    "of the Earth.  The next page shows that gravitational"_cp,
    "forces keep the Earth in orbit around the Sun, and the"_cp,
    "Moon in orbit around the Earth."_cp,
};

// Whole degrees to radians.
constexpr double kDegree = 0.0174532778;

// A filled circle in one colour, outline included.
void DrawBody(int x, int y, int radius, int colour) {
  SetColor(colour);
  SetFillStyle(SolidFill, colour);
  FillEllipse(x, y, radius, radius);
}

// Takes a rectangle of the screen into `image`.
void SaveImage(int x1, int y1, int x2, int y2, ImageBuffer& image) {
  image = ImageBuffer(ImageSize(x1, y1, x2, y2));
  GetImage(x1, y1, x2, y2, image);
}

// One degree of the Earth's orbit a step, twelve of the Moon's. The Earth image
// carries 40 pixels of background round the Earth, so each copy wipes the last
// Earth and Moon; the Moon is copied on top of it.
void PlayOrbit(const ImageBuffer& earthImage, const ImageBuffer& moonImage) {
  for (int i = 0; i <= 360; ++i) {
    const int ex = RoundHalfAway(200 * std::cos(i * kDegree)) + 260;
    const int ey = RoundHalfAway(160 * std::sin(i * kDegree)) + 200;
    const int mx = ex + RoundHalfAway(20 * std::cos(12 * i * kDegree));
    const int my = ey + RoundHalfAway(20 * std::sin(12 * i * kDegree));
    PutImage(ex - 40, ey - 40, earthImage, NormalPut);
    PutImage(mx - 3, my - 3, moonImage, NormalPut);
    Sound(100);
    Delay(10);
  }
  NoSound();
}

void ShowTextPage() {
  DrawLessonTextPage("Universal Gravitation"_cp, {29, 10, 6, 69, 20, 12, 7}, kTextLines);
}

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("The Sun, The Earth and The Moon"_cp);
  SetBkColor(Blue);

  ImageBuffer earthImage;
  ImageBuffer moonImage;
  DrawBody(240, 200, 25, Red);
  DrawBody(460, 200, 5, Green);
  SaveImage(420, 160, 500, 240, earthImage);
  DrawBody(480, 200, 2, Yellow);
  SaveImage(477, 197, 483, 203, moonImage);

  PlayOrbit(earthImage, moonImage);

  SetColor(Red);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  OutTextXY(240, 230, "The Sun"_cp);
  SetColor(Green);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(410, 195, "The Earth"_cp);
  Ellipse(260, 200, 0, 360, 200, 160);
  SetColor(Yellow);
  OutTextXY(520, 195, "The Moon"_cp);
  Ellipse(460, 200, 0, 360, 20, 20);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  OutTextXY(290, 370, "Gravitational forces keep the Earth in an orbit around"_cp);
  OutTextXY(300, 400, "the Sun, and the moon in an orbit around the Earth.   "_cp);

  const NavKey key = AwaitPageTurn();
  earthImage.Release();
  moonImage.Release();
  CloseGraph();
  TurnPage(key, page);
}

}  // namespace

void GravitationLesson(std::int16_t& page) {
  ShowTextPage();
  if (!EndTextPage(tpeFooterPageKey, {}, page)) return;
  ShowGraphicsPage(page);
}
