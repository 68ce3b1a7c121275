#include "program/program.h"

#include "device/crt.h"
#include "device/graph.h"
#include "device/progress.h"
#include "program/menu.h"
#include "shell/data_path.h"
#include "shell/text_page.h"
#include "title/title_screen.h"

void KinetraProgram() {
  InitDataPath();
  ShowTitleScreen();
  MainMenu();
  ReportProgress(ProgramQuit{});
  // Cleared in the colours still in force (the hint line's), so it turns black.
  Window(1, 1, 80, 25);
  ClrScr();
  SetTextColors(White, Black);
}
