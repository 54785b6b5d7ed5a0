#pragma once
// All text output of the prayer times: the destination dialog (screen only, printer, disk file),
// the one-day report and the rows of the monthly table, on the screen and as plain text lines.

#include "shell/program.h"

namespace vd {

// ReportKind 'd' (DayIndex and DaysInMonth 0) writes the one-day report; 'm' writes the row of day
// DayIndex of a DaysInMonth-day table, with the dialog and heading on day 1 and the notes on the
// last day. EscapeFlag is 1 afterwards when the user abandoned the output.
void WriteReport(Program& p, char ReportKind, int DayIndex, int DaysInMonth);
// Closes a table abandoned before its last day: the rows so far stay, without the notes.
void CloseReportFile(Program& p);
// n blanks to ReportFile; nothing when n <= 0.
void WriteSpaces(Program& p, int n);

}  // namespace vd
