#include "shell/toolkit.h"

namespace vd {

void DrawHourMinute(Program&, long double, char, char, int, int) {}

}  // namespace vd
