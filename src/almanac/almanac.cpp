#include "almanac/almanac.h"

#include <utility>

#include "astro/solar_day.h"
#include "calendar/calendar.h"
#include "calendar/hijri.h"

namespace vd {

namespace {

constexpr long double kRadPerDeg = kPi / 180.0L;

}  // namespace

bool HijriNeeded(const CalculationSettings& settings, int twilightAngle_DEG) {
  return settings.ShowHijri || DependsOnRamadan(DayMethodOf(settings, twilightAngle_DEG));
}

DayCalculation CalculationOf(const CalculationSettings& settings, std::int16_t twilightAngle_DEG) {
  return {settings, twilightAngle_DEG, HijriNeeded(settings, twilightAngle_DEG),
          settings.AnyExtraTime()};
}

DayPlace DayPlaceFor(const Place& place, const DayClock& clock, std::int16_t twilightAngle_DEG) {
  return {static_cast<double>(place.Latitude_DEG * kRadPerDeg),
          place.Longitude_DEG,
          clock.ReferenceLongitude_DEG,
          place.Height_M,
          twilightAngle_DEG,
          clock.SummerTimeInForce ? clock.SummerShift_HOURS : 0};
}

HijriOfDay HijriOfDayOn(HijriCalendar& calendar, bool hijriWanted, const DayMethod& method,
                        int adjust_DAYS, const CivilDate& date) {
  HijriOfDay h;
  if (!hijriWanted) return h;
  h.Date = calendar.DateOf(date.Year, date.Month, date.Day, adjust_DAYS).value_or(HijriDate{});
  if (DependsOnRamadan(method)) {
    const CivilDate next = NextDate(date);
    const std::optional<HijriDate> n =
        calendar.DateOf(next.Year, next.Month, next.Day, adjust_DAYS);
    h.IshaInRamadan = n && n->Valid() && n->Month == kRamadan;
  }
  return h;
}

Almanac::Almanac(Place place, SummerRule rule, DayCalculation calculation)
    : place_(std::move(place)),
      rule_(std::move(rule)),
      calculation_(std::move(calculation)),
      method_(DayMethodOf(calculation_.Settings, calculation_.TwilightAngle_DEG)) {}

const YearClock& Almanac::YearOf(int year) {
  if (!year_ || year_->Year != year) {
    year_ = YearClockOf(place_, year, rule_);
    changeDays_.clear();
    if (year_->ZoneInUse) changeDays_ = ZoneNoonChangeDays(place_.Zone, year);
  }
  return *year_;
}

const DayClock& Almanac::ClockOn(const CivilDate& date) {
  const int day = DayOfYear(date.Year, date.Month, date.Day);
  if (date.Year != clockYear_ || day < clockFirst_ || day >= clockFirst_ + clockDays_) {
    const DayClockRun run =
        DayClockRunOn(place_, YearOf(date.Year), changeDays_, date.Month, date.Day);
    clock_ = run.Clock;
    clockYear_ = date.Year;
    clockFirst_ = day;
    clockDays_ = run.Days;
  }
  return clock_;
}

Day Almanac::DayOn(const CivilDate& date) {
  Day d;
  d.Date = date;
  d.Clock = ClockOn(date);
  const HijriOfDay hijri = HijriOfDayOn(hijri_, calculation_.HijriWanted, method_,
                                        calculation_.Settings.HijriAdjust_DAYS, date);
  d.Hijri = hijri.Date;
  d.IshaInRamadan = hijri.IshaInRamadan;
  d.Sun = SolarDayFor(static_cast<std::int16_t>(date.Day), static_cast<std::int16_t>(date.Month),
                      static_cast<std::int16_t>(date.Year), place_.Latitude_DEG,
                      SolarDateShift(d.Clock.ReferenceLongitude_DEG, place_.Longitude_DEG));
  const DayPlace at = DayPlaceFor(place_, d.Clock, calculation_.TwilightAngle_DEG);
  RefreshPlaceTerms(terms_, at, method_, place_.Latitude_DEG);
  d.Times = DayTimesFor(d.Sun, at, method_, d.IshaInRamadan, terms_, previous_);
  previous_ = d.Times;
  if (calculation_.ExtrasWanted) d.Extra = ExtraOf(d);
  return d;
}

DayTimes Almanac::SunTimes(const Day& day, DayPlaceTerms& terms) const {
  DayMethod sun = method_;
  sun.MaghribAngle_DEG = 0;
  sun.Adjust_MIN = sun.MethodMinutes_MIN = {};
  sun.RoundUp = false;
  const DayPlace at = DayPlaceFor(place_, day.Clock, calculation_.TwilightAngle_DEG);
  RefreshPlaceTerms(terms, at, sun, place_.Latitude_DEG);
  return DayTimesFor(day.Sun, at, sun, false, terms);
}

ExtraHours Almanac::ExtraOf(const Day& day) {
  if (!ahead_) {
    DayCalculation plain = calculation_;
    plain.ExtrasWanted = false;
    plain.HijriWanted = false;  // only the next day's Fajr and sunrise are read
    ahead_ = std::make_unique<Almanac>(place_, rule_, plain);
  }
  const Day next = ahead_->DayOn(NextDate(day.Date));
  // The next day's hour on this day's clock.
  const long double shift = 24.0L + UtcOffset_HOURS(day.Clock) - UtcOffset_HOURS(next.Clock);
  const DayTimes sun = SunTimes(day, sunTerms_);
  const DayTimes nextSun = SunTimes(next, sunTerms_);
  const DayTimes& t = day.Times;
  const CalculationSettings& s = calculation_.Settings;

  ExtraHours extra;
  std::optional<long double>& imsak = extra[static_cast<std::size_t>(ExtraTime::kImsak)];
  if (s.ImsakAngle_DEG) {
    // The sun at the Imsak angle, with the method's rule for high latitudes but none of its
    // seasonal bounds, minutes or rounding, which belong to Fajr.
    DayMethod dawn = method_;
    dawn.FajrAngle_DEG = *s.ImsakAngle_DEG;
    dawn.Adjust_MIN = dawn.MethodMinutes_MIN = {};
    dawn.RoundUp = dawn.Seasonal = false;
    const DayPlace at = DayPlaceFor(place_, day.Clock, calculation_.TwilightAngle_DEG);
    RefreshPlaceTerms(imsakTerms_, at, dawn, place_.Latitude_DEG);
    const DayTimes byAngle = DayTimesFor(day.Sun, at, dawn, false, imsakTerms_);
    if (!byAngle.FajrUndefined) imsak = static_cast<long double>(byAngle.Fajr);
  } else if (!t.FajrUndefined) {
    imsak = static_cast<long double>(t.Fajr) - s.Imsak_MIN.value_or(kImsakDefault_MIN) / 60.0L;
  }

  std::optional<long double>& midnight = extra[static_cast<std::size_t>(ExtraTime::kMidnight)];
  if (!sun.SunUndefined) {
    const long double sunset = sun.Maghrib;
    if (s.Midnight == MidnightRule::kJafari) {
      if (!nextSun.FajrUndefined) midnight = (sunset + (nextSun.Fajr + shift)) / 2.0L;
    } else if (!nextSun.SunUndefined) {
      midnight = (sunset + (nextSun.Sunrise + shift)) / 2.0L;
    }
  }

  if (!t.MaghribUndefined && !next.Times.FajrUndefined) {
    const long double maghrib = t.Maghrib;
    const long double night = (next.Times.Fajr + shift) - maghrib;
    extra[static_cast<std::size_t>(ExtraTime::kLastThird)] = maghrib + night * 2.0L / 3.0L;
  }
  return extra;
}

std::vector<Day> Almanac::Days(const CivilDate& first, const CivilDate& last) {
  std::vector<Day> days;
  for (CivilDate d = first; d.Year < last.Year ||
                            (d.Year == last.Year && (d.Month < last.Month ||
                                                     (d.Month == last.Month && d.Day <= last.Day)));
       d = NextDate(d))
    days.push_back(DayOn(d));
  return days;
}

CivilDate NextDate(const CivilDate& date) {
  CivilDate n = date;
  const int length = MonthLength(static_cast<std::int16_t>(n.Month),
                                 IsLeapYear(static_cast<std::int16_t>(n.Year)));
  if (++n.Day > length) {
    n.Day = 1;
    if (++n.Month > 12) {
      n.Month = 1;
      ++n.Year;
    }
  }
  return n;
}

}  // namespace vd
