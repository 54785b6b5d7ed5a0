#include "timetable/prayer_events.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "calendar/time_zone.h"
#include "timetable/export.h"

namespace vd {

namespace {

std::string_view TimeName(PrayerTime which) {
  static constexpr std::string_view kNames[] = {"Fajr/7", "Fajr",    "Sunrise", "Zawal", "Asr",
                                                "Asr",    "Maghrib", "Isha",    "Isha/7"};
  return kNames[static_cast<std::size_t>(which)];
}

std::string_view ExtraShortName(ExtraTime which) {
  static constexpr std::string_view kNames[] = {"Imsak", "Midnight", "Last third"};
  return kNames[static_cast<std::size_t>(which)];
}

// Two digits of 0..99.
std::string Two(long n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

std::vector<PrayerEvent> EventsOf(const Day& day, const ReportOptions& options) {
  const ExportDay d = ExportDayOf(day);
  const CalculationSettings& s = options.Calculation;
  const bool friday = WeekdayNumber(static_cast<std::int16_t>(day.Date.Day),
                                    static_cast<std::int16_t>(day.Date.Month),
                                    static_cast<std::int16_t>(day.Date.Year)) == kFriday;
  std::vector<PrayerEvent> events;
  auto add = [&](std::string_view key, std::string name, long minutes) {
    events.push_back({key, std::move(name), d.Date, minutes, d.UtcOffset_S,
                      UnixSecondsOfLocal(d.Date, minutes, d.UtcOffset_S)});
  };
  for (const PrayerTime which : kPrayerTimes) {
    if (!TimeShown(options, which)) continue;
    if (which == PrayerTime::kAsr1 && s.NextAsr != 1) continue;
    if (which == PrayerTime::kAsr2 && s.NextAsr != 2) continue;
    const auto& m = d.Minutes[TimeIndex(which)];
    if (!m) continue;
    const bool jumuah = which == PrayerTime::kZawal && friday && s.Jumuah;
    add(TimeKey(which), jumuah ? "Jumu'ah" : std::string(TimeName(which)), *m);
  }
  for (const ExtraTime which : kExtraTimes) {
    const auto& m = d.ExtraMinutes[static_cast<std::size_t>(which)];
    if (s.ExtraTimes[static_cast<std::size_t>(which)] && m)
      add(ExtraKey(which), std::string(ExtraShortName(which)), *m);
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const PrayerEvent& a, const PrayerEvent& b) { return a.Unix_S < b.Unix_S; });
  return events;
}

std::string EventClockText(const PrayerEvent& event, bool clock12) {
  const long inDay = (event.Minutes % 1440 + 1440) % 1440;
  const long hours = inDay / 60, minutes = inDay % 60;
  if (!clock12) return DayClockText(event.Minutes);
  const long twelve = hours % 12 == 0 ? 12 : hours % 12;
  return std::to_string(twelve) + ":" + Two(minutes) + (hours < 12 ? " am" : " pm");
}

std::string DateTimeText(std::int64_t unix_S, long offset_S) {
  return ClockDateTimeText(ClockAt(unix_S, offset_S), offset_S);
}

std::string EventDateTimeText(const PrayerEvent& event) {
  return DateTimeText(event.Unix_S, event.UtcOffset_S);
}

NextPrayer NextPrayerAt(std::int64_t now_S, const std::vector<PrayerEvent>& today,
                        const std::vector<PrayerEvent>& tomorrow) {
  NextPrayer n;
  for (const PrayerEvent& e : today)
    if (e.Unix_S <= now_S) n.Current = e;
  for (const auto* list : {&today, &tomorrow}) {
    for (const PrayerEvent& e : *list)
      if (e.Unix_S > now_S) {
        n.Next = e;
        break;
      }
    if (n.Next) break;
  }
  if (n.Next) {
    // Floor division: the minute now shows, also before 1970.
    const std::int64_t nowMinute = now_S >= 0 ? now_S / 60 : (now_S - 59) / 60;
    n.MinutesLeft = static_cast<long>(n.Next->Unix_S / 60 - nowMinute);
  }
  return n;
}

}  // namespace vd
