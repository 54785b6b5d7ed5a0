#pragma once
// The printer device shared by every printing path: opened once at start-up, and its status.

#include "shell/program.h"

namespace vd {

// Start-up step 1. The host printer reaches its device per job, so this only makes sure nothing of
// a raw dump is pending from before.
void OpenPrinterDevice(Program& p);
// True when the printer can take output now.
bool PrinterReady(Program& p);

}  // namespace vd
