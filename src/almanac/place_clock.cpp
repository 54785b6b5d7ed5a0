#include "almanac/place_clock.h"

#include <optional>

#include "calendar/time_zone.h"

namespace vd {

YearClock YearClockOf(const Place& place, int year, const SummerRule& rule) {
  YearClock c;
  c.Year = year;
  if (!place.Zone.empty()) {
    if (const std::optional<ZoneSummer> s = ZoneSummerOf(place.Zone, year)) {
      c.ZoneInUse = true;
      c.KeepsSummerTime = s->Observed;
      c.SummerShift_HOURS = s->Shift_HOURS;
      c.Summer = {s->StartMonth, s->StartDay, s->EndMonth, s->EndDay};
      return c;
    }
    c.ZoneMissing = true;
  }
  c.KeepsSummerTime = place.KeepsSummerTime;
  const auto y = static_cast<std::int16_t>(year);
  const std::int16_t leap = IsLeapYear(y);
  c.Summer.StartMonth = rule.StartMonth;
  c.Summer.EndMonth = rule.EndMonth;
  if (c.KeepsSummerTime) {
    c.Summer.StartDay = SummerRuleDay(rule.StartWeekday, rule.StartRule, rule.StartMonth, y, leap);
    c.Summer.EndDay = SummerRuleDay(rule.EndWeekday, rule.EndRule, rule.EndMonth, y, leap);
  }
  return c;
}

namespace {

DayClock ClockOfZone(const ZoneNoon& noon) {
  DayClock c;
  c.ReferenceLongitude_DEG = noon.Standard_HOURS * 15.0;
  const double shift = noon.Offset_HOURS - noon.Standard_HOURS;
  if (shift > 0) {
    c.SummerTimeInForce = true;
    c.SummerShift_HOURS = shift;
  }
  return c;
}

// The record's clock with the summer period of the year.
DayClock ClockOfRecord(const Place& place, const YearClock& year, int month, int day) {
  DayClock c;
  c.ReferenceLongitude_DEG = place.ReferenceLongitude_DEG;
  if (year.KeepsSummerTime && !year.ZoneInUse &&
      SummerTimeInForceOn(year.Summer, static_cast<std::int16_t>(month),
                          static_cast<std::int16_t>(day))) {
    c.SummerTimeInForce = true;
    c.SummerShift_HOURS = year.SummerShift_HOURS;
  }
  return c;
}

}  // namespace

DayClock DayClockOn(const Place& place, const YearClock& year, int month, int day) {
  if (year.ZoneInUse)
    if (const std::optional<ZoneNoon> noon = ZoneNoonOn(place.Zone, year.Year, month, day))
      return ClockOfZone(*noon);
  return ClockOfRecord(place, year, month, day);
}

DayClockRun DayClockRunOn(const Place& place, const YearClock& year,
                          const std::vector<int>& changeDays, int month, int day) {
  if (year.ZoneInUse)
    if (const std::optional<ZoneNoonRun> run =
            ZoneNoonRunOn(place.Zone, year.Year, month, day, changeDays))
      return {ClockOfZone(run->Noon), run->Days};
  return {ClockOfRecord(place, year, month, day), 1};
}

}  // namespace vd
