// Chapter 1, page 4: universal gravitation. The text page states the law and
// the gravitational acceleration at the Earth's surface; the graphics page
// takes the Earth once round its elliptical orbit, with the Sun at a focus, as
// Kepler's second law has it (equal areas in equal times: fast near the Sun,
// slow far from it), while the Moon circles the Earth four times, then draws
// both orbits and the labels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "drawkit/captions.h"
#include "drawkit/plot.h"
#include "drawkit/rounding.h"
#include "shell/graphics_page.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr std::array kTextLines = {
    "    The law of  universal  gravitation  is one of  the"_cp,
    "fundamental laws of nature. For two objects of masses"_cp,
    "m and m' whose centers are a distance r apart, the"_cp,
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
    ""_cp,
    "    Kepler's second law: the line from the Sun to the"_cp,
    "Earth sweeps out equal areas in equal times, since the"_cp,
    "Sun's pull, aimed at the Sun, keeps the Earth's angular"_cp,
    "momentum about it: the Earth moves fastest where it is"_cp,
    "nearest the Sun, and slowest where it is farthest away."_cp,
};

// The Moon circles the Earth four times in the Earth's year, 20 pixels from
// it, four degrees a step: 1.40 pixels a step, below the Earth's own speed
// round the Sun even at its slowest, far from the Sun (1.75 pixels a step),
// so that, seen from the Sun, the Moon never moves backward. (The real Moon
// circles the Earth some twelve times a year, at a thirtieth of the Earth's
// speed; an orbit drawn large enough to see cannot also be that fast.)
constexpr int kMoonRadius = 20;
constexpr int kMoonDegrees = 4;

// Whole degrees to radians.
constexpr double kDegree = 0.0174532778;

// The Earth's orbit: an ellipse about (260, 200) with half-axes 200 and 160.
// The Sun stands at its left focus, 120 pixels left of the centre, so the
// Earth is nearest the Sun at the orbit's left end and farthest at its right
// end, where it starts.
constexpr int kOrbitX = 260;
constexpr int kOrbitY = 200;
constexpr double kOrbitA = 200;
constexpr double kOrbitB = 160;
constexpr int kFocalDistance = 120;  // the square root of 200² - 160²
constexpr double kEccentricity = kFocalDistance / kOrbitA;
constexpr int kSunX = kOrbitX - kFocalDistance;
constexpr int kSunY = kOrbitY;

// The angle t of the orbit's point (260 + 200 cos t, 200 + 160 sin t) that the
// Earth has reached when the line from the Sun has swept the fraction
// sweep / 2π of the ellipse's area since the right end: the root of Kepler's
// equation t + e sin t = sweep (e the eccentricity, t measured from the right
// end, the farthest point from the Sun), by Newton's method.
double OrbitAngle(double sweep) {
  double t = sweep;
  for (int n = 0; n < 50; ++n) {
    const double step =
        (t + kEccentricity * std::sin(t) - sweep) / (1 + kEccentricity * std::cos(t));
    t -= step;
    if (std::fabs(step) < 1e-12) break;
  }
  return t;
}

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

// Each step the line from the Sun to the Earth sweeps one 360th of the orbit's
// area; the Moon turns kMoonDegrees a step. The Earth image carries 40
// pixels of background round the Earth, so each copy wipes the last Earth and
// Moon; the Moon is copied on top of it.
void PlayOrbit(const ImageBuffer& earthImage, const ImageBuffer& moonImage) {
  for (int i = 0; i <= 360; ++i) {
    const double t = OrbitAngle(i * kDegree);
    const int ex = RoundHalfAway(kOrbitA * std::cos(t)) + kOrbitX;
    const int ey = RoundHalfAway(kOrbitB * std::sin(t)) + kOrbitY;
    const int mx = ex + RoundHalfAway(kMoonRadius * std::cos(kMoonDegrees * i * kDegree));
    const int my = ey + RoundHalfAway(kMoonRadius * std::sin(kMoonDegrees * i * kDegree));
    PutImage(ex - 40, ey - 40, earthImage, NormalPut);
    PutImage(mx - 3, my - 3, moonImage, NormalPut);
    Sound(100);
    Delay(10);
  }
  NoSound();
}

// ---- What if: an orbit of another eccentricity ----

constexpr std::array kSettings = {
    // The value on the footer rows; at most 24 characters.
    PictureSetting{"eccentricity", "eccentricity {}"_cp, u8"eccentricity {}", kEccentricity, 0, 0.7,
                   0.05, 2},
};

// The same long half-axis, 200 pixels; the Sun at the left focus.
struct Orbit {
  double e, b, focus;
};
Orbit OrbitInForce() {
  const double e = SettingValue(0);
  return {e, kOrbitA * std::sqrt(1 - e * e), kOrbitA * e};
}

// Kepler's equation for any eccentricity: the angle t (from the far end) when
// the line from the Sun has swept the fraction sweep / 2π of the area.
double AngleAt(double e, double sweep) {
  double t = sweep;
  for (int n = 0; n < 50; ++n) {
    const double step = (t + e * std::sin(t) - sweep) / (1 + e * std::cos(t));
    t -= step;
    if (std::fabs(step) < 1e-12) break;
  }
  return t;
}

struct OrbitSpot {
  double x, y;
};
OrbitSpot EarthAt(const Orbit& o, int step) {
  const double t = AngleAt(o.e, step * kDegree);
  return {kOrbitX + kOrbitA * std::cos(t), kOrbitY + o.b * std::sin(t)};
}

// The Earth's speed by the vis-viva law, v² = GM (2/r - 1/a), for an orbit of
// this shape whose long half-axis is the Earth's (1 AU): 29.8 km/s at r = a.
double SpeedAt(const Orbit& o, const OrbitSpot& at) {
  const double r = std::hypot(at.x - (kOrbitX - o.focus), at.y - kOrbitY);
  return 29.8 * std::sqrt(std::max(0.0, 2 * kOrbitA / r - 1));
}

constexpr CpStr kSpeedValue = "v {} km/s"_cp;
// Under the orbit, centred at x 300 in the sans-serif font at size 1 (at most
// 60 characters each).
constexpr CpStr kRatioLine = "e = {}: nearest the Sun {} times as fast as farthest,"_cp;
constexpr CpStr kRatioLawLine =
    "(1 + e)/(1 - e); the grey lines cut equal areas in equal times."_cp;
constexpr CpStr kCircleLine = "e = 0: a circle, the same speed all round."_cp;
constexpr std::u8string_view kWhatIfWords =
    u8"The Earth goes once round the Sun on an ellipse of eccentricity {} with the Sun at one "
    u8"focus, sweeping equal areas in equal times: nearest the Sun it moves (1 + e)/(1 - e) = {} "
    u8"times as fast as farthest from it. Eight grey lines from the Sun cut the orbit into eight "
    u8"parts of equal area, each run in an eighth of the year.";

void DrawWhatIfSpeed(const Orbit& o, int step) {
  const OrbitSpot now = EarthAt(o, step);
  const OrbitSpot next = EarthAt(o, step + 1);
  const double d = std::hypot(next.x - now.x, next.y - now.y);
  const double v = SpeedAt(o, now);
  const double length = v * 1.2;  // pixels a km/s
  const int x2 = RoundHalfAway(now.x + (next.x - now.x) / d * length);
  const int y2 = RoundHalfAway(now.y + (next.y - now.y) / d * length);
  // Translators: the Earth's speed beside its arrow, in 8-pixel letters: at
  // most 12 characters; {} is the number of kilometres a second.
  const ShownText value = Message("The Sun, The Earth and The Moon/what if", kSpeedValue);
  DrawShownValueArrow(RoundHalfAway(now.x), RoundHalfAway(now.y), x2, y2, White, x2 + 4, y2 - 10,
                      FillIn(value, {Decimal(v, 1)}));
}

void DrawWhatIfFrame(const Orbit& o, int step, bool vectors) {
  ClearViewPort();
  DrawBody(RoundHalfAway(kOrbitX - o.focus), kOrbitY, 25, Red);
  const OrbitSpot e = EarthAt(o, step);
  DrawBody(RoundHalfAway(e.x), RoundHalfAway(e.y), 5, Green);
  const double moon = kMoonDegrees * step * kDegree;
  DrawBody(RoundHalfAway(e.x + kMoonRadius * std::cos(moon)),
           RoundHalfAway(e.y + kMoonRadius * std::sin(moon)), 2, Yellow);
  if (vectors) DrawWhatIfSpeed(o, step);
}

void PlayWhatIf() {
  const Orbit o = OrbitInForce();
  for (int i = 0; i <= 360; ++i) {
    DrawWhatIfFrame(o, i, VectorsShown());
    Sound(100);
    Delay(10);
  }
  NoSound();
  DrawWhatIfFrame(o, 360, false);
  SetColor(Green);
  Ellipse(kOrbitX, kOrbitY, 0, 360, RoundHalfAway(kOrbitA), RoundHalfAway(o.b));
  // Equal areas in equal times: the Sun to the Earth every eighth of the year.
  SetColor(LightGray);
  for (int k = 0; k < 8; ++k) {
    const OrbitSpot at = EarthAt(o, 45 * k);
    Line(RoundHalfAway(kOrbitX - o.focus), kOrbitY, RoundHalfAway(at.x), RoundHalfAway(at.y));
  }
  SetColor(Yellow);
  const double ratio = (1 + o.e) / (1 - o.e);
  if (o.e == 0) {
    // Translators: the outcome under the orbit, centred, in the sans-serif
    // font: at most 600 pixels (smaller letters where it is wider).
    OutFittedText(300, 385, Message("The Sun, The Earth and The Moon/what if", kCircleLine),
                  SansSerifFont, 1, 600, "The Sun, The Earth and The Moon/what if");
  } else {
    // Translators: the outcome under the orbit, centred, in the sans-serif
    // font: the program wraps it into two rows of at most 600 pixels (smaller
    // letters where it needs more). {1} is the eccentricity e, {2} the speed
    // ratio (1 + e)/(1 - e).
    const ShownText lines =
        MessageRows("The Sun, The Earth and The Moon/what if", {kRatioLine, kRatioLawLine});
    OutFittedRows(300, 385, 25, 2, FillIn(lines, {Decimal(o.e, 2), Decimal(ratio, 2)}),
                  SansSerifFont, 1, 600, "The Sun, The Earth and The Moon/what if");
  }
  // Translators: what a screen reader says of the orbit played with the
  // settings; no limit of room. {1} is the eccentricity, {2} the speed ratio.
  const Utf8String words = MessageUtf8("The Sun, The Earth and The Moon/what if", kWhatIfWords);
  DescribePicture(FillIn(words, {Decimal(o.e, 2), Decimal(ratio, 2)}));
}

void DrawFinishedVectors() {
  const Orbit o =
      SettingsChanged() ? OrbitInForce() : Orbit{kEccentricity, kOrbitB, kFocalDistance};
  DrawWhatIfSpeed(o, 0);
  DrawWhatIfSpeed(o, 180);
}

constexpr PictureExtras kExtras{kSettings, DrawFinishedVectors, nullptr};

void ShowTextPage() {
  DrawLessonTextPage("Universal Gravitation"_cp, {29, 10, 3, 69, 23, 12, 4}, kTextLines);
}

// What the picture shows as it starts.
constexpr std::u8string_view kStartWords =
    u8"The Sun, with the Earth on its orbit around it and the Moon beside the Earth.";

void ShowGraphicsPage(std::int16_t& page) {
  OpenGraphics();
  OpenLessonPage("The Sun, The Earth and The Moon"_cp);
  SetBkColor(Blue);
  BeginPictureExtras(kExtras);
  // Translators: what a screen reader says of the picture as it starts,
  // before it moves (never how it will move); no limit of room.
  DescribePictureStart(MessageUtf8("The Sun, The Earth and The Moon/picture start", kStartWords));
  if (SettingsChanged() || VectorsShown()) {
    PlayWhatIf();
    const NavKey key = AwaitPageTurn();
    CloseGraph();
    TurnPage(key, page);
    return;
  }

  ImageBuffer earthImage;
  ImageBuffer moonImage;
  DrawBody(kSunX, kSunY, 25, Red);
  DrawBody(460, 200, 5, Green);
  SaveImage(420, 160, 500, 240, earthImage);
  DrawBody(480, 200, 2, Yellow);
  SaveImage(477, 197, 483, 203, moonImage);

  PlayOrbit(earthImage, moonImage);

  SetColor(Red);
  SetTextStyle(SansSerifFont, HorizDir, 2);
  DrawCaptionBlock("Sun, Earth and Moon/label of the Sun", {{kSunX, kSunY + 30, "The Sun"_cp}});
  SetColor(Green);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawCaptionBlock("Sun, Earth and Moon/label of the Earth", {{400, 195, "The Earth"_cp}});
  Ellipse(kOrbitX, kOrbitY, 0, 360, 200, 160);
  // The orbit drawn has eccentricity 0.6; the Earth's is 0.017.
  DrawCaptionBlock("Sun, Earth and Moon/note on the orbit",
                   {{560, 260, "The ellipse is"_cp},
                    {560, 272, "exaggerated: the"_cp},
                    {560, 284, "Earth's real orbit"_cp},
                    {560, 296, "is almost a circle."_cp}},
                   CaptionAlign::Centred, 2);
  SetColor(Yellow);
  DrawCaptionBlock("Sun, Earth and Moon/label of the Moon", {{520, 195, "The Moon"_cp}});
  Ellipse(460, 200, 0, 360, 20, 20);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  DrawCaptionBlock("Sun, Earth and Moon/caption",
                   {{290, 370, "Gravitational forces keep the Earth in an orbit around"_cp},
                    {300, 400, "the Sun, and the moon in an orbit around the Earth.   "_cp}});
  DescribePicture(MessageUtf8(
      "The Sun, The Earth and The Moon/picture description",
      u8"The Earth goes once round the Sun on an ellipse with the Sun at one focus, slowly far "
      u8"from the Sun and fastest as it passes close to it, sweeping equal areas in equal times, "
      u8"while the Moon circles the Earth four times, never moving backward round the Sun. Then "
      u8"both orbits are drawn and the Sun, "
      u8"the Earth and the Moon are named; a note says the ellipse is exaggerated, the Earth's "
      u8"real orbit being almost a circle."));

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
