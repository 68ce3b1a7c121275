// The 640 x 480, 16-colour graphics device, with the names, constants and effects
// of the classic graphics library the program's pictures were drawn with.
//
// Coordinates are integer pixels relative to the current viewport, x to the
// right, y downward. Angles are whole degrees counter-clockwise from 3 o'clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/cp437.h"
#include "device/utf8_text.h"

// Palette indices.
enum : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

// Results of InitGraph.
enum : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grError = -11,
  grIOerror = -12,  // the driver file may not be read
};

inline constexpr int Detect = 0;

enum : int { EmptyFill = 0, SolidFill = 1, LineFill = 2 };
enum : int { SolidLn = 0 };
enum : int { NormWidth = 1 };
enum : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
enum : int { HorizDir = 0 };
enum : int { LeftText = 0, CenterText = 1, RightText = 2 };
enum : int { BottomText = 0, TopText = 2 };
enum : int { NormalPut = 0 };

struct PointType {
  int x = 0;
  int y = 0;
};

struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clip = true;
};

// The name of the driver file InitGraph loads from its directory.
inline constexpr const char* kDriverFileName = "VGA16.DRV";

// ---- mode -------------------------------------------------------------------

// Enters graphics mode with the driver (and the stroked fonts) loaded from the
// directory `path` (a prefix: the file name is appended to it, with a separator
// added when `path` is neither empty nor ends in one). Sets GraphResult.
void InitGraph(int& driver, int& mode, CpStr path);
// The result of the last InitGraph, reset to grOk when read.
int GraphResult();
CpStr GraphErrorMsg(int code);
// Back to 80 x 25 text mode (cleared).
void CloseGraph();
int GetMaxX();
int GetMaxY();
int GetMaxColor();

// ---- state ------------------------------------------------------------------

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& view);
void ClearDevice();           // whole screen to colour 0, position (0, 0); the viewport stays
void ClearViewPort();         // viewport to colour 0, position (0, 0)
void SetBkColor(int colour);  // palette entry 0 shows that colour
int GetBkColor();
void SetColor(int colour);
int GetColor();
void SetFillStyle(int pattern, int colour);
void SetLineStyle(int style, unsigned pattern, int thickness);
void MoveTo(int x, int y);
int GetX();
int GetY();

// ---- drawing ----------------------------------------------------------------

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);  // both end points included
void LineTo(int x, int y);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// Filled with the fill pattern and colour; Bar draws no outline.
void Bar(int x1, int y1, int x2, int y2);
// Fill, then outline in the current colour.
void FillPoly(int numPoints, const PointType* points);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void Sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);

// ---- screen images ----------------------------------------------------------

// A screen-image buffer taken from the heap. Released by Release() or when it
// goes out of scope. ImagesTaken() counts the buffers currently held.
class ImageBuffer {
 public:
  ImageBuffer() = default;
  explicit ImageBuffer(std::size_t bytes);
  ~ImageBuffer();
  ImageBuffer(ImageBuffer&& other) noexcept;
  ImageBuffer& operator=(ImageBuffer&& other) noexcept;
  ImageBuffer(const ImageBuffer&) = delete;
  ImageBuffer& operator=(const ImageBuffer&) = delete;

  void Release();
  bool Taken() const { return data_ != nullptr; }
  std::size_t Size() const { return size_; }
  std::uint8_t* Data() { return data_.get(); }
  const std::uint8_t* Data() const { return data_.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};
int ImagesTaken();

// Bytes GetImage needs for the rectangle: a 4-byte header then one byte a pixel.
unsigned ImageSize(int x1, int y1, int x2, int y2);
// Saves the on-screen part of the rectangle (clipped to the viewport when
// clipping is on) into the buffer.
void GetImage(int x1, int y1, int x2, int y2, ImageBuffer& image);
// Copies a saved image back with its top left at (x, y); only NormalPut.
void PutImage(int x, int y, const ImageBuffer& image, int op);

// ---- text -------------------------------------------------------------------

void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);
void OutTextXY(int x, int y, CpStr text);  // the current position stays
void OutText(CpStr text);                  // advances the current position
int TextHeight(CpStr text);
int TextWidth(CpStr text);
// The same for UTF-8 text: a character with a CP437 code draws that code's
// glyph, so a CP437 string and its UTF-8 form draw the same pixels.
void OutTextXY(int x, int y, Utf8Str text);
void OutText(Utf8Str text);
int TextHeight(Utf8Str text);
int TextWidth(Utf8Str text);
// Whether the font (DefaultFont or a stroked font, as the last InitGraph
// loaded it) has a glyph for the character. A character a font lacks draws
// nothing and takes no room, so a text is checked before it is drawn. A
// stroked font whose file was missing answers as DefaultFont, which text in
// it falls back to.
bool FontDraws(int font, char32_t c);
