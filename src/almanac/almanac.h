#pragma once
// The one calculation of a day, on values: a place, a civil date and the calculation settings in,
// the place's clock of the date, the sun, the nine times and the Hijri date out. The command line,
// the exports and every command compute their days here; the menu activities reach the same
// steps through the procedures over the program's state.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "almanac/place.h"
#include "almanac/place_clock.h"
#include "astro/calculation.h"
#include "astro/calculation_methods.h"
#include "astro/day_times.h"
#include "astro/day_types.h"
#include "calendar/hijri.h"
#include "calendar/hijri_date.h"
#include "calendar/time_zone.h"

namespace vd {

// What the times are computed by: the settings of valdrune.conf (and the command line) over the
// defaults' twilight angle.
struct DayCalculation {
  CalculationSettings Settings;
  std::int16_t TwilightAngle_DEG = 18;
  // Each day's Hijri date is found: always where it is shown or where the method's Isha changes
  // in Ramadan (HijriNeeded), and wherever an output prints it.
  bool HijriWanted = false;
  // Each day's extra times (Imsak, the middle and the last third of the night) are found: where
  // the settings add any to the reports, and wherever an output needs them.
  bool ExtrasWanted = false;
};
bool HijriNeeded(const CalculationSettings& settings, int twilightAngle_DEG);
// The settings with HijriWanted as they need it.
DayCalculation CalculationOf(const CalculationSettings& settings, std::int16_t twilightAngle_DEG);

// The times a user may add to the nine, by ExtraTime: Imsak before the day's Fajr, the middle of
// the night and the start of its last third after its Maghrib, in hours of the day's clock (24
// and more after midnight). Empty where the sun does not give them (no Fajr, no sunset).
//   Imsak: Fajr less Imsak_MIN (10 minutes by default), or the sun at ImsakAngle_DEG before dawn
//     (with the method's rule for high latitudes).
//   Midnight: halfway from sunset to the next day's sunrise (standard), or to the next day's
//     Fajr (jafari); sunset and sunrise of the sun's disc, before any minutes added.
//   Last third: Maghrib and two thirds of the night from it to the next day's Fajr.
// The next day's times are read on this day's clock, so a night across a change of the clock
// keeps its true length.
using ExtraHours = std::array<std::optional<long double>, kExtraTimeCount>;

struct Day {
  CivilDate Date;
  DayClock Clock;
  SolarDay Sun;
  DayTimes Times;
  HijriDate Hijri;  // not Valid() where it was not wanted or not found
  // This evening's Isha takes the method's Ramadan interval: the night belongs to the day that
  // follows it, so the evening before the first of Ramadan does and the night of Eid does not.
  bool IshaInRamadan = false;
  ExtraHours Extra;  // found when the calculation wants them
};

// The date's Hijri date from the calendar when hijriWanted, and whether its evening's Isha takes
// the method's Ramadan interval (the next day is in Ramadan); nothing when not hijriWanted, which
// a method whose Isha changes in Ramadan always is where it is read.
HijriOfDay HijriOfDayOn(HijriCalendar& calendar, bool hijriWanted, const DayMethod& method,
                        int adjust_DAYS, const CivilDate& date);

// The astronomy's view of a place on a date's clock.
DayPlace DayPlaceFor(const Place& place, const DayClock& clock, std::int16_t twilightAngle_DEG);

// Computes the days of one place. Days asked in order share what does not change between them
// (the year's clock, the terms of the place, the Hijri count), and a time whose flag comes out
// set keeps the value of the day before, as in every report.
class Almanac {
 public:
  Almanac(Place place, SummerRule rule, DayCalculation calculation);

  const Place& place() const { return place_; }
  const DayCalculation& calculation() const { return calculation_; }
  DayMethod method() const { return method_; }

  // The place's clock in a year.
  const YearClock& YearOf(int year);
  Day DayOn(const CivilDate& date);
  // first..last, both included, in order.
  std::vector<Day> Days(const CivilDate& first, const CivilDate& last);

 private:
  Place place_;
  SummerRule rule_;
  DayCalculation calculation_;
  DayMethod method_;
  ExtraHours ExtraOf(const Day& day);
  // The day's times with Maghrib at sunset and no minutes added.
  DayTimes SunTimes(const Day& day, DayPlaceTerms& terms) const;

  // The place's clock of the date, read once for each run of days that keep it.
  const DayClock& ClockOn(const CivilDate& date);

  std::optional<YearClock> year_;
  std::vector<int> changeDays_;  // the zone's ZoneNoonChangeDays of year_, for the runs of ClockOn
  DayClock clock_;
  int clockYear_ = 0, clockFirst_ = 0, clockDays_ = 0;  // the days of the year clock_ holds for
  std::unique_ptr<Almanac> ahead_;                      // the next days, for the extra times
  DayPlaceTerms sunTerms_, imsakTerms_;
  DayPlaceTerms terms_;
  // The day's Hijri date and the next day's (for a method whose Isha changes in Ramadan), counted
  // on within each month.
  HijriCalendar hijri_;
  DayTimes previous_;
};

// The next civil date.
CivilDate NextDate(const CivilDate& date);

}  // namespace vd
