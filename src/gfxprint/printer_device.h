#pragma once
// The printer device shared by every printing path: opened once at start-up, and its status.

#include "pc/printer.h"
#include "shell/program.h"

namespace vd {

// Start-up step 1. The host printer reaches its device per job (a spooler job, or the file or
// device of VALDRUNE_PRINTER opened for each dump), so nothing is held open for the run.
void OpenPrinterDevice(Program& p);
// True when the printer can take output now. Inline, so the timetable can ask it without linking
// the graphics printing.
inline bool PrinterReady(Program& p) {
  return p.printer.Ready();
}

}  // namespace vd
