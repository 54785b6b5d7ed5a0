#include "astro/runs.h"

namespace vd {

void RunOneDay(Program&) {}
void RunOneMonth(Program&) {}

}  // namespace vd
