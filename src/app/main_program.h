#pragma once

#include "shell/program.h"

namespace vd {

// Start-up, the main loop and the closing notice. Returns the exit code; the run-time error exit
// and the halt of a failed atlas creation unwind as pc::RuntimeError and pc::ProgramExit.
int MainProgram(Program& p);

}  // namespace vd
