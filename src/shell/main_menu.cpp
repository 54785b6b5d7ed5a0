#include "shell/main_menu.h"

#include <string>

#include "pc/crt.h"
#include "shell/colours.h"
#include "shell/input_fields.h"
#include "shell/toolkit.h"

namespace vd {

void DrawMainMenu(Program& p, int cursor, bool whole) {
  pc::Crt& crt = p.crt;
  const bool colourScheme = p.g.MonitorType != kMonoMonitor;
  if (whole) {
    crt.Window(1, 1, 80, 25);
    crt.TextBackground(colour::kBlue);
    crt.ClrScr();
    crt.Window(19, 4, 66, 22);  // the shadow
    crt.TextBackground(colour::kBlack);
    crt.ClrScr();
    DrawFramedBox(p, 17, 3, 47, 18, BoxColour::kCyan);
    crt.Window(18, 4, 65, 21);
    crt.GotoXY(1, 1);
    crt.WriteLn("  Valdrune         " + p.g.VersionText.str());
    crt.WriteLn(p.g.MenuCreditLine);
    crt.WriteLn();
    const std::string rule(46, static_cast<char>(196));
    crt.Write(rule);
    if (colourScheme) crt.TextBackground(colour::kMagenta);
    crt.WriteLn();
    crt.WriteLn("               M A I N   M E N U              ");
    if (colourScheme) crt.TextBackground(colour::kCyan);
    crt.WriteLn(rule);
    crt.WriteLn();
  } else {
    crt.GotoXY(1, 8);
  }
  crt.TextColor(colour::kYellow);
  for (int i = 1; i <= 8; ++i) {
    HighlightMenuItem(p, cursor, i, 3);
    crt.WriteLn(kMainMenuItems[i - 1]);
  }
  crt.TextColor(colour::kWhite);
  crt.TextBackground(colourScheme ? colour::kCyan : colour::kBlack);
  crt.WriteLn();
  crt.Write("    Use cursor keys or 1-7 to make choice");
}

int RunMainMenu(Program& p) {
  GlobalState& g = p.g;
  g.MenuCursor = g.MainMenuPosition;
  int choice = 0;
  DrawMainMenu(p, g.MenuCursor, true);
  for (;;) {
    const KeyPress k = ReadKeyPress(p);
    const int scan = k.ch == 0 ? k.scan : ' ';
    if (scan == 72 || scan == 75) --g.MenuCursor;
    if (scan == 80 || scan == 77) ++g.MenuCursor;
    if (g.MenuCursor > 8) g.MenuCursor = 1;
    if (g.MenuCursor < 1) g.MenuCursor = 8;
    DrawMainMenu(p, g.MenuCursor, false);
    const int c = (k.ch >= 'a' && k.ch <= 'z') ? k.ch - 'a' + 'A' : k.ch;
    if (c >= '1' && c <= '7') choice = c - '0';
    if (c == 'X') choice = 8;
    if (c == 13 || choice != 0) break;
  }
  if (choice == 0) choice = g.MenuCursor;
  p.crt.Window(1, 1, 80, 25);
  p.crt.TextBackground(colour::kBlue);
  g.MainMenuPosition = static_cast<std::int16_t>(choice);
  return choice;
}

}  // namespace vd
