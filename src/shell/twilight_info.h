#pragma once

#include "shell/program.h"

namespace vd {

// The fixed page on twilight at high latitudes; waits for SPACE (or Esc).
void ShowTwilightInfo(Program& p);

}  // namespace vd
