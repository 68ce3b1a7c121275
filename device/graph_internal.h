// State of the graphics device shared by its implementation files (state and
// primitives in graph.cpp, text in graph_text.cpp, the mode's start in
// graph_mode.cpp). Not for the program's code.
#pragma once

#include <cstdint>
#include <string>

#include "device/graph.h"
#include "device/host/host.h"

namespace device::gfx {

struct GraphState {
  bool active = false;  // in graphics mode
  int result = grOk;    // GraphResult
  ViewPortType view{0, 0, 639, 479, true};
  int colour = White;
  int fillPattern = SolidFill;
  int fillColour = White;
  int curX = 0, curY = 0;  // current position, viewport-relative
  int font = DefaultFont, direction = HorizDir, size = 1;
  int hJustify = LeftText, vJustify = TopText;
};

GraphState& State();

// Plots one pixel at viewport-relative (x, y) in a palette index, clipped to the
// viewport when clipping is on and always to the screen.
void Plot(int x, int y, int colour);
// A horizontal run from x1 to x2 (inclusive, any order) on viewport row y.
void HSpan(int x1, int x2, int y, int colour);
// Marks the screen changed, once a drawing call (Plot and HSpan do not), so the
// hosts present it.
void MarkScreenChanged();
// Every pixel black and the palette the identity, as entering the mode leaves
// them.
void ResetScreenForGraphics();
// Tells the host of a graphics event (InitGraph, CloseGraph ...).
void ReportEvent(DeviceEvent::Kind kind, long value);

// The driver file: palette and the 8 x 8 glyphs of the default font. It is
// the program's own, fixed file: anything but the file it ships is damaged.
enum class DriverLoad { Loaded, Missing, PermissionDenied, Damaged };
DriverLoad LoadDriver(const std::string& directoryPrefix);
// The 8 x 8 glyph rows of a CP437 code (most significant bit left).
const std::uint8_t* DefaultGlyph(std::uint8_t code);
// Loads the four stroked fonts from the driver directory; a missing, damaged
// or unreadable font file leaves that font unavailable (text falls back to
// DefaultFont). A damaged or unreadable one is named on stderr, once a run.
void LoadStrokedFonts(const std::string& directoryPrefix);
// How many times this process has read the driver or a font file: a file is
// read again only when its stamp (device/file_stamp.h) changed since.
std::uint64_t DataFilesRead();
// Whether the bytes are a stroked font file whose structure holds together.
bool IsStrokedFontFile(const std::string& bytes);
// The SHA-256 digests (hex) of the stroked fonts the program ships, by font
// number (TriplexFont to GothicFont; 0 unused), made by the build from the
// font files in data/.
extern const char* const kShippedFontDigests[5];
// Whether bytes are the font the program ships under that number, whole.
bool IsShippedStrokedFont(int font, const std::string& bytes);
// Text state back to the defaults (InitGraph).
void ResetText();
// Forgets which font files were named on stderr (a new run).
void ResetFontReports();

// The whole graphics device back to its state at program start (text mode,
// no fonts loaded); the runtime calls it before the program runs.
void ResetGraphics();

// Joins a directory prefix and a file name, adding the separator when the
// prefix is neither empty nor ends in one.
std::string JoinPath(const std::string& directoryPrefix, const char* fileName);

}  // namespace device::gfx
