#pragma once
// Main-menu choices 1 and 2: the prayer times of one day and the timetable of one month, from
// place selection to the finished report.

#include "shell/program.h"

namespace vd {

void RunOneDay(Program& p);
void RunOneMonth(Program& p);

}  // namespace vd
