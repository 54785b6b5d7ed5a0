#include "gfxprint/key_line.h"

#include "gfxprint/dumps.h"
#include "gfxprint/printer_device.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "shell/input_fields.h"

namespace vd {

namespace {

void ClearKeyLine(Program& p) {
  p.bgi.clearviewport();
}

// Black on white shows every drawn colour as black; the colour numbers of the picture stay.
void SwitchColours(Program& p) {
  pc::Bgi& g = p.bgi;
  if (g.getbkcolor() == 0) {
    g.setbkcolor(15);
    for (int i = 1; i <= 15; ++i) g.setpalette(i, 0);
  } else {
    g.setbkcolor(0);
    g.setallpalette(g.getdefaultpalette());
  }
}

void PrintDialog(Program& p) {
  pc::Bgi& g = p.bgi;
  ClearKeyLine(p);
  if (!PrinterReady(p)) {
    g.outtext("Printer not ready!");
    p.clock.Delay(1500);
    return;
  }
  g.outtext("[E]pson dot matrix printer  or  [H]P Laserjet/Deskjet ?");
  const char printer = ReadChoice(p, 'E', 'H', 'X');
  ClearKeyLine(p);
  char orientation = 'X';
  if (p.g.EscapeFlag != 1) {
    g.outtext("[P]ortrait  or  [L]andscape  ?");
    orientation = ReadChoice(p, 'P', 'L', 'X');
    ClearKeyLine(p);
  }
  if (p.g.EscapeFlag != 1) {
    const int landscape = orientation == 'L' ? 1 : 0;
    const bool printed =
        printer == 'E' ? EpsonDump(p, landscape ? 0 : 1, landscape) : LaserJetDump(p, landscape);
    if (!printed) {
      // The dump set the viewport to the whole screen: the key line is set again for the note.
      g.setviewport(1, g.getmaxy() - 8, g.getmaxx() - 1, g.getmaxy(), true);
      ClearKeyLine(p);
      g.outtext(kPrintFailedText);
      p.clock.Delay(1500);
    }
  }
  // An Esc in the dialog or the dump must not abandon the picture's activity.
  p.g.EscapeFlag = 0;
}

int UpperCase(int key) {
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace

void GraphicsKeyLine(Program& p, KeyLineMode mode) {
  pc::Bgi& g = p.bgi;
  int key = 0;
  do {
    g.setviewport(1, g.getmaxy() - 8, g.getmaxx() - 1, g.getmaxy(), true);
    ClearKeyLine(p);
    if (mode == KeyLineMode::kInteractive) {
      g.outtext("[P]rintout, [B]&W Display, SPACE BAR: Main Menu...");
      key = UpperCase(p.keyboard.ReadKey());
      if (key == 0) p.keyboard.ReadKey();  // an extended key: ignored
    } else {
      key = mode == KeyLineMode::kPrintAtOnce ? 'P' : 'B';
    }
    if (key == 'B')
      SwitchColours(p);
    else if (key == 'P')
      PrintDialog(p);
  } while (mode == KeyLineMode::kInteractive && key != pc::key::kSpace && key != pc::key::kEsc);
}

}  // namespace vd
