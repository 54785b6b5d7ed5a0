#pragma once
// The key line at the bottom of every graphics screen: colour / black-on-white switch and the
// print dialog for the Epson and HP dumps.

#include <cstdint>

#include "shell/modes.h"
#include "shell/program.h"

namespace vd {

// Graphics stays active; the caller closes it.
void GraphicsKeyLine(Program& p, KeyLineMode mode);

}  // namespace vd
