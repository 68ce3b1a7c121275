// The graphics device: mode, state, drawing primitives and screen images.
// Text output (graph_text.cpp) draws through the state and pixels kept here;
// entering the mode and the device's reset (graph_mode.cpp), which load the
// text's driver and fonts, sit above both.
//
// Everything draws straight into the indexed framebuffer of the Screen. Every
// primitive works out its clip rectangle from the viewport once, then writes
// pixels or whole rows; the screen's version is bumped once a call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/textfile.h"

namespace device::gfx {
namespace {

constexpr int kMaxX = kScreenWidthPx - 1;
constexpr int kMaxY = kScreenHeightPx - 1;
constexpr int kMaxColour = 15;

// A GetImage pixel that lay outside the screen or the clip rectangle: PutImage
// leaves the pixel under it alone. Palette indices never reach it.
constexpr std::uint8_t kNotSaved = 0xFF;

constexpr std::uint8_t kFillPatterns[3][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
};

GraphState state;
int imagesTaken = 0;

void Touch() { ++TheScreen().version; }

// The viewport's origin and clip rectangle in screen coordinates, worked out
// once per primitive.
struct Canvas {
  std::uint8_t* pixels;
  int ox, oy;              // viewport origin
  int cx1, cy1, cx2, cy2;  // clip rectangle, inclusive, always on the screen

  bool Inside(int ax, int ay) const { return ax >= cx1 && ax <= cx2 && ay >= cy1 && ay <= cy2; }
  // Viewport-relative point.
  void Put(int x, int y, std::uint8_t colour) const {
    const int ax = x + ox, ay = y + oy;
    if (Inside(ax, ay)) pixels[ay * kScreenWidthPx + ax] = colour;
  }
  // Screen point, clipped.
  void PutAbs(int ax, int ay, std::uint8_t colour) const {
    if (Inside(ax, ay)) pixels[ay * kScreenWidthPx + ax] = colour;
  }
  // Solid run on screen row ay from ax1 to ax2 (ax1 <= ax2), clipped.
  void SpanAbs(int ax1, int ax2, int ay, std::uint8_t colour) const {
    if (ay < cy1 || ay > cy2) return;
    ax1 = std::max(ax1, cx1);
    ax2 = std::min(ax2, cx2);
    if (ax1 > ax2) return;
    std::memset(pixels + ay * kScreenWidthPx + ax1, colour,
                static_cast<std::size_t>(ax2 - ax1 + 1));
  }
};

Canvas MakeCanvas() {
  const ViewPortType& v = state.view;
  Canvas c{TheScreen().pixels.data(), v.x1, v.y1, 0, 0, kMaxX, kMaxY};
  if (v.clip) {
    c.cx1 = std::max(v.x1, 0);
    c.cy1 = std::max(v.y1, 0);
    c.cx2 = std::min(v.x2, kMaxX);
    c.cy2 = std::min(v.y2, kMaxY);
  }
  return c;
}

std::uint8_t Colour(int c) { return static_cast<std::uint8_t>(c & kMaxColour); }

const std::uint8_t* FillPattern() {
  const int p = state.fillPattern;
  return kFillPatterns[(p >= EmptyFill && p <= LineFill) ? p : SolidFill];
}

// A run on screen row ay in the fill pattern and colour: set bits take the fill
// colour, clear bits colour 0. The pattern is aligned to the screen.
void FillSpanAbs(const Canvas& c, int ax1, int ax2, int ay) {
  if (ay < c.cy1 || ay > c.cy2) return;
  ax1 = std::max(ax1, c.cx1);
  ax2 = std::min(ax2, c.cx2);
  if (ax1 > ax2) return;
  const std::uint8_t bits = FillPattern()[ay & 7];
  const std::uint8_t colour = Colour(state.fillColour);
  std::uint8_t* row = c.pixels + ay * kScreenWidthPx;
  if (bits == 0xFF || bits == 0x00) {
    std::memset(row + ax1, bits ? colour : 0, static_cast<std::size_t>(ax2 - ax1 + 1));
    return;
  }
  for (int x = ax1; x <= ax2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? colour : 0;
}

// Bresenham between two screen points, both included. The end points are put in
// a fixed order, so a line drawn again from the other end hits the same pixels.
void LineAbs(const Canvas& c, int ax1, int ay1, int ax2, int ay2, std::uint8_t colour) {
  if (ay1 == ay2) {
    c.SpanAbs(std::min(ax1, ax2), std::max(ax1, ax2), ay1, colour);
    return;
  }
  if (ax1 == ax2) {
    const int top = std::max(std::min(ay1, ay2), c.cy1);
    const int bottom = std::min(std::max(ay1, ay2), c.cy2);
    if (ax1 < c.cx1 || ax1 > c.cx2) return;
    for (int y = top; y <= bottom; ++y) c.pixels[y * kScreenWidthPx + ax1] = colour;
    return;
  }
  long dx = std::labs(static_cast<long>(ax2) - ax1);
  long dy = std::labs(static_cast<long>(ay2) - ay1);
  if (dx >= dy) {
    if (ax1 > ax2) {
      std::swap(ax1, ax2);
      std::swap(ay1, ay2);
    }
    const int sy = ay2 > ay1 ? 1 : -1;
    long d = 2 * dy - dx;
    int y = ay1;
    for (int x = ax1; x <= ax2; ++x) {
      c.PutAbs(x, y, colour);
      if (d > 0) {
        y += sy;
        d -= 2 * dx;
      }
      d += 2 * dy;
    }
  } else {
    if (ay1 > ay2) {
      std::swap(ax1, ax2);
      std::swap(ay1, ay2);
    }
    const int sx = ax2 > ax1 ? 1 : -1;
    long d = 2 * dx - dy;
    int x = ax1;
    for (int y = ay1; y <= ay2; ++y) {
      c.PutAbs(x, y, colour);
      if (d > 0) {
        x += sx;
        d -= 2 * dy;
      }
      d += 2 * dx;
    }
  }
}

void LineRel(const Canvas& c, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  LineAbs(c, x1 + c.ox, y1 + c.oy, x2 + c.ox, y2 + c.oy, colour);
}

// ---- ellipses ------------------------------------------------------------------

// The raster of one quadrant of an ellipse centred on (0, 0): points (x, y) with
// x, y >= 0 from (0, ry) to (rx, 0), eight-connected, by the midpoint method.
// Kept for the last radii asked, since pictures draw the same ellipse in pieces.
struct Quadrant {
  int rx = -1, ry = -1;
  struct Point {
    int x, y;
    double angle;  // parametric angle in degrees, 0 to 90
  };
  std::vector<Point> points;
  std::vector<int> rowMax;  // rowMax[y]: the outermost x of the raster on row y
};

void Emit(Quadrant& q, int x, int y) {
  double angle;
  if (q.rx == 0 || q.ry == 0) {
    angle = std::atan2(static_cast<double>(y), static_cast<double>(x));
  } else {
    angle = std::atan2(static_cast<double>(y) * q.rx, static_cast<double>(x) * q.ry);
  }
  q.points.push_back({x, y, angle * 180.0 / std::numbers::pi});
  q.rowMax[y] = std::max(q.rowMax[y], x);
}

const Quadrant& QuadrantOf(int rx, int ry) {
  // The last few radii stay kept: a picture often draws two ellipses in turn
  // (the two edges of a ring, a wheel and its hub) every frame.
  constexpr std::size_t kKept = 8;
  static std::array<Quadrant, kKept> kept;
  static std::size_t oldest = 0;
  for (const Quadrant& k : kept)
    if (k.rx == rx && k.ry == ry) return k;
  Quadrant& q = kept[oldest];
  oldest = (oldest + 1) % kKept;
  q.rx = rx;
  q.ry = ry;
  q.points.clear();
  q.rowMax.assign(static_cast<std::size_t>(ry) + 1, 0);
  const std::int64_t a2 = static_cast<std::int64_t>(rx) * rx;
  const std::int64_t b2 = static_cast<std::int64_t>(ry) * ry;
  std::int64_t x = 0, y = ry;
  // Where the slope is below one: step x, decide y at the midpoint (x + 1, y - 1/2).
  while (y > 0 && b2 * x < a2 * y) {
    Emit(q, static_cast<int>(x), static_cast<int>(y));
    const std::int64_t d =
        4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
    ++x;
    if (d >= 0) --y;
  }
  // Steeper: step y, decide x at the midpoint (x + 1/2, y - 1).
  while (y > 0) {
    Emit(q, static_cast<int>(x), static_cast<int>(y));
    const std::int64_t d =
        b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    --y;
    if (d < 0) ++x;
  }
  // The last row runs out to the end of the axis.
  for (; x <= rx; ++x) Emit(q, static_cast<int>(x), 0);
  return q;
}

// A radius as the raster takes it: its size, and no larger than keeps the
// midpoint arithmetic within 64 bits (far beyond the screen in any case).
int Radius(int r) {
  constexpr long kLargest = 16383;
  return static_cast<int>(std::min(std::labs(static_cast<long>(r)), kLargest));
}

// The piece of an ellipse from start to end degrees: `full` when it is the
// whole ellipse; otherwise s in [0, 360) and e in (s, s + 360).
struct AngleRange {
  bool empty = true;
  bool full = false;
  double s = 0, e = 0;

  bool Contains(double t) const {
    constexpr double kEps = 1e-9;
    if (full) return true;
    return (t >= s - kEps && t <= e + kEps) || (t + 360 >= s - kEps && t + 360 <= e + kEps);
  }
};

int Mod360(int a) {
  int m = a % 360;
  return m < 0 ? m + 360 : m;
}

AngleRange RangeOf(int startAngle, int endAngle) {
  AngleRange r;
  if (startAngle == endAngle) return r;
  r.empty = false;
  const int s = Mod360(startAngle);
  int e = Mod360(endAngle);
  if (e <= s) e += 360;
  r.full = (e - s == 360);
  r.s = s;
  r.e = e;
  return r;
}

// cos and sin of whole degrees, exact on the axes.
double CosDeg(int a) {
  switch (Mod360(a)) {
    case 0:
      return 1;
    case 90:
      return 0;
    case 180:
      return -1;
    case 270:
      return 0;
    default:
      return std::cos(a * std::numbers::pi / 180.0);
  }
}
double SinDeg(int a) {
  switch (Mod360(a)) {
    case 0:
      return 0;
    case 90:
      return 1;
    case 180:
      return 0;
    case 270:
      return -1;
    default:
      return std::sin(a * std::numbers::pi / 180.0);
  }
}

// Outline pixels of the ellipse whose parametric angle lies in the range; y up
// in the angle, y down on the screen.
void ArcAbs(const Canvas& c, int axc, int ayc, int rx, int ry, const AngleRange& range,
            std::uint8_t colour) {
  const Quadrant& q = QuadrantOf(rx, ry);
  for (const Quadrant::Point& p : q.points) {
    if (range.full) {
      c.PutAbs(axc + p.x, ayc - p.y, colour);
      c.PutAbs(axc - p.x, ayc - p.y, colour);
      c.PutAbs(axc - p.x, ayc + p.y, colour);
      c.PutAbs(axc + p.x, ayc + p.y, colour);
      continue;
    }
    if (range.Contains(p.angle)) c.PutAbs(axc + p.x, ayc - p.y, colour);
    if (range.Contains(180 - p.angle)) c.PutAbs(axc - p.x, ayc - p.y, colour);
    if (range.Contains(180 + p.angle)) c.PutAbs(axc - p.x, ayc + p.y, colour);
    if (range.Contains(p.angle == 0 ? 0 : 360 - p.angle)) c.PutAbs(axc + p.x, ayc + p.y, colour);
  }
}

// The pixel of the ellipse's outline nearest in angle to `angle`, relative to the
// centre, y up. A radius drawn to it ends on the outline, never beyond the fill.
struct Offset {
  int dx, dy;
};
Offset OutlinePointAt(int rx, int ry, int angle) {
  const Quadrant& q = QuadrantOf(rx, ry);
  const int a = Mod360(angle);
  // The angle within the first quadrant, and the signs that bring it back.
  const int theta = a <= 90 ? a : a <= 180 ? 180 - a : a <= 270 ? a - 180 : 360 - a;
  const int sx = (a <= 90 || a >= 270) ? 1 : -1;
  const int sy = a <= 180 ? 1 : -1;
  const Quadrant::Point* best = &q.points.front();
  for (const Quadrant::Point& p : q.points)
    if (std::abs(p.angle - theta) < std::abs(best->angle - theta)) best = &p;
  return {sx * best->x, sy * best->y};
}

// The integers X with a * X + b >= 0, as [lo, hi] (lo > hi when none).
struct Interval {
  long long lo, hi;
};
constexpr long long kUnbounded = 1LL << 40;

Interval HalfLine(double a, double b) {
  constexpr double kEps = 1e-9;
  if (a == 0) return b >= -kEps ? Interval{-kUnbounded, kUnbounded} : Interval{1, 0};
  constexpr double kFar = 1e12;
  const double root = std::clamp(-b / a, -kFar, kFar);
  if (a > 0) return {static_cast<long long>(std::ceil(root - kEps)), kUnbounded};
  return {-kUnbounded, static_cast<long long>(std::floor(root + kEps))};
}

// Fills the part of the ellipse inside the angle range, row by row, in the fill
// pattern. A pixel belongs to the piece when its parametric angle does.
void FillEllipsePieceAbs(const Canvas& c, int axc, int ayc, int rx, int ry, int startAngle,
                         int endAngle, const AngleRange& range) {
  const Quadrant& q = QuadrantOf(rx, ry);
  // Rays to the ends of the piece, y up: a point P is left of the start ray when
  // cross(vs, P) >= 0 and right of the end ray when cross(P, ve) >= 0.
  const double vsx = rx * CosDeg(startAngle), vsy = ry * SinDeg(startAngle);
  const double vex = rx * CosDeg(endAngle), vey = ry * SinDeg(endAngle);
  const bool convex = range.e - range.s <= 180;
  const int top = std::max(-ry, c.cy1 - ayc), bottom = std::min(ry, c.cy2 - ayc);
  for (int dy = top; dy <= bottom; ++dy) {
    const int m = q.rowMax[static_cast<std::size_t>(std::abs(dy))];
    const int ay = ayc + dy;
    if (range.full) {
      FillSpanAbs(c, axc - m, axc + m, ay);
      continue;
    }
    const double y = -dy;
    // cross(vs, P) = vsx * y - vsy * X; cross(P, ve) = X * vey - y * vex.
    const Interval a = HalfLine(-vsy, vsx * y);
    const Interval b = HalfLine(vey, -y * vex);
    auto fill = [&](long long lo, long long hi) {
      lo = std::max<long long>(lo, -m);
      hi = std::min<long long>(hi, m);
      if (lo <= hi) FillSpanAbs(c, axc + static_cast<int>(lo), axc + static_cast<int>(hi), ay);
    };
    if (convex) {
      fill(std::max(a.lo, b.lo), std::min(a.hi, b.hi));
    } else if (a.lo > a.hi || b.lo > b.hi || a.hi < b.lo - 1 || b.hi < a.lo - 1) {
      fill(a.lo, a.hi);
      fill(b.lo, b.hi);
    } else {
      fill(std::min(a.lo, b.lo), std::max(a.hi, b.hi));
    }
  }
}

// ---- polygons ---------------------------------------------------------------

struct Edge {
  int yTop, yBottom;  // rows yTop <= y < yBottom cross the edge
  double x0;          // x at yTop
  double slope;       // dx / dy
};

void FillPolyAbs(const Canvas& c, int n, const PointType* pts) {
  static std::vector<Edge> edges;
  static std::vector<double> xs;
  edges.clear();
  int ymin = std::numeric_limits<int>::max(), ymax = std::numeric_limits<int>::min();
  for (int i = 0; i < n; ++i) {
    const PointType& p = pts[i];
    const PointType& q = pts[(i + 1) % n];
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
    if (p.y == q.y) continue;
    const PointType& a = p.y < q.y ? p : q;
    const PointType& b = p.y < q.y ? q : p;
    edges.push_back({a.y + c.oy, b.y + c.oy, static_cast<double>(a.x + c.ox),
                     static_cast<double>(b.x - a.x) / (b.y - a.y)});
  }
  if (edges.empty()) return;
  const int top = std::max(ymin + c.oy, c.cy1), bottom = std::min(ymax + c.oy, c.cy2);
  for (int y = top; y <= bottom; ++y) {
    xs.clear();
    for (const Edge& e : edges)
      if (y >= e.yTop && y < e.yBottom) xs.push_back(e.x0 + (y - e.yTop) * e.slope);
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      FillSpanAbs(c, static_cast<int>(std::floor(xs[i] + 0.5)),
                  static_cast<int>(std::floor(xs[i + 1] + 0.5)), y);
    }
  }
}

// Image header: width and height, 16 bits each, least significant byte first.
void WriteHeader(std::uint8_t* d, unsigned w, unsigned h) {
  d[0] = static_cast<std::uint8_t>(w & 0xFF);
  d[1] = static_cast<std::uint8_t>(w >> 8);
  d[2] = static_cast<std::uint8_t>(h & 0xFF);
  d[3] = static_cast<std::uint8_t>(h >> 8);
}

constexpr std::size_t kHeaderBytes = 4;

std::size_t ImageBytes(long w, long h) {
  return kHeaderBytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

}  // namespace

void ResetScreenForGraphics() {
  Screen& screen = TheScreen();
  screen.pixels.fill(0);
  screen.textInk.fill(0);
  for (int i = 0; i < 16; ++i) screen.palette[i] = static_cast<std::uint8_t>(i);
}

void ReportEvent(DeviceEvent::Kind kind, long value) {
  DeviceEvent event{};
  event.kind = kind;
  event.value = value;
  event.mode = TheScreen().mode;
  TheHost().Report(event);
}

GraphState& State() { return state; }

void Plot(int x, int y, int colour) {
  if (!state.active) return;
  MakeCanvas().Put(x, y, Colour(colour));
}

void MarkTextInk(int x1, int x2, int y, int mark) {
  if (!state.active) return;
  const Canvas c = MakeCanvas();
  if (x1 > x2) std::swap(x1, x2);
  const int ay = y + c.oy;
  if (ay < c.cy1 || ay > c.cy2) return;
  const int ax1 = std::max(x1 + c.ox, c.cx1), ax2 = std::min(x2 + c.ox, c.cx2);
  if (ax1 > ax2) return;
  std::memset(TheScreen().textInk.data() + ay * kScreenWidthPx + ax1, mark,
              static_cast<std::size_t>(ax2 - ax1 + 1));
}

void HSpan(int x1, int x2, int y, int colour) {
  if (!state.active) return;
  const Canvas c = MakeCanvas();
  if (x1 > x2) std::swap(x1, x2);
  c.SpanAbs(x1 + c.ox, x2 + c.ox, y + c.oy, Colour(colour));
}

void MarkScreenChanged() { Touch(); }

std::string JoinPath(const std::string& directoryPrefix, const char* fileName) {
  std::string path = directoryPrefix;
  if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
  path += fileName;
  return path;
}

}  // namespace device::gfx

using device::DeviceEvent;
using device::DisplayMode;
using device::TheScreen;
using device::gfx::state;

// ---- mode ---------------------------------------------------------------------

int GraphResult() {
  const int result = state.result;
  state.result = grOk;
  return result;
}

CpStr GraphErrorMsg(int code) {
  switch (code) {
    case grOk:
      return "No error"_cp;
    case grNoInitGraph:
      return "Graphics not initialized (use InitGraph)"_cp;
    case grNotDetected:
      return "Graphics hardware not detected"_cp;
    case grFileNotFound:
      return "Device driver file not found (VGA16.DRV)"_cp;
    case grInvalidDriver:
      return "VGA16.DRV is damaged"_cp;
    case grIOerror:
      return "VGA16.DRV cannot be read (permission denied)"_cp;
    case grNoLoadMem:
      return "Not enough memory to load driver"_cp;
    case grError:
      return "Graphics error"_cp;
    default:
      return "Unknown graphics error"_cp;
  }
}

void CloseGraph() {
  if (!state.active) return;
  device::gfx::ReportEvent(DeviceEvent::Kind::CloseGraph, ImagesTaken());
  state.active = false;
  device::ClearPageWords();
  device::Screen& screen = TheScreen();
  screen.mode = DisplayMode::Text;
  screen.cells.fill(device::TextCell{});
  device::gfx::Touch();
}

int GetMaxX() { return device::gfx::kMaxX; }
int GetMaxY() { return device::gfx::kMaxY; }
int GetMaxColor() { return device::gfx::kMaxColour; }

// ---- state --------------------------------------------------------------------

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  using device::gfx::kMaxX;
  using device::gfx::kMaxY;
  if (x1 < 0 || y1 < 0 || x2 > kMaxX || y2 > kMaxY || x1 > x2 || y1 > y2) {
    state.result = grError;
    return;
  }
  state.view = ViewPortType{x1, y1, x2, y2, clip};
  state.curX = 0;
  state.curY = 0;
}

void GetViewSettings(ViewPortType& view) { view = state.view; }

void ClearDevice() {
  state.curX = 0;
  state.curY = 0;
  if (!state.active) return;
  TheScreen().pixels.fill(0);
  TheScreen().textInk.fill(0);
  device::gfx::Touch();
}

void ClearViewPort() {
  state.curX = 0;
  state.curY = 0;
  if (!state.active) return;
  const ViewPortType& v = state.view;
  const int x1 = std::max(v.x1, 0), x2 = std::min(v.x2, device::gfx::kMaxX);
  const int y1 = std::max(v.y1, 0), y2 = std::min(v.y2, device::gfx::kMaxY);
  if (x1 > x2) return;
  std::uint8_t* pixels = TheScreen().pixels.data();
  std::uint8_t* ink = TheScreen().textInk.data();
  for (int y = y1; y <= y2; ++y) {
    std::memset(pixels + y * device::kScreenWidthPx + x1, 0, static_cast<std::size_t>(x2 - x1 + 1));
    std::memset(ink + y * device::kScreenWidthPx + x1, 0, static_cast<std::size_t>(x2 - x1 + 1));
  }
  // The texts drawn there are gone from the screen, and from its reading.
  device::ForgetDrawnTextsIn(x1, y1, x2, y2);
  device::gfx::Touch();
}

void SetBkColor(int colour) {
  TheScreen().palette[0] = device::gfx::Colour(colour);
  device::gfx::Touch();
}

int GetBkColor() { return TheScreen().palette[0]; }

void SetColor(int colour) { state.colour = device::gfx::Colour(colour); }
int GetColor() { return state.colour; }

void SetFillStyle(int pattern, int colour) {
  state.fillPattern = (pattern >= EmptyFill && pattern <= LineFill) ? pattern : SolidFill;
  state.fillColour = device::gfx::Colour(colour);
}

// Lines are always solid and one pixel wide.
void SetLineStyle(int style, unsigned pattern, int thickness) {
  (void)style;
  (void)pattern;
  (void)thickness;
}

void MoveTo(int x, int y) {
  state.curX = x;
  state.curY = y;
}
int GetX() { return state.curX; }
int GetY() { return state.curY; }

// ---- drawing --------------------------------------------------------------------

void PutPixel(int x, int y, int colour) {
  if (!state.active) return;
  device::gfx::MakeCanvas().Put(x, y, device::gfx::Colour(colour));
  device::gfx::Touch();
}

int GetPixel(int x, int y) {
  if (!state.active) return 0;
  const int ax = x + state.view.x1, ay = y + state.view.y1;
  if (ax < 0 || ay < 0 || ax > device::gfx::kMaxX || ay > device::gfx::kMaxY) return 0;
  return TheScreen().pixels[static_cast<std::size_t>(ay * device::kScreenWidthPx + ax)];
}

void Line(int x1, int y1, int x2, int y2) {
  if (!state.active) return;
  device::gfx::LineRel(device::gfx::MakeCanvas(), x1, y1, x2, y2,
                       device::gfx::Colour(state.colour));
  device::gfx::Touch();
}

void LineTo(int x, int y) {
  Line(state.curX, state.curY, x, y);
  state.curX = x;
  state.curY = y;
}

void Rectangle(int x1, int y1, int x2, int y2) {
  if (!state.active) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  const std::uint8_t colour = device::gfx::Colour(state.colour);
  device::gfx::LineRel(c, x1, y1, x2, y1, colour);
  device::gfx::LineRel(c, x2, y1, x2, y2, colour);
  device::gfx::LineRel(c, x2, y2, x1, y2, colour);
  device::gfx::LineRel(c, x1, y2, x1, y1, colour);
  device::gfx::Touch();
}

void Circle(int x, int y, int radius) { Ellipse(x, y, 0, 360, radius, radius); }

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  Ellipse(x, y, startAngle, endAngle, radius, radius);
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  if (!state.active) return;
  const device::gfx::AngleRange range = device::gfx::RangeOf(startAngle, endAngle);
  if (range.empty) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  device::gfx::ArcAbs(c, x + c.ox, y + c.oy, device::gfx::Radius(xRadius),
                      device::gfx::Radius(yRadius), range, device::gfx::Colour(state.colour));
  device::gfx::Touch();
}

void Bar(int x1, int y1, int x2, int y2) {
  if (!state.active) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1 + c.oy, c.cy1), bottom = std::min(y2 + c.oy, c.cy2);
  for (int ay = top; ay <= bottom; ++ay) device::gfx::FillSpanAbs(c, x1 + c.ox, x2 + c.ox, ay);
  device::gfx::Touch();
}

void FillPoly(int numPoints, const PointType* points) {
  if (!state.active || numPoints <= 0 || points == nullptr) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  device::gfx::FillPolyAbs(c, numPoints, points);
  const std::uint8_t colour = device::gfx::Colour(state.colour);
  for (int i = 0; i < numPoints; ++i) {
    const PointType& p = points[i];
    const PointType& q = points[(i + 1) % numPoints];
    device::gfx::LineRel(c, p.x, p.y, q.x, q.y, colour);
  }
  device::gfx::Touch();
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  if (!state.active) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  const device::gfx::AngleRange full = device::gfx::RangeOf(0, 360);
  const int rx = device::gfx::Radius(xRadius), ry = device::gfx::Radius(yRadius);
  device::gfx::FillEllipsePieceAbs(c, x + c.ox, y + c.oy, rx, ry, 0, 360, full);
  device::gfx::ArcAbs(c, x + c.ox, y + c.oy, rx, ry, full, device::gfx::Colour(state.colour));
  device::gfx::Touch();
}

void Sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  if (!state.active) return;
  const device::gfx::AngleRange range = device::gfx::RangeOf(startAngle, endAngle);
  if (range.empty) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  const int rx = device::gfx::Radius(xRadius), ry = device::gfx::Radius(yRadius);
  const int axc = x + c.ox, ayc = y + c.oy;
  device::gfx::FillEllipsePieceAbs(c, axc, ayc, rx, ry, startAngle, endAngle, range);
  const std::uint8_t colour = device::gfx::Colour(state.colour);
  device::gfx::ArcAbs(c, axc, ayc, rx, ry, range, colour);
  // The two radii, to the ends of the arc.
  for (const int a : {startAngle, endAngle}) {
    const device::gfx::Offset end = device::gfx::OutlinePointAt(rx, ry, a);
    device::gfx::LineAbs(c, axc, ayc, axc + end.dx, ayc - end.dy, colour);
  }
  device::gfx::Touch();
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  Sector(x, y, startAngle, endAngle, radius, radius);
}

// ---- screen images ----------------------------------------------------------------

ImageBuffer::ImageBuffer(std::size_t bytes)
    : data_(std::make_unique<std::uint8_t[]>(bytes)), size_(bytes) {
  ++device::gfx::imagesTaken;
}

ImageBuffer::~ImageBuffer() { Release(); }

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : data_(std::move(other.data_)), size_(other.size_) {
  other.size_ = 0;
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::move(other.data_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

void ImageBuffer::Release() {
  if (data_ == nullptr) return;
  data_.reset();
  size_ = 0;
  --device::gfx::imagesTaken;
}

int ImagesTaken() { return device::gfx::imagesTaken; }

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const long w = std::labs(static_cast<long>(x2) - x1) + 1;
  const long h = std::labs(static_cast<long>(y2) - y1) + 1;
  const std::size_t bytes = device::gfx::ImageBytes(w, h);
  return bytes > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                      : static_cast<unsigned>(bytes);
}

void GetImage(int x1, int y1, int x2, int y2, ImageBuffer& image) {
  if (!state.active || !image.Taken()) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long w = static_cast<long>(x2) - x1 + 1, h = static_cast<long>(y2) - y1 + 1;
  if (w > 0xFFFF || h > 0xFFFF || device::gfx::ImageBytes(w, h) > image.Size()) return;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  std::uint8_t* out = image.Data();
  device::gfx::WriteHeader(out, static_cast<unsigned>(w), static_cast<unsigned>(h));
  out += device::gfx::kHeaderBytes;
  const int ax1 = x1 + c.ox, ay1 = y1 + c.oy;
  // The columns of each row that lie inside the clip rectangle.
  const long from = std::max<long>(ax1, c.cx1), to = std::min<long>(ax1 + w - 1, c.cx2);
  for (long r = 0; r < h; ++r, out += w) {
    const long ay = ay1 + r;
    if (ay < c.cy1 || ay > c.cy2 || from > to) {
      std::memset(out, device::gfx::kNotSaved, static_cast<std::size_t>(w));
      continue;
    }
    const long left = from - ax1, inside = to - from + 1;
    std::memset(out, device::gfx::kNotSaved, static_cast<std::size_t>(left));
    std::memcpy(out + left, c.pixels + ay * device::kScreenWidthPx + from,
                static_cast<std::size_t>(inside));
    std::memset(out + left + inside, device::gfx::kNotSaved,
                static_cast<std::size_t>(w - left - inside));
  }
}

void PutImage(int x, int y, const ImageBuffer& image, int op) {
  if (!state.active || !image.Taken() || op != NormalPut) return;
  if (image.Size() < device::gfx::kHeaderBytes) return;
  const std::uint8_t* in = image.Data();
  const long w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
  if (device::gfx::ImageBytes(w, h) > image.Size()) return;
  in += device::gfx::kHeaderBytes;
  const device::gfx::Canvas c = device::gfx::MakeCanvas();
  const long ax = static_cast<long>(x) + c.ox, ay0 = static_cast<long>(y) + c.oy;
  for (long r = 0; r < h; ++r, in += w) {
    const long ay = ay0 + r;
    if (ay < c.cy1 || ay > c.cy2) continue;
    std::uint8_t* row = c.pixels + ay * device::kScreenWidthPx;
    // Copy each run of saved pixels, clipped to the clip rectangle.
    long col = 0;
    while (col < w) {
      while (col < w && in[col] == device::gfx::kNotSaved) ++col;
      const void* stop =
          std::memchr(in + col, device::gfx::kNotSaved, static_cast<std::size_t>(w - col));
      const long end = stop ? static_cast<const std::uint8_t*>(stop) - in : w;
      const long from = std::max<long>(ax + col, c.cx1), to = std::min<long>(ax + end - 1, c.cx2);
      if (from <= to)
        std::memcpy(row + from, in + (from - ax), static_cast<std::size_t>(to - from + 1));
      col = end;
    }
  }
  device::gfx::Touch();
}
