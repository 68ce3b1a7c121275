#include "shell/graphics_page.h"

#include <optional>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "shell/data_path.h"
#include "shell/keys.h"
#include "shell/message.h"

std::int16_t MaxX = 639;
std::int16_t MaxY = 479;

namespace {

constexpr CpStr kFloppyPrompt = "If you use floppy disk, please enter the drive;"_cp;
constexpr CpStr kPathPrompt = "If you have installed programs, please enter the full path:"_cp;

// A typed directory names a folder; its files are found inside it.
CpString WithSeparator(CpString directory) {
  if (!directory.empty() && !IsPathSeparator(directory.bytes().back()))
    directory.Append(static_cast<std::uint8_t>(kPathSeparator));
  return directory;
}

// The line the text screen shows when graphics mode cannot be entered, whole
// for each error (GraphErrorMsg's text after "Graphics error: " in English).
ShownText GraphicsErrorLine(int result) {
  switch (result) {
    case grNoInitGraph:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/not initialized",
                     "Graphics error: Graphics not initialized (use InitGraph)"_cp);
    case grNotDetected:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/not detected",
                     "Graphics error: Graphics hardware not detected"_cp);
    case grFileNotFound:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/driver missing",
                     "Graphics error: Device driver file not found (VGA16.DRV)"_cp);
    case grInvalidDriver:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/driver damaged", "Graphics error: VGA16.DRV is damaged"_cp);
    case grIOerror:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/driver unreadable",
                     "Graphics error: VGA16.DRV cannot be read (permission denied)"_cp);
    case grNoLoadMem:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/no memory",
                     "Graphics error: Not enough memory to load driver"_cp);
    case grError:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/other", "Graphics error: Graphics error"_cp);
    default:
      // Translators: the error screen's line (and standard error's) when the
      // graphics screen cannot be opened: at most 79 columns. Keep VGA16.DRV.
      return Message("graphics error/unknown", "Graphics error: Unknown graphics error"_cp);
  }
}

// A shown text on the CP437 text screen's terms (every letter of the
// catalogue's languages that CP437 has; '?' for one it has not).
CpString OnTextScreen(const ShownText& text) {
  if (!text.IsTranslated()) return text.english;
  const std::string_view utf8 = text.translated->bytes();
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = cp437::FromUnicode(cp437::NextCharacter(utf8, i));
    bytes += static_cast<char>(code >= 0 ? code : '?');
  }
  return CpString::FromBytes(bytes);
}

}  // namespace

void OpenGraphicsFrom(CpString& directory) {
  DirectVideo = false;
  for (;;) {
    int driver = Detect;
    int mode = 0;
    InitGraph(driver, mode, directory);
    const int result = GraphResult();
    if (result == grOk) break;
    const ShownText message = GraphicsErrorLine(result);
    WriteLn(message);
    // A driver that cannot be read is asked for again like a missing one:
    // another directory may hold one the user may read.
    if (result != grFileNotFound && result != grIOerror) HaltWithError(1, OnTextScreen(message));
    // Translators: the prompt for the directory of the graphics driver, two
    // lines of the text screen, at most 79 columns each.
    WriteLn(Message("driver prompt/first line", kFloppyPrompt));
    WriteLn(Message("driver prompt/second line", kPathPrompt));
    // Typed on the CP437 screen; the file system takes UTF-8, as GetDir gives it.
    directory =
        WithSeparator(CpString::FromBytes(cp437::ToUtf8(ReadTypedLine(kOfferLine).bytes())));
    WriteLn();
  }
  MaxX = static_cast<std::int16_t>(GetMaxX());
  MaxY = static_cast<std::int16_t>(GetMaxY());
}

void OpenGraphics() { OpenGraphicsFrom(DataPath); }

void OpenLessonPage(CpStr title) {
  const int midX = static_cast<int>(static_cast<unsigned>(MaxX) / 2);
  ClearDevice();
  SetColor(Green);
  SetTextJustify(CenterText, TopText);
  SetViewPort(0, 0, MaxX, MaxY, true);
  SetTextStyle(SansSerifFont, HorizDir, 1);
  // Translators: the footer of a lesson's picture, centred under it, in the
  // small stroked font: at most 636 pixels (as wide as the English is 430).
  const ShownText footer =
      Message("picture/footer", "Use PgUp key go to last page; use PgDn key go to next page"_cp);
  if (footer.IsTranslated() && TextWidth(footer) > MaxX - 3) {
    // Too wide for one row: two rows of the 8-pixel letters in the band
    // under the picture.
    SetTextStyle(DefaultFont, HorizDir, 1);
    const std::vector<std::string> rows =
        device::WrapMeasured(footer.translated->bytes(), MaxX - 3, [](std::string_view text) {
          const std::optional<Utf8Str> shown = Utf8Str::Validate(text);
          return shown ? TextWidth(*shown) : 0;
        });
    if (rows.size() > 2) device::NoteOverflow("picture/footer");
    for (std::size_t i = 0; i < rows.size() && i < 2; ++i)
      if (const std::optional<Utf8Str> row = Utf8Str::Validate(rows[i]))
        OutTextXY(midX, MaxY - 20 + 10 * static_cast<int>(i), *row);
  } else {
    OutTextXY(midX, MaxY - 23, footer);
  }
  SetTextStyle(DefaultFont, HorizDir, 2);
  const ShownText shownTitle = Message("picture/title", title);
  const int h = TextHeight("M"_cp);
  if (shownTitle.IsTranslated() && TextWidth(shownTitle) > MaxX - 3) {
    // A translated title too wide for the 16-pixel letters takes the 8-pixel
    // ones, on two rows when it needs them, in the same band.
    SetTextStyle(DefaultFont, HorizDir, 1);
    const std::vector<std::string> rows =
        device::WrapMeasured(shownTitle.translated->bytes(), MaxX - 3, [](std::string_view text) {
          const std::optional<Utf8Str> shown = Utf8Str::Validate(text);
          return shown ? TextWidth(*shown) : 0;
        });
    if (rows.size() > 2) device::NoteOverflow("picture/title");
    for (std::size_t i = 0; i < rows.size() && i < 2; ++i)
      if (const std::optional<Utf8Str> row = Utf8Str::Validate(rows[i]))
        OutTextXY(midX, rows.size() == 1 ? 6 : 2 + 8 * static_cast<int>(i), *row);
    SetTextStyle(DefaultFont, HorizDir, 2);
  } else {
    OutTextXY(midX, 2, shownTitle);
  }
  SetViewPort(0, h + 4, MaxX, MaxY - (h + 4), true);
  SetColor(Red);
  SetLineStyle(SolidLn, 0, NormWidth);
  ViewPortType view;
  GetViewSettings(view);
  Rectangle(0, 0, view.x2 - view.x1, view.y2 - view.y1);
  SetViewPort(1, h + 5, MaxX - 1, MaxY - (h + 5), true);
}
