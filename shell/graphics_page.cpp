#include "shell/graphics_page.h"

#include "device/crt.h"
#include "device/graph.h"
#include "shell/data_path.h"
#include "shell/keys.h"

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

}  // namespace

void OpenGraphicsFrom(CpString& directory) {
  DirectVideo = false;
  for (;;) {
    int driver = Detect;
    int mode = 0;
    InitGraph(driver, mode, directory);
    const int result = GraphResult();
    if (result == grOk) break;
    const CpString message = "Graphics error: "_cp + GraphErrorMsg(result);
    WriteLn(message);
    // A driver that cannot be read is asked for again like a missing one:
    // another directory may hold one the user may read.
    if (result != grFileNotFound && result != grIOerror) HaltWithError(1, message);
    WriteLn(kFloppyPrompt);
    WriteLn(kPathPrompt);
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
  OutTextXY(midX, MaxY - 23, "Use PgUp key go to last page; use PgDn key go to next page"_cp);
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(midX, 2, title);
  const int h = TextHeight("M"_cp);
  SetViewPort(0, h + 4, MaxX, MaxY - (h + 4), true);
  SetColor(Red);
  SetLineStyle(SolidLn, 0, NormWidth);
  ViewPortType view;
  GetViewSettings(view);
  Rectangle(0, 0, view.x2 - view.x1, view.y2 - view.y1);
  SetViewPort(1, h + 5, MaxX - 1, MaxY - (h + 5), true);
}
