#include "timetable/report.h"

namespace vd {

void WriteReport(Program&, char, int, int) {}
void CloseReportFile(Program&) {}
void WriteSpaces(Program&, int) {}

}  // namespace vd
