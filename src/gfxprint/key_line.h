#pragma once
// The key line at the bottom of every graphics screen: colour / black-on-white switch and the
// print dialog for the Epson and HP dumps.

#include <cstdint>

#include "shell/program.h"

namespace vd {

// Mode 0: interactive until SPACE or Esc; 1: print at once; 2: switch colour / black on white.
// Graphics stays active; the caller closes it.
void GraphicsKeyLine(Program& p, std::uint8_t mode);

}  // namespace vd
