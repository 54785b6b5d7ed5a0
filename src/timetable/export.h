#pragma once
// The reports of days in every output format behind one interface: the text report as the
// program saves it, CSV, JSON and iCalendar (RFC 5545). A writer is fed the computed days one at
// a time, in order, and closes its format at the end. Pure: values in, text out.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/place.h"
#include "almanac/place_clock.h"
#include "calendar/time_zone.h"
#include "pc/text_out.h"
#include "timetable/report_lines.h"

namespace vd {

enum class OutputFormat { kText, kCsv, kJson, kIcs };

// What a text report is: the one-day report, or the monthly table of each month the days run
// through.
enum class TextReport : std::uint8_t { kOneDay, kTables };

// What every writer knows of its report before the first day.
struct ExportContext {
  Place Where;
  ReportOptions Options;
  TextReport Text = TextReport::kTables;
  UtcClock Stamp;  // the iCalendar's DTSTAMP: the instant the calendar is made
};

class DaysWriter {
 public:
  virtual ~DaysWriter() = default;
  // One computed day, with the clock of its year.
  virtual void Write(const Day& day, const YearClock& year) = 0;
  // What closes the format.
  virtual void Finish() = 0;
};
std::unique_ptr<DaysWriter> MakeDaysWriter(OutputFormat format, pc::TextOut& out,
                                           const ExportContext& context);

// Computes the days first..last (both included, in order) with the almanac and writes them, then
// closes the format.
void WriteDays(Almanac& almanac, const CivilDate& first, const CivilDate& last, DaysWriter& writer);

// The shared reading of a day for the formats for other programs.
struct ExportDay {
  CivilDate Date;
  long UtcOffset_S = 0;  // how far the day's clock runs ahead of UT
  // Minutes after the date's midnight on the place's clock (outside 0..1439 for a time that the
  // reports show on the clock of the evening before or the morning after), by PrayerTime; empty
  // where the reports show "??".
  std::array<std::optional<long>, 9> Minutes;
  // The extra times the same way, by ExtraTime (after midnight: 1440 and more).
  std::array<std::optional<long>, kExtraTimeCount> ExtraMinutes;
  std::string Hijri;  // "1448-07-13", or empty when the day's Hijri date was not found
};
ExportDay ExportDayOf(const Day& day);

// The times each format carries. CSV and JSON: Fajr, sunrise, Zawal, both Asr, Maghrib and Isha
// always, the one-seventh times when the display options show them. iCalendar: an event for each
// time the one-day report shows. The extra times: those the settings add, as CSV columns and
// events; JSON carries all three once any is added.
struct ExportTimes {
  std::array<bool, 9> Columns{};
  std::array<bool, 9> Events{};
  std::array<bool, kExtraTimeCount> Extra{};
  bool JsonExtra = false;
};
ExportTimes ExportTimesOf(const ReportOptions& options);

// CSV columns and JSON members, in this order.
inline constexpr PrayerTime kColumnOrder[] = {
    PrayerTime::kFajr, PrayerTime::kSunrise, PrayerTime::kZawal,
    PrayerTime::kAsr1, PrayerTime::kAsr2,    PrayerTime::kMaghrib,
    PrayerTime::kIsha, PrayerTime::kFajr7,   PrayerTime::kIsha7};
constexpr std::size_t TimeIndex(PrayerTime which) {
  return static_cast<std::size_t>(which);
}

// "fajr", "sunrise", ..., "isha7": the names of the CSV columns and the JSON members.
std::string_view TimeKey(PrayerTime which);
// "imsak", "midnight", "last_third".
std::string_view ExtraKey(ExtraTime which);
// "Imsak", "Midnight", "Last third of the night": the names of the events.
std::string_view ExtraName(ExtraTime which);
inline constexpr ExtraTime kExtraTimes[] = {ExtraTime::kImsak, ExtraTime::kMidnight,
                                            ExtraTime::kLastThird};

// {"name": ..., "latitude": ..., "longitude": ..., "height": ..., "zone": ... or null}
std::string JsonPlace(const Place& place);
// A JSON string of text, bytes outside printable ASCII shown as '?'.
std::string JsonString(std::string_view text);
// Printable ASCII of a code page 437 name: other bytes become '?'.
std::string AsciiText(std::string_view text);

// "51.5333": four decimals, north and east positive.
std::string DecimalDegreesText(double degrees);
// "+05:30", "-03:00", "+00:00": an offset from UT to the nearest minute (a half to the even).
std::string UtcOffsetText(long offset_S);
// "2026-06-21".
std::string DateText(const CivilDate& date);
// "05:59": minutes of a day brought into the day, as the reports show them.
std::string DayClockText(long minutes);
// The same five characters put at `at`; returns the end.
char* PutDayClock(char* at, long minutes);

// "2026-06-22T00:50:00+01:00": a reading of a clock offset_S ahead of UT, with that offset.
std::string ClockDateTimeText(const UtcClock& clock, long offset_S);
// The same of a time of the day (minutes after its midnight, outside 0..1439 on
// the days either side) as the local date-time it falls on, with the day's offset.
std::string LocalDateTimeText(const ExportDay& day, long minutes);

// One content line of iCalendar folded as RFC 5545 asks: at most 75 octets a line, each
// continuation begun with a blank, every line ended with CR LF.
std::string FoldedContentLine(std::string_view line);

}  // namespace vd
