#include "calendar/calendar.h"

#include "calendar/time_zone.h"
#include "shell/toolkit.h"

namespace vd {

std::int16_t IsLeapYear(std::int16_t year) {
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

std::int16_t IsLeapYear(Program& p) {
  return IsLeapYear(p.g.Year);
}

std::int16_t WeekdayNumber(std::int16_t day, std::int16_t month, std::int16_t year) {
  std::int16_t d = day, m = month, y = year;
  if (m < 3) {
    m = static_cast<std::int16_t>(m + 12);
    y = static_cast<std::int16_t>(y - 1);
  }
  // C++ division truncates toward zero, as the 16-bit original did; the sum is kept in 16 bits.
  const auto n =
      static_cast<std::int16_t>(2 * m + d + 2 + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400);
  return static_cast<std::int16_t>(n % 7);
}

std::string_view WeekdayName(std::int16_t day, std::int16_t month, std::int16_t year) {
  const std::int16_t n = WeekdayNumber(day, month, year);
  // Only dates long before the calendar's range give a negative remainder.
  return n >= 0 ? kWeekdayNames[n] : std::string_view{};
}

std::string_view WeekdayName(Program&, std::int16_t day, std::int16_t month, std::int16_t year) {
  return WeekdayName(day, month, year);
}

std::int16_t MonthLength(std::int16_t month, std::int16_t leapYear) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return leapYear == 1 ? 29 : 28;
    default:
      return 31;
  }
}

std::int16_t MonthLength(Program& p, std::int16_t month) {
  return MonthLength(month, p.g.LeapYear);
}

std::int16_t SummerRuleDay(std::string_view weekday, std::int16_t rule, std::int16_t month,
                           std::int16_t year, std::int16_t leapYear) {
  if (weekday == "Day") return rule;
  if (rule >= 1 && rule <= 4) {
    int count = 0;
    for (int d = 1; d <= 7 * rule; ++d) {
      if (WeekdayName(static_cast<std::int16_t>(d), month, year) == weekday && ++count == rule) {
        return static_cast<std::int16_t>(d);
      }
    }
  } else if (rule == 0) {
    const int last = MonthLength(month, leapYear);
    for (int d = last - 6; d <= last; ++d) {
      if (WeekdayName(static_cast<std::int16_t>(d), month, year) == weekday) {
        return static_cast<std::int16_t>(d);
      }
    }
  }
  return 0;  // another rule number, or a weekday field that names no weekday
}

void ComputeSummerStart(Program& p) {
  GlobalState& g = p.g;
  g.SummerStartDay = SummerRuleDay(g.SummerStartWeekday, g.SummerStartRule, g.SummerStartMonth,
                                   g.Year, g.LeapYear);
}

void ComputeSummerEnd(Program& p) {
  GlobalState& g = p.g;
  g.SummerEndDay =
      SummerRuleDay(g.SummerEndWeekday, g.SummerEndRule, g.SummerEndMonth, g.Year, g.LeapYear);
}

bool SummerTimeInForceOn(const SummerPeriod& s, std::int16_t month, std::int16_t day) {
  // Summer time within one month: from the start day up to, not including, the end day.
  if (s.StartMonth == s.EndMonth && month == s.StartMonth) {
    return s.StartDay <= day && day < s.EndDay;
  }
  bool inForce = false;
  if (s.StartMonth <= s.EndMonth) {
    inForce = s.StartMonth < month && month < s.EndMonth;
  } else {  // spans the new year
    inForce = month > s.StartMonth || month < s.EndMonth;
  }
  if (month == s.StartMonth) inForce = day >= s.StartDay;
  if (month == s.EndMonth) inForce = day < s.EndDay;
  return inForce;
}

namespace {

// The zone's clock at noon of the state's date; false when the database cannot give it.
bool ZoneClockOn(GlobalState& g) {
  const std::optional<ZoneNoon> noon = ZoneNoonOn(g.PlaceZone, g.Year, g.Month, g.Day);
  if (!noon) return false;
  g.ReferenceLongitude = noon->Standard_HOURS * 15.0;
  const double shift = noon->Offset_HOURS - noon->Standard_HOURS;
  if (shift > 0) {
    g.SummerTimeInForce = 1;
    g.SummerShift_HOURS = shift;
    g.SummerHourSeen = 1;
  }
  return true;
}

}  // namespace

SummerPeriod SummerPeriodOfRun(const GlobalState& g) {
  if (g.ZoneClockInUse == 1)
    return {g.ZoneSummerStartMonth, g.ZoneSummerStartDay, g.ZoneSummerEndMonth, g.ZoneSummerEndDay};
  return {g.SummerStartMonth, g.SummerStartDay, g.SummerEndMonth, g.SummerEndDay};
}

void SummerTimeInForceOn(Program& p) {
  GlobalState& g = p.g;
  g.SummerTimeInForce = 0;
  if (g.ZoneClockInUse == 1 && ZoneClockOn(g)) return;
  if (g.TownUsesSummerTime != 1) return;
  const SummerPeriod period{g.SummerStartMonth, g.SummerStartDay, g.SummerEndMonth, g.SummerEndDay};
  if (SummerTimeInForceOn(period, g.Month, g.Day)) {
    g.SummerTimeInForce = 1;
    g.SummerHourSeen = 1;
  }
}

void ComputeSummerLimits(Program& p) {
  GlobalState& g = p.g;
  g.ZoneClockInUse = 0;
  g.SummerShift_HOURS = 1;
  if (!g.PlaceZone.empty()) {
    if (const std::optional<ZoneSummer> s = ZoneSummerOf(g.PlaceZone, g.Year)) {
      g.ZoneClockInUse = 1;
      g.TownUsesSummerTime = s->Observed ? 1 : 0;
      g.SummerShift_HOURS = s->Shift_HOURS;
      g.ZoneSummerStartDay = s->StartDay;
      g.ZoneSummerStartMonth = s->StartMonth;
      g.ZoneSummerEndDay = s->EndDay;
      g.ZoneSummerEndMonth = s->EndMonth;
      return;
    }
    if (g.ZoneNoticeShown == 0) {
      g.ZoneNoticeShown = 1;
      ShowPassingWarning(p, kZoneMissingNotice, 3000);
    }
  }
  if (g.TownUsesSummerTime == 1) {
    ComputeSummerStart(p);
    ComputeSummerEnd(p);
  }
}

}  // namespace vd
