#include "timetable/export.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/calendar.h"
#include "calendar/hijri.h"
#include "numeric/rounding.h"
#include "timetable/writers.h"

namespace vd {

namespace {

// Two digits of 0..99, written by hand: a year of times writes some 3,000 of them.
char* PutTwo(char* at, long n) {
  at[0] = static_cast<char>('0' + n / 10);
  at[1] = static_cast<char>('0' + n % 10);
  return at + 2;
}

// "HH:MM" of hours and minutes, each 0..99.
std::string TwoByTwo(long hours, long minutes) {
  char text[5];
  PutTwo(text, hours);
  text[2] = ':';
  PutTwo(text + 3, minutes);
  return std::string(text, sizeof text);
}

}  // namespace

std::unique_ptr<DaysWriter> MakeDaysWriter(OutputFormat format, pc::TextOut& out,
                                           const ExportContext& context) {
  switch (format) {
    case OutputFormat::kText:
      return MakeTextWriter(out, context);
    case OutputFormat::kCsv:
      return MakeCsvWriter(out, context);
    case OutputFormat::kJson:
      return MakeJsonWriter(out, context);
    case OutputFormat::kIcs:
      return MakeIcsWriter(out, context);
  }
  return MakeTextWriter(out, context);
}

void WriteDays(Almanac& almanac, const CivilDate& first, const CivilDate& last,
               DaysWriter& writer) {
  for (CivilDate d = first;; d = NextDate(d)) {
    writer.Write(almanac.DayOn(d), almanac.YearOf(d.Year));
    if (d == last) break;
  }
  writer.Finish();
}

ExportDay ExportDayOf(const Day& day) {
  ExportDay d;
  d.Date = day.Date;
  d.UtcOffset_S = std::lround(UtcOffset_HOURS(day.Clock) * 3600.0);
  for (const PrayerTime which : kPrayerTimes)
    if (!TimeUndefined(day.Times, which))
      d.Minutes[TimeIndex(which)] = ClockMinutesOf(TimeValue(day.Times, which));
  for (std::size_t i = 0; i < kExtraTimeCount; ++i)
    if (day.Extra[i]) d.ExtraMinutes[i] = ClockMinutesOf(*day.Extra[i]);
  if (day.Hijri.Valid()) d.Hijri = HijriText(day.Hijri);
  return d;
}

ExportTimes ExportTimesOf(const ReportOptions& options) {
  ExportTimes t;
  for (const PrayerTime which : kPrayerTimes) {
    const bool seventh = which == PrayerTime::kFajr7 || which == PrayerTime::kIsha7;
    t.Columns[TimeIndex(which)] = !seventh || TimeShown(options, which);
    t.Events[TimeIndex(which)] = TimeShown(options, which);
  }
  t.Extra = options.Calculation.ExtraTimes;
  t.JsonExtra = options.Calculation.AnyExtraTime();
  return t;
}

std::string_view ExtraKey(ExtraTime which) {
  static constexpr std::string_view kKeys[] = {"imsak", "midnight", "last_third"};
  return kKeys[static_cast<std::size_t>(which)];
}

std::string_view ExtraName(ExtraTime which) {
  static constexpr std::string_view kNames[] = {"Imsak", "Midnight", "Last third of the night"};
  return kNames[static_cast<std::size_t>(which)];
}

std::string_view TimeKey(PrayerTime which) {
  static constexpr std::string_view kKeys[] = {"fajr7", "fajr",    "sunrise", "zawal", "asr1",
                                               "asr2",  "maghrib", "isha",    "isha7"};
  return kKeys[TimeIndex(which)];
}

std::string AsciiText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
  return s;
}

std::string JsonString(std::string_view text) {
  std::string s = "\"";
  for (char c : AsciiText(text)) {
    if (c == '"' || c == '\\') s.push_back('\\');
    s.push_back(c);
  }
  return s + "\"";
}

std::string JsonPlace(const Place& place) {
  return "{\"name\": " + JsonString(place.Name) +
         ", \"latitude\": " + DecimalDegreesText(place.Latitude_DEG) +
         ", \"longitude\": " + DecimalDegreesText(place.Longitude_DEG) +
         ", \"height\": " + std::to_string(place.Height_M) +
         ", \"zone\": " + (place.Zone.empty() ? "null" : JsonString(place.Zone)) + "}";
}

std::string DecimalDegreesText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", degrees);
  return std::string(text) == "-0.0000" ? "0.0000" : text;
}

std::string UtcOffsetText(long offset_S) {
  // A local mean time of the early years can be a half minute off the whole; halves go to the
  // even minute, as every rounding of the program does.
  const long minutes = static_cast<long>(RoundHalfEven(std::labs(offset_S) / 60.0L));
  return (offset_S < 0 ? "-" : "+") + TwoByTwo(minutes / 60, minutes % 60);
}

std::string DateText(const CivilDate& d) {
  return IsoDateText(d.Year, d.Month, d.Day);
}

std::string DayClockText(long minutes) {
  char text[5];
  return std::string(text, static_cast<std::size_t>(PutDayClock(text, minutes) - text));
}

char* PutDayClock(char* at, long minutes) {
  const long inDay = (minutes % 1440 + 1440) % 1440;
  at = PutTwo(at, inDay / 60);
  *at++ = ':';
  return PutTwo(at, inDay % 60);
}

std::string ClockDateTimeText(const UtcClock& clock, long offset_S) {
  char time[9];
  PutTwo(time, clock.Hour);
  time[2] = ':';
  PutTwo(time + 3, clock.Minute);
  time[5] = ':';
  PutTwo(time + 6, clock.Second);
  std::string text = DateText({clock.Year, clock.Month, clock.Day});
  text += 'T';
  text.append(time, sizeof time - 1);
  return text + UtcOffsetText(offset_S);
}

std::string LocalDateTimeText(const ExportDay& day, long minutes) {
  // The clock read as if at UT: midnight of the date and the minutes after it.
  return ClockDateTimeText(UtcOfLocal(day.Date, minutes, 0), day.UtcOffset_S);
}

std::string FoldedContentLine(std::string_view line) {
  constexpr std::size_t kOctets = 75;
  std::string s(line.substr(0, kOctets));
  for (std::size_t at = kOctets; at < line.size(); at += kOctets - 1)
    s += "\r\n " + std::string(line.substr(at, kOctets - 1));
  return s + "\r\n";
}

}  // namespace vd
