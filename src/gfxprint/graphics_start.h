#pragma once
// Switching between the text screen and graphics: the built-in display drivers, entering graphics
// with its adapter rules, and the graphics error screen.

#include "shell/program.h"

namespace vd {

// Once at start-up: registers the CGA, EGA-VGA and Hercules drivers; a rejected one gets a line.
void RegisterDisplayDrivers(Program& p);
// From the text screen. EscapeFlag 1 afterwards: graphics did not start (the error screen was
// shown). Otherwise graphics is active, cleared and at its defaults, and AspectFactor is set.
void EnterGraphicsMode(Program& p);
// 480 / maxy, but exactly 1 for a 640 x 400 screen.
long double AspectFactorFor(int maxy);

}  // namespace vd
