#include "calendar/time_zone.h"

#include <absl/time/civil_time.h>
#include <absl/time/time.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/zone_window.h"

namespace vd {

namespace {

constexpr std::size_t kLongestZoneName = 64;
// How far from a date the other side of a seasonal change is looked for: any season is shorter.
constexpr int kSeasonSearch_DAYS = 183;

bool ZoneNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '+';
}

// The zone as it is about a date of the year.
std::optional<absl::TimeZone> Load(std::string_view name, int year) {
  if (!IsZoneName(name)) return std::nullopt;
  return LoadZoneAround(name, year);
}

// The instant of a transition, whichever way the clock jumped.
absl::Time InstantOf(const absl::TimeZone& tz, const absl::TimeZone::CivilTransition& t) {
  return tz.At(t.to).trans;
}

// The instant a clock offset_S seconds ahead of UT shows the civil time.
absl::Time OnClock(absl::CivilSecond civil, int offset_S) {
  return absl::FromUnixSeconds(civil - absl::CivilSecond(1970) - offset_S);
}

// Standard time as the lower clock of the seasons within half a year: the other season on either
// side counts when it is the other kind of time. Each step knows the offset on its side of the
// next transition, and so the transition's instant from the clock time it shows there (the clock
// it changes to going back, from going on).
int LowerClockOfTheSeasons_S(const absl::TimeZone& tz, absl::Time noon,
                             const absl::TimeZone::CivilInfo& here) {
  int standard_S = here.offset;
  const absl::Duration reach = absl::Hours(24 * kSeasonSearch_DAYS);
  absl::TimeZone::CivilTransition tr;
  int later_S = here.offset;
  for (absl::Time t = noon; tz.PrevTransition(t, &tr);) {
    const absl::Time at = OnClock(tr.to, later_S);
    if (at >= t || noon - at > reach) break;
    const absl::TimeZone::CivilInfo before = tz.At(at - absl::Seconds(1));
    if (before.is_dst != here.is_dst) standard_S = std::min(standard_S, before.offset);
    later_S = before.offset;
    t = at - absl::Seconds(1);
  }
  int earlier_S = here.offset;
  for (absl::Time t = noon; tz.NextTransition(t, &tr);) {
    const absl::Time at = OnClock(tr.from, earlier_S);
    if (at <= t || at - noon > reach) break;
    const absl::TimeZone::CivilInfo after = tz.At(at);
    if (after.is_dst != here.is_dst) standard_S = std::min(standard_S, after.offset);
    earlier_S = after.offset;
    t = at;
  }
  return standard_S;
}

// One stretch of the zone's clock between two transitions.
struct Stretch {
  int offset_S = 0;
  bool dst = false;
  std::optional<absl::Time> start, end;  // none where no transition is listed
};

// The stretch that holds the instant t, whose clock is `here`.
Stretch StretchAt(const absl::TimeZone& tz, absl::Time t, const absl::TimeZone::CivilInfo& here) {
  Stretch s{here.offset, here.is_dst, std::nullopt, std::nullopt};
  absl::TimeZone::CivilTransition tr;
  if (tz.PrevTransition(t, &tr))
    if (const absl::Time at = OnClock(tr.to, here.offset); at <= t) s.start = at;
  if (tz.NextTransition(t, &tr))
    if (const absl::Time at = OnClock(tr.from, here.offset); at > t) s.end = at;
  return s;
}

Stretch StretchBefore(const absl::TimeZone& tz, const Stretch& s) {
  const absl::Time t = *s.start - absl::Seconds(1);
  return StretchAt(tz, t, tz.At(t));
}

Stretch StretchAfter(const absl::TimeZone& tz, const Stretch& s) {
  return StretchAt(tz, *s.end, tz.At(*s.end));
}

// The zone's own standard offset for a stretch on summer time. The database keeps only each
// clock's offset and summer flag, so the standard time is the clock of a standard stretch next to
// it that differs. Of the one before and the one after, the one by which summer time adds to the
// clock wins over one by which it takes away, then the one by which it adds the usual hour
// (America/Juneau 1983 changed zone at the end of its summer, America/Bahia_Banderas 2010 at its
// start, Asia/Tehran 1977 with its end), then the smaller amount, then the one before; Atlantic/
// Azores 1993 entered summer time with a change of zone on the same clock. With neither, the
// nearest standard stretch further on within half a year (Pacific/Apia 2012 came to summer time
// from summer time across the date line). Where no stretch within reach tells (the zone changed
// its standard time by the amount of its summer time, so the clock stayed: Europe/Samara 1991,
// America/Argentina/Buenos_Aires 1999), summer time is taken to add the usual hour.
int StandardOfSummer_S(const absl::TimeZone& tz, const Stretch& here, absl::Time noon) {
  constexpr int kUsualSummer_S = 3600;
  const absl::Duration reach = absl::Hours(24 * kSeasonSearch_DAYS);
  std::optional<Stretch> before, after;
  if (here.start) before = StretchBefore(tz, here);
  if (here.end) after = StretchAfter(tz, here);
  const auto differs = [&](const std::optional<Stretch>& s) {
    return s && !s->dst && s->offset_S != here.offset_S;
  };
  // Smaller ranks first.
  const auto rank = [&](const Stretch& s) {
    const int adds_S = here.offset_S - s.offset_S;
    return std::tuple(adds_S < 0, adds_S != kUsualSummer_S, adds_S < 0 ? -adds_S : adds_S);
  };
  if (differs(before) && differs(after))
    return rank(*after) < rank(*before) ? after->offset_S : before->offset_S;
  if (differs(before)) return before->offset_S;
  if (differs(after)) return after->offset_S;
  for (std::optional<Stretch> s = after; s && s->dst && s->end && *s->end - noon <= reach;) {
    s = StretchAfter(tz, *s);
    if (differs(s)) return s->offset_S;
  }
  for (std::optional<Stretch> s = before; s && s->dst && s->start && noon - *s->start <= reach;) {
    s = StretchBefore(tz, *s);
    if (differs(s)) return s->offset_S;
  }
  return here.offset_S - kUsualSummer_S;
}

// True when the stretch is on summer time that takes time away from its standard clock.
bool NegativeSummer(const absl::TimeZone& tz, const Stretch& s, absl::Time noon) {
  if (!s.dst) return false;
  return StandardOfSummer_S(tz, s, noon) > s.offset_S;
}

ZoneNoon NoonOn(const absl::TimeZone& tz, absl::CivilDay day) {
  const absl::Time noon = tz.At(absl::CivilSecond(day) + 12 * 3600).pre;
  const absl::TimeZone::CivilInfo here = tz.At(noon);
  const Stretch stretch = StretchAt(tz, noon, here);
  // Where the database marks the winter clock as the exception (a negative summer time: Dublin,
  // Casablanca, El Aaiun, Windhoek until 2017), the lower clock of the seasons is standard time,
  // as users speak of it.
  std::optional<int> standard_S;
  if (here.is_dst) {
    if (const int summer_S = StandardOfSummer_S(tz, stretch, noon); summer_S <= here.offset)
      standard_S = summer_S;
  } else {
    standard_S = here.offset;
    const auto lowerSummer = [&](const Stretch& s) {
      return s.dst && s.offset_S < here.offset && NegativeSummer(tz, s, noon);
    };
    if ((stretch.start && lowerSummer(StretchBefore(tz, stretch))) ||
        (stretch.end && lowerSummer(StretchAfter(tz, stretch))))
      standard_S.reset();
  }
  if (!standard_S) standard_S = LowerClockOfTheSeasons_S(tz, noon, here);
  return {here.offset / 3600.0, *standard_S / 3600.0};
}

bool OnSummerTime(const ZoneNoon& noon) {
  return noon.Offset_HOURS > noon.Standard_HOURS;
}

}  // namespace

bool IsZoneName(std::string_view name) {
  if (name.empty() || name.size() > kLongestZoneName) return false;
  std::size_t partStart = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part == "." || part == "..") return false;
      partStart = i + 1;
    } else if (!ZoneNameCharacter(name[i])) {
      return false;
    }
  }
  return true;
}

bool ZoneExists(std::string_view name) {
  constexpr int kAnyYear = 2000;
  return Load(name, kAnyYear).has_value();
}

std::optional<ZoneNoon> ZoneNoonOn(std::string_view zone, int year, int month, int day) {
  const std::optional<absl::TimeZone> tz = Load(zone, year);
  if (!tz) return std::nullopt;
  return NoonOn(*tz, absl::CivilDay(year, month, day));
}

namespace {

// A day further than this from each change day shares the clock at noon of the day before. A
// change day is the UT day of an instant the noon is compared with (a transition, read on the
// clock of the stretch beside it, or that instant give or take the reach of the seasons), and a
// local noon lies within 15 hours of its UT day's noon: one day either side would do, and a
// second covers an instant read a day off.
constexpr int kChangeDayMargin_DAYS = 2;

int DaysOfYear(int year) {
  return static_cast<int>(absl::CivilDay(year + 1, 1, 1) - absl::CivilDay(year, 1, 1));
}

}  // namespace

std::vector<int> ZoneNoonChangeDays(std::string_view zone, int year) {
  std::vector<int> days;
  const std::optional<absl::TimeZone> tz = Load(zone, year);
  if (!tz) return days;
  const absl::Duration reach = absl::Hours(24 * kSeasonSearch_DAYS);
  const absl::Duration margin = absl::Hours(24 * (kChangeDayMargin_DAYS + 2));
  const absl::Time yearStart = OnClock(absl::CivilSecond(year), 0);
  const absl::Time from = yearStart - reach - margin;
  const absl::Time until = yearStart + absl::Hours(24 * DaysOfYear(year)) + reach + margin;
  absl::TimeZone::CivilTransition tr;
  for (absl::Time t = from; tz->NextTransition(t, &tr);) {
    const absl::Time at = InstantOf(*tz, tr);
    if (at <= t || at > until) break;
    t = at;
    for (const absl::Time c : {at - reach, at, at + reach}) {
      const std::int64_t s = absl::ToInt64Seconds(c - yearStart);
      days.push_back(static_cast<int>(s >= 0 ? s / 86400 : -((-s + 86399) / 86400)));
    }
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

std::optional<ZoneNoonRun> ZoneNoonRunOn(std::string_view zone, int year, int month, int day,
                                         const std::vector<int>& changeDays) {
  const std::optional<absl::TimeZone> tz = Load(zone, year);
  if (!tz) return std::nullopt;
  ZoneNoonRun run{NoonOn(*tz, absl::CivilDay(year, month, day)), 1};
  const int today = DayOfYear(year, month, day);
  // The first change day that is not before today less the margin.
  const auto next =
      std::lower_bound(changeDays.begin(), changeDays.end(), today - kChangeDayMargin_DAYS);
  if (next != changeDays.end() && *next <= today + kChangeDayMargin_DAYS) return run;
  const int end = next == changeDays.end()
                      ? DaysOfYear(year)
                      : std::min(DaysOfYear(year), *next - kChangeDayMargin_DAYS);
  run.Days = end - today;
  return run;
}

std::optional<ZoneSummer> ZoneSummerOf(std::string_view zone, int year) {
  const std::optional<absl::TimeZone> tz = Load(zone, year);
  if (!tz) return std::nullopt;
  ZoneSummer s;
  const absl::CivilDay first(year, 1, 1), next(year + 1, 1, 1);
  const auto note = [&](absl::CivilDay day, const ZoneNoon& noon) {
    const auto d = static_cast<std::int16_t>(day.day()), m = static_cast<std::int16_t>(day.month());
    if (OnSummerTime(noon)) {
      if (!s.Observed) s.Shift_HOURS = noon.Offset_HOURS - noon.Standard_HOURS;
      s.Observed = true;
      if (s.StartMonth == 0 && day != first) s.StartDay = d, s.StartMonth = m;
    } else if (s.EndMonth == 0 && day != first) {
      s.EndDay = d, s.EndMonth = m;
    }
  };
  ZoneNoon before = NoonOn(*tz, first);
  note(first, before);
  const absl::Time end = tz->At(absl::CivilSecond(next)).pre;
  absl::TimeZone::CivilTransition tr;
  for (absl::Time t = tz->At(absl::CivilSecond(first)).pre; tz->NextTransition(t, &tr);) {
    const absl::Time at = InstantOf(*tz, tr);
    if (at <= t || at >= end) break;
    t = at;
    // The first day whose noon comes after the change.
    absl::CivilDay day(tr.to);
    if (tz->At(absl::CivilSecond(day) + 12 * 3600).pre < at) ++day;
    if (day >= next) break;
    const ZoneNoon now = NoonOn(*tz, day);
    if (OnSummerTime(now) != OnSummerTime(before)) note(day, now);
    before = now;
  }
  return s;
}

std::optional<CivilDate> ZoneDateAt(std::string_view zone,
                                    std::chrono::system_clock::time_point now) {
  absl::TimeZone tz = absl::LocalTimeZone();
  if (!zone.empty()) {
    const auto year = (absl::CivilSecond(1970) + absl::ToUnixSeconds(absl::FromChrono(now))).year();
    const std::optional<absl::TimeZone> named = Load(zone, static_cast<int>(year));
    if (!named) return std::nullopt;
    tz = *named;
  }
  const absl::CivilDay day = absl::ToCivilDay(absl::FromChrono(now), tz);
  return CivilDate{static_cast<int>(day.year()), day.month(), day.day()};
}

std::vector<SkippedDay> ZoneSkippedDates(std::string_view zone, const CivilDate& first,
                                         const CivilDate& last) {
  std::vector<SkippedDay> days;
  const absl::CivilDay from(first.Year, first.Month, first.Day),
      until(last.Year, last.Month, last.Day);
  const auto dateOf = [](absl::CivilDay d) {
    return CivilDate{static_cast<int>(d.year()), d.month(), d.day()};
  };
  // A year at a time: a zone is loaded for the years about one.
  for (auto year = from.year(); year <= until.year(); ++year) {
    const std::optional<absl::TimeZone> tz = Load(zone, static_cast<int>(year));
    if (!tz) return days;
    const absl::CivilDay start = std::max(from, absl::CivilDay(year, 1, 1));
    const absl::CivilDay end = std::min(until + 1, absl::CivilDay(year + 1, 1, 1));
    // From the day before, so that a jump over the first day is seen.
    const absl::Time stop = tz->At(absl::CivilSecond(end)).pre;
    absl::TimeZone::CivilTransition tr;
    for (absl::Time t = tz->At(absl::CivilSecond(start - 1)).pre; tz->NextTransition(t, &tr);) {
      const absl::Time at = InstantOf(*tz, tr);
      // A jump that lands on the first moment after the range can still skip its last days.
      if (at <= t || at > stop) break;
      t = at;
      const absl::CivilDay before(tr.from - 1), after(tr.to);
      for (absl::CivilDay d = before + 1; d < after; ++d)
        if (d >= start && d < end) days.push_back({dateOf(d), {dateOf(before), dateOf(after)}});
    }
  }
  return days;
}

std::optional<SkippedDate> ZoneSkippedDate(std::string_view zone, int year, int month, int day) {
  const CivilDate date{year, month, day};
  const std::vector<SkippedDay> days = ZoneSkippedDates(zone, date, date);
  if (days.empty()) return std::nullopt;
  return days.front().Skip;
}

namespace {

std::string DateText(const CivilDate& d) {
  return std::to_string(d.Day) + "/" + std::to_string(d.Month) + "/" + std::to_string(d.Year);
}

}  // namespace

std::string SkippedDateText(std::string_view zone, const CivilDate& date, const SkippedDate& skip) {
  return DateText(date) + " never came in " + std::string(zone) + ": its clock went from " +
         DateText(skip.LastBefore) + " straight to " + DateText(skip.FirstAfter);
}

std::string SkippedDateNote(const CivilDate& date) {
  return DateText(date) + " never came on the zone's clock";
}

namespace {

UtcClock ClockOf(const absl::CivilSecond& s) {
  return {static_cast<int>(s.year()), s.month(), s.day(), s.hour(), s.minute(), s.second()};
}

}  // namespace

UtcClock UtcOfLocal(const CivilDate& date, long minutes, long offset_S) {
  const absl::CivilSecond midnight(date.Year, date.Month, date.Day);
  return ClockOf(midnight + (minutes * 60 - offset_S));
}

UtcClock UtcOf(std::chrono::system_clock::time_point instant) {
  // By the civil arithmetic alone: UT needs no zone of the library's.
  return ClockAt(UnixSecondsOf(instant), 0);
}

std::int64_t UnixSecondsOfLocal(const CivilDate& date, long minutes, long offset_S) {
  const absl::CivilSecond midnight(date.Year, date.Month, date.Day);
  return (midnight - absl::CivilSecond(1970, 1, 1)) + minutes * 60 - offset_S;
}

std::int64_t UnixSecondsOf(std::chrono::system_clock::time_point instant) {
  return absl::ToUnixSeconds(absl::FromChrono(instant));
}

UtcClock ClockAt(std::int64_t unix_S, long offset_S) {
  return ClockOf(absl::CivilSecond(1970, 1, 1) + (unix_S + offset_S));
}

}  // namespace vd
