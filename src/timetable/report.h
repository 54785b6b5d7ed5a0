#pragma once
// All text output of the prayer times: the destination dialog (screen only, printer, disk file),
// the one-day report and the rows of the monthly table, on the screen and as plain text lines.
// The lines are made by pure functions of the state, so the command line writes exactly what the
// printer and the disk get.

#include <string>
#include <string_view>
#include <vector>

#include "shell/global_state.h"
#include "shell/modes.h"
#include "shell/program.h"

namespace vd {

inline constexpr std::string_view kMonthNames[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

struct ClockTime {
  int hours = 0;
  int minutes = 0;
  bool operator==(const ClockTime&) const = default;
};
// Whole hours and rounded minutes of a time in decimal hours; 60 minutes carry into the hour.
// Every time is brought into 0:00..23:59: before midnight (below 0 h) it is the clock time of the
// evening before, at 24 h or more that of the morning after.
ClockTime ClockTimeOf(long double hours);
// The same clock time as minutes after the midnight that starts the day, not brought into the
// day: below 0 on the evening before, 1440 or more on the morning after. ClockTimeOf is this
// reading of the clock.
long ClockMinutesOf(long double hours);

// The nine times of a day, in the order of the one-day report.
enum class PrayerTime { kFajr7, kFajr, kSunrise, kZawal, kAsr1, kAsr2, kMaghrib, kIsha, kIsha7 };
inline constexpr PrayerTime kPrayerTimes[] = {
    PrayerTime::kFajr7,   PrayerTime::kFajr, PrayerTime::kSunrise,
    PrayerTime::kZawal,   PrayerTime::kAsr1, PrayerTime::kAsr2,
    PrayerTime::kMaghrib, PrayerTime::kIsha, PrayerTime::kIsha7};
long double TimeValue(const DayTimes& times, PrayerTime which);
// True where the reports show "??" instead of the time.
bool TimeUndefined(const DayTimes& times, PrayerTime which);
// True when the display options of the defaults show the time in the one-day report.
bool TimeShown(const GlobalState& g, PrayerTime which);

struct ClockTimes {
  ClockTime Fajr, Sunrise, Zawal, Asr1, Asr2, Maghrib, Isha, Fajr7, Isha7;
};
// The nine times of the day on the clock, valid or not.
ClockTimes ToClockTime(const DayTimes& times);

// The file name of a report: up to six letters and digits of the place name, then the day (one-day
// report) and "." with the first three letters of the month in capitals.
std::string ReportFileName(std::string_view placeName, ReportKind kind, int day, int month);

// The one-day report as the printer and the disk get it, line by line.
std::vector<std::string> OneDayFileLines(const GlobalState& g);
// The same report on the screen, written after the screen is cleared.
std::vector<std::string> OneDayScreenLines(const GlobalState& g);

// The rule and column heading of a table, shortened for the display options.
struct TableLayout {
  std::string RuleLine;
  std::string ColumnHeader;
};
TableLayout MakeTableLayout(int fajrOption, int asrOption, int ishaOption);
// Five blanks, or none when both Asr and both Isha columns are shown (the table is full width).
std::string FileMarginFor(int asrOption, int ishaOption);
// "0.0", "-5.0", "+5.5": the time zone of a reference longitude.
std::string TimeZoneText(double referenceLongitude);
// Blanks before a custom line that centre it over the rule, or 0.
int CustomLineIndent(int ruleLength, int customLength);

// The heading of a printed or saved table (lines of text; empty lines carry no margin).
std::vector<std::string> TableFileHeading(const GlobalState& g, bool withCustomLine);
// One row of the table for the day in the state; fileForm gives the printer and disk form
// (its last "??" cell differs), without the margin.
std::string TableRow(const GlobalState& g, bool fileForm);
// The notes that close a printed or saved table.
std::vector<std::string> TableNotes(const GlobalState& g);

// The one-day report (DayIndex and DaysInMonth 0), or the row of day DayIndex of a
// DaysInMonth-day table, with the dialog and heading on day 1 and the notes on the last day.
// EscapeFlag is 1 afterwards when the user abandoned the output.
void WriteReport(Program& p, ReportKind kind, int DayIndex, int DaysInMonth);
// Closes a table abandoned before its last day: the rows so far stay, without the notes.
void CloseReportFile(Program& p);

}  // namespace vd
