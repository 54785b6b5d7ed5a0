#pragma once
// The times of days for other programs: CSV, JSON and iCalendar (RFC 5545), made from the same
// clock times the reports print. Pure: values in, text out.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "calendar/time_zone.h"
#include "shell/global_state.h"
#include "timetable/report.h"

namespace vd {

enum class OutputFormat { kText, kCsv, kJson, kIcs };

struct ExportPlace {
  std::string Name;  // as the reports print it
  double Latitude_DEG = 0, Longitude_DEG = 0;
  int Height_M = 0;
  std::string Zone;  // empty for a place without a zone
};
// The place of the state (after place selection).
ExportPlace ExportPlaceOf(const GlobalState& g);

struct ExportDay {
  CivilDate Date;
  long UtcOffset_S = 0;  // how far the day's clock runs ahead of UT
  // Minutes after the date's midnight on the place's clock (outside 0..1439 for a time that the
  // reports show on the clock of the evening before or the morning after), by PrayerTime; empty
  // where the reports show "??".
  std::array<std::optional<long>, 9> Minutes;
  std::string Hijri;  // "1448-07-13", or empty when the day's Hijri date was not found
};
// The day computed in the state.
ExportDay ExportDayOf(const GlobalState& g);

// The times each format carries. CSV and JSON: Fajr, sunrise, Zawal, both Asr, Maghrib and Isha
// always, the one-seventh times when the display options show them. iCalendar: an event for each
// time the one-day report shows.
struct ExportTimes {
  std::array<bool, 9> Columns{};
  std::array<bool, 9> Events{};
};
ExportTimes ExportTimesOf(const GlobalState& g);

// "fajr", "sunrise", ..., "isha7": the names of the CSV columns and the JSON members.
std::string_view TimeKey(PrayerTime which);

// {"name": ..., "latitude": ..., "longitude": ..., "height": ..., "zone": ... or null}
std::string JsonPlace(const ExportPlace& place);

// "51.5333": four decimals, north and east positive.
std::string DecimalDegreesText(double degrees);
// "+05:30", "-03:00", "+00:00": an offset from UT to the nearest minute (a half to the even).
std::string UtcOffsetText(long offset_S);

// One content line of iCalendar folded as RFC 5545 asks: at most 75 octets a line, each
// continuation begun with a blank, every line ended with CR LF.
std::string FoldedContentLine(std::string_view line);

// Writes the days as they come, then what closes the format. The iCalendar stamp (DTSTAMP) is
// the instant the calendar is made.
class DaysWriter {
 public:
  DaysWriter(OutputFormat format, std::ostream& out, ExportPlace place, ExportTimes times,
             UtcClock stamp);
  void Write(const ExportDay& day);
  void Finish();

 private:
  OutputFormat format_;
  std::ostream& out_;
  ExportPlace place_;
  ExportTimes times_;
  UtcClock stamp_;
  bool first_ = true;
};

}  // namespace vd
