#include "shell/day_state.h"

#include <optional>

#include "astro/day_times.h"
#include "astro/solar_day.h"
#include "calendar/hijri.h"
#include "shell/toolkit.h"

namespace vd {

void ApplyCalculationSettings(GlobalState& g, const CalculationSettings& s) {
  g.Calculation = s;
  g.HijriWanted = HijriNeeded(s, g.TwilightAngle) ? 1 : 0;
  g.Hijri = {};
}

std::int16_t IsLeapYear(Program& p) {
  return IsLeapYear(p.g.Year);
}

std::int16_t MonthLength(Program& p, std::int16_t month) {
  return MonthLength(month, p.g.LeapYear);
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

SummerPeriod SummerPeriodOfRun(const GlobalState& g) {
  if (g.ZoneClockInUse == 1)
    return {g.ZoneSummerStartMonth, g.ZoneSummerStartDay, g.ZoneSummerEndMonth, g.ZoneSummerEndDay};
  return {g.SummerStartMonth, g.SummerStartDay, g.SummerEndMonth, g.SummerEndDay};
}

Place PlaceOfState(const GlobalState& g) {
  return {g.PlaceName.str(), g.Latitude_DEG,
          g.Longitude_DEG,   g.ReferenceLongitude_DEG,
          g.Height_M,        g.TownUsesSummerTime == 1,
          g.PlaceZone};
}

SummerRule SummerRuleOfState(const GlobalState& g) {
  return {g.SummerStartMonth, g.SummerStartRule, g.SummerStartWeekday.str(),
          g.SummerEndMonth,   g.SummerEndRule,   g.SummerEndWeekday.str()};
}

YearClock YearClockOfState(const GlobalState& g) {
  return {g.Year,
          g.ZoneClockInUse == 1,
          false,
          g.TownUsesSummerTime == 1,
          SummerPeriodOfRun(g),
          g.SummerShift_HOURS};
}

void SummerTimeInForceOn(Program& p) {
  GlobalState& g = p.g;
  const DayClock c = DayClockOn(PlaceOfState(g), YearClockOfState(g), g.Month, g.Day);
  g.ReferenceLongitude_DEG = c.ReferenceLongitude_DEG;
  g.SummerTimeInForce = c.SummerTimeInForce ? 1 : 0;
  if (c.SummerTimeInForce) {
    g.SummerShift_HOURS = c.SummerShift_HOURS;
    g.SummerHourSeen = 1;
  }
}

void ComputeSummerLimits(Program& p) {
  GlobalState& g = p.g;
  const YearClock y = YearClockOf(PlaceOfState(g), g.Year, SummerRuleOfState(g));
  g.ZoneClockInUse = y.ZoneInUse ? 1 : 0;
  g.SummerShift_HOURS = y.SummerShift_HOURS;
  if (y.ZoneInUse) {
    g.TownUsesSummerTime = y.KeepsSummerTime ? 1 : 0;
    g.ZoneSummerStartDay = y.Summer.StartDay;
    g.ZoneSummerStartMonth = y.Summer.StartMonth;
    g.ZoneSummerEndDay = y.Summer.EndDay;
    g.ZoneSummerEndMonth = y.Summer.EndMonth;
    return;
  }
  if (y.ZoneMissing && g.ZoneNoticeShown == 0) {
    g.ZoneNoticeShown = 1;
    ShowPassingWarning(p, kZoneMissingNotice, 3000);
  }
  // The rule's days by the LeapYear entered with the year, as the date questions leave it.
  if (g.TownUsesSummerTime == 1) {
    ComputeSummerStart(p);
    ComputeSummerEnd(p);
  }
}

void HijriDayOn(Program& p) {
  GlobalState& g = p.g;
  g.Hijri = HijriOfDayOn(p.hijri, g.HijriWanted == 1, DayMethodOf(g.Calculation, g.TwilightAngle),
                         g.Calculation.HijriAdjust_DAYS, {g.Year, g.Month, g.Day});
}

void ComputeSolarDay(Program& p) {
  const GlobalState& g = p.g;
  p.g.Sun = SolarDayFor(g.Day, g.Month, g.Year, g.Latitude_DEG,
                        SolarDateShift(g.ReferenceLongitude_DEG, g.Longitude_DEG));
}

namespace {

DayPlace DayPlaceOf(const GlobalState& g) {
  return DayPlaceFor(PlaceOfState(g),
                     DayClock{g.ReferenceLongitude_DEG, g.SummerTimeInForce == 1,
                              g.SummerTimeInForce == 1 ? g.SummerShift_HOURS : 0},
                     g.TwilightAngle);
}

}  // namespace

void ComputeDayTimes(Program& p) {
  GlobalState& g = p.g;
  const DayPlace place = DayPlaceOf(g);
  const DayMethod method = DayMethodOf(g.Calculation, g.TwilightAngle);
  RefreshPlaceTerms(g.PlaceTerms, place, method, g.Latitude_DEG);
  g.Times = DayTimesFor(g.Sun, place, method, g.Hijri.IshaInRamadan, g.PlaceTerms, g.Times);
  if (g.Times.TwilightUndefined) g.TwilightUndefinedSeen = 1;
}

}  // namespace vd
