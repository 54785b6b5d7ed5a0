#pragma once
// The printer's status, shared by every printing path. The host printer reaches its device per
// job (a spooler job, or the file or device of VALDRUNE_PRINTER opened for each dump), so nothing
// is opened at start-up or held open for the run.

#include <string_view>

#include "pc/printer.h"
#include "shell/program.h"

namespace vd {

// What every printing path says when the printer did not take its output.
inline constexpr std::string_view kPrintFailedText = "The printout failed";
// True when the printer can take output now.
inline bool PrinterReady(Program& p) {
  return p.printer.Ready();
}

}  // namespace vd
