#include "timetable/report.h"

#include <cmath>
#include <cstdio>

#include "astro/calculation_methods.h"
#include "astro/calculation_text.h"
#include "calendar/calendar.h"
#include "calendar/hijri.h"
#include "gfxprint/printer_device.h"
#include "numeric/rounding.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "shell/colours.h"
#include "shell/day_state.h"
#include "shell/input_fields.h"
#include "shell/toolkit.h"

namespace vd {

namespace {

std::string Num(long long n) {
  return std::to_string(n);
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view("?");
}

void WriteLines(pc::Crt& crt, const std::vector<std::string>& lines) {
  for (const auto& l : lines) crt.WriteLn(l);
}

bool IsDiskTarget(const ReportOutput& out) {
  return !out.Target.empty() && out.Target.str() != "PRN";
}

// The warning for a report that did not reach the disk or the printer; the window and cursor of
// the screen report are kept so that it can go on where it was.
void WarnReportLost(Program& p, const ReportOutput& out) {
  pc::Crt& crt = p.crt;
  const int left = crt.WindowLeft(), top = crt.WindowTop(), right = crt.WindowRight(),
            bottom = crt.WindowBottom();
  const int x = crt.WhereX(), y = crt.WhereY();
  const int fg = crt.TextColorValue();
  const bool printer = !IsDiskTarget(out);
  ShowWarning(p, printer ? kPrintFailedText : std::string_view("Unable to write to disk"), 12);
  p.clock.Delay(printer ? 2000 : 3000);
  crt.Window(left, top, right, bottom);
  crt.GotoXY(x, y);
  crt.TextColor(fg);
  crt.TextBackground(colour::kBlue);
}

// The report file on its target again: the printer's text device, or the disk file emptied.
void OpenReportFile(Program& p, ReportOutput& out) {
  GlobalState& g = p.g;
  if (out.Target.str() == "PRN") {
    auto sink = p.printer.OpenText();
    g.LastIoResult = sink ? pc::io::kOk : pc::io::kDeviceReadFault;
    if (sink) out.File.Attach(std::move(sink));
  } else {
    g.LastIoResult = static_cast<std::int16_t>(p.disk.RewriteText(out.File, out.Target));
  }
  // A report that cannot be begun after the dialog found the way clear would be lost without a
  // word.
  if (g.LastIoResult != 0) WarnReportLost(p, out);
}

void WriteFileLines(ReportOutput& out, const std::vector<std::string>& lines) {
  for (const auto& l : lines) out.File.WriteLn(l);
}

// Shown for every one-day report and on day 1 of a table. False after Esc.
bool DestinationDialog(Program& p, ReportOutput& out, ReportKind kind) {
  GlobalState& g = p.g;
  pc::Crt& crt = p.crt;
  crt.ClrScr();
  crt.GotoXY(1, 8);
  crt.WriteLn("Printout (P),   Save to Disc (D)   or   Screen Only (ENTER) ? ");
  for (;;) {
    const KeyPress k = ReadKeyPress(p);
    if (k.ch == 0) continue;
    const int c = (k.ch >= 'a' && k.ch <= 'z') ? k.ch - 'a' + 'A' : k.ch;
    if (c == 'P') {
      out.Target = "PRN";
      if (!PrinterReady(p)) {
        ShowWarning(p, "The Printer is not ready", 12);
        p.clock.Delay(2000);
        out.Target = "";
        crt.TextBackground(colour::kBlue);
      }
      return true;
    }
    if (c == 'D') {
      const std::string name = ReportFileName(g.PlaceName, kind, g.Day, g.Month);
      crt.Write("Data will be saved as a file called " + name);
      crt.WriteLn();
      out.Target = name;
      // Whether the file can be made is proved by beginning it; the trial is dropped unwritten,
      // so an old table of that name stays whole until the new one is complete.
      {
        pc::TextFile trial;
        g.LastIoResult = static_cast<std::int16_t>(p.disk.RewriteText(trial, name));
      }
      if (g.LastIoResult != 0) {
        ShowWarning(p, "Unable to write to disk", 12);
        out.Target = "";
        p.clock.Delay(3000);
        crt.TextBackground(colour::kBlue);
      }
      return true;
    }
    if (c == pc::key::kEnter) {
      out.Target = "";
      return true;
    }
    if (c == pc::key::kEsc) {
      g.EscapeFlag = 1;
      return false;
    }
  }
}

void WriteOneDay(Program& p, ReportOutput& out) {
  GlobalState& g = p.g;
  if (!DestinationDialog(p, out, ReportKind::kOneDay)) return;
  // The copy goes out first, so that a warning about it is seen before the report fills the
  // screen.
  if (!out.Target.empty()) {
    OpenReportFile(p, out);
    if (g.LastIoResult == 0) {
      WriteFileLines(out, OneDayFileLines(g));
      CloseReportFile(p, out);
    }
  }
  p.crt.ClrScr();
  WriteLines(p.crt, OneDayScreenLines(g));
}

// Day 1: the custom line question of a printed or saved table. True when it is to be used.
bool AskCustomLine(Program& p) {
  GlobalState& g = p.g;
  pc::Crt& crt = p.crt;
  crt.WriteLn();
  crt.Write("Do you want a custom line of text which will appear at top of table? (Y/N)");
  if (ReadChoice(p, 'Y', 'N', 'N') != 'Y' || g.EscapeFlag == 1) return false;
  crt.WriteLn();
  crt.WriteLn("The current custom line is:");
  crt.WriteLn();
  crt.TextColor(colour::kYellow);
  crt.WriteLn(g.CustomLine);
  crt.WriteLn();
  crt.TextColor(colour::kWhite);
  crt.WriteLn("Press ENTER to keep or enter a new line of text, maximum 60 characters:");
  crt.WriteLn();
  crt.TextColor(colour::kYellow);
  const std::string line = pc::ReadLine(crt, p.keyboard);
  if (!line.empty()) g.CustomLine = line;
  crt.TextColor(colour::kWhite);
  return true;
}

void WriteScreenHeading(Program& p) {
  GlobalState& g = p.g;
  pc::Crt& crt = p.crt;
  const TableLayout layout = MakeTableLayout(g.FajrOption, g.AsrOption, g.IshaOption);
  crt.ClrScr();
  crt.WriteLn(layout.RuleLine);
  crt.Write(g.PlaceName.str() + "  " + HourMinuteText(g.Latitude_DEG, 'N', 'S') + "  " +
            HourMinuteText(g.Longitude_DEG, 'E', 'W'));
  crt.GotoXY(34, crt.WhereY());
  crt.WriteLn("  " + UpperCaseCopy(MonthName(g.Month)) + " " + Num(g.Year));
  crt.Write("Reference Longitude " + HourMinuteText(g.ReferenceLongitude_DEG, 'E', 'W'));
  crt.GotoXY(34, crt.WhereY());
  crt.WriteLn("  Time zone: " + TimeZoneText(g.ReferenceLongitude_DEG) + " hrs");
  crt.Write(TableCalculationSlot(ReportOptionsOf(g)));
  crt.GotoXY(34, crt.WhereY());
  crt.WriteLn("  Height ASL: " + Num(g.Height_M) + "m     ");
  const std::vector<std::string> calculation = TableCalculationLines(ReportOptionsOf(g));
  for (const auto& l : calculation) crt.WriteLn(l);
  if (g.TownUsesSummerTime == 1) {
    const SummerPeriod s = SummerPeriodOfRun(g);
    crt.Write("Summer Time:   starts " + Num(s.StartDay) + "/" + Num(s.StartMonth) + "/" +
              Num(g.Year));
    crt.GotoXY(36, crt.WhereY());
    crt.WriteLn("finishes " + Num(s.EndDay) + "/" + Num(s.EndMonth) + "/" + Num(g.Year));
  } else {
    crt.WriteLn();
  }
  crt.WriteLn(layout.RuleLine);
  crt.TextBackground(colour::kMagenta);
  crt.Write(layout.ColumnHeader);
  crt.TextBackground(colour::kBlue);
  crt.WriteLn();
  crt.WriteLn(layout.RuleLine);
  crt.Window(1, 9 + static_cast<int>(calculation.size()), pc::Crt::kCols, pc::Crt::kRows);
}

// The screen table stops for a key before the day that would push an unseen day out of its
// window: under the heading of eight lines before day 16 only (days 16..31 then fit with the
// closing prompt); under a heading made longer by the calculation's lines sooner, and again
// wherever the rest of the month does not fit.
bool PageEndsBefore(int day, int daysInMonth, int headingExtra) {
  const int perPage = 15 - headingExtra;
  if (day <= 1 || (day - 1) % perPage != 0) return false;
  return day == perPage + 1 || day < daysInMonth;
}

void WriteMonthRow(Program& p, ReportOutput& out, int DayIndex, int DaysInMonth) {
  GlobalState& g = p.g;
  pc::Crt& crt = p.crt;
  if (DayIndex == 1) {
    if (!DestinationDialog(p, out, ReportKind::kMonth)) return;
    bool custom = false;
    if (!out.Target.empty()) {
      custom = AskCustomLine(p);
      // Made before the heading, so that a warning about it cannot cover the heading.
      OpenReportFile(p, out);
    }
    WriteScreenHeading(p);
    if (!out.Target.empty() && g.LastIoResult == 0) {
      out.Margin = FileMarginFor(g.AsrOption, g.IshaOption);
      WriteFileLines(out, TableFileHeading(g, custom));
    }
  }
  if (out.Target.empty() &&
      PageEndsBefore(g.Day, DaysInMonth,
                     static_cast<int>(TableCalculationLines(ReportOptionsOf(g)).size()))) {
    const int noted = crt.WhereY();
    crt.WriteLn();
    crt.Write("Press any key to continue...");
    const KeyPress k = ReadKeyPress(p);
    if (k.ch == pc::key::kEsc) {
      g.EscapeFlag = 1;
      return;
    }
    crt.GotoXY(1, crt.WhereY());
    crt.ClrEol();
    crt.GotoXY(1, noted);
  }
  crt.WriteLn(TableRow(g, false));
  const bool toFile = !out.Target.empty() && g.LastIoResult == 0 && out.File.IsOpen();
  if (toFile) out.File.WriteLn(out.Margin.str() + TableRow(g, true));
  if (DayIndex == DaysInMonth && toFile) {
    WriteFileLines(out, TableNotes(g));
    CloseReportFile(p, out);
  }
}

}  // namespace

ReportOptions ReportOptionsOf(const GlobalState& g) {
  return {g.FajrOption,  g.AsrOption,        g.IshaOption,        g.TwilightAngle,
          g.Calculation, g.CustomLine.str(), g.VersionText.str(), g.CreditLine.str()};
}

Day DayOfState(const GlobalState& g) {
  Day d;
  d.Date = {g.Year, g.Month, g.Day};
  d.Clock = {g.ReferenceLongitude_DEG, g.SummerTimeInForce == 1,
             g.SummerTimeInForce == 1 ? g.SummerShift_HOURS : 0};
  d.Sun = g.Sun;
  d.Times = g.Times;
  d.Hijri = g.Hijri.Date;
  d.IshaInRamadan = g.Hijri.IshaInRamadan;
  return d;
}

TableSummary SummaryOfState(const GlobalState& g) {
  return {g.SummerHourSeen == 1, g.SummerShift_HOURS, g.TwilightUndefinedSeen == 1};
}

bool TimeShown(const GlobalState& g, PrayerTime which) {
  return TimeShown(ReportOptionsOf(g), which);
}

std::vector<std::string> OneDayFileLines(const GlobalState& g) {
  return OneDayFileLines(ReportOptionsOf(g), PlaceOfState(g), DayOfState(g));
}

std::vector<std::string> OneDayScreenLines(const GlobalState& g) {
  return OneDayScreenLines(ReportOptionsOf(g), PlaceOfState(g), DayOfState(g));
}

std::vector<std::string> TableFileHeading(const GlobalState& g, bool withCustomLine) {
  return TableFileHeading(ReportOptionsOf(g), PlaceOfState(g), YearClockOfState(g), DayOfState(g),
                          withCustomLine);
}

std::string TableRow(const GlobalState& g, bool fileForm) {
  return TableRow(ReportOptionsOf(g), DayOfState(g), fileForm);
}

std::vector<std::string> TableNotes(const GlobalState& g) {
  return TableNotes(ReportOptionsOf(g), SummaryOfState(g));
}

void WriteReport(Program& p, ReportOutput& out, ReportKind kind, int DayIndex, int DaysInMonth) {
  if (kind == ReportKind::kMonth)
    WriteMonthRow(p, out, DayIndex, DaysInMonth);
  else
    WriteOneDay(p, out);
}

void CloseReportFile(Program& p, ReportOutput& out) {
  if (!out.File.IsOpen()) return;
  const bool ok = out.File.Close();
  // A disk that filled up, or a print job the printer did not take, must not go without a word.
  if (!ok) WarnReportLost(p, out);
}

}  // namespace vd
