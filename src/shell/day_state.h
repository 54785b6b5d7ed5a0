#pragma once
// The day's computation over the program's state: the procedures the menu activities call
// around their dialogs. Each reads the place and date members, computes with the pure functions
// of astro/ and calendar/, and writes the results back.

#include <cstdint>
#include <string_view>

#include "almanac/almanac.h"
#include "almanac/place_clock.h"
#include "calendar/calendar.h"
#include "shell/program.h"

namespace vd {

// The state's calculation from settings: Calculation, and HijriWanted (the Hijri date shown, or
// a method whose Isha interval changes in Ramadan). The only way the state's settings change.
void ApplyCalculationSettings(GlobalState& g, const CalculationSettings& s);

// LeapYear for the state's Year; the caller stores it.
std::int16_t IsLeapYear(Program& p);
// 28..31 for month, by the state's LeapYear (set when a year is entered, not derived from Year).
std::int16_t MonthLength(Program& p, std::int16_t month);
void ComputeSummerStart(Program& p);  // sets SummerStartDay
void ComputeSummerEnd(Program& p);    // sets SummerEndDay

// The state's place, summer rule and year clock as the almanac's values.
Place PlaceOfState(const GlobalState& g);
SummerRule SummerRuleOfState(const GlobalState& g);
YearClock YearClockOfState(const GlobalState& g);

// This run's summer time: the zone's days of the year when the days follow the place's zone,
// else the days of the defaults' rule.
SummerPeriod SummerPeriodOfRun(const GlobalState& g);

// Sets SummerTimeInForce for p.g.Day and p.g.Month (always 0 when the town has no summer time)
// and, when it is 1, SummerHourSeen. When the days follow the place's zone (ZoneClockInUse),
// it is the zone's clock at noon of the date: ReferenceLongitude becomes the zone's standard
// time x 15 and SummerShift_HOURS what its summer time adds.
void SummerTimeInForceOn(Program& p);

// The place's clock for this Year, after place selection: the zone's from the time-zone
// database when the place has one (ZoneClockInUse 1, TownUsesSummerTime and the Zone* days from
// the zone), else the summer rule of the defaults when the town keeps summer time. A zone the
// database does not hold leaves the record and the defaults in charge, and the user is told so
// once a session.
void ComputeSummerLimits(Program& p);

inline constexpr std::string_view kZoneMissingNotice =
    "Time zone not found: summer time by defaults";

// The date step's part: p.g.Hijri for p.g.Day, Month and Year when HijriWanted is 1 (cleared
// otherwise), by HijriOfDayOn from p.hijri, which counts a day on within its Hijri month.
void HijriDayOn(Program& p);

// Reads Day, Month, Year, the sign of Latitude and the place's date shift; writes Sun.
void ComputeSolarDay(Program& p);

// The day's times for the place and date in the state (Latitude in degrees, Sun already computed
// for the date) into Times, by the calculation settings over the defaults' twilight angle and
// with Ramadan from the day's Hijri date; sets TwilightUndefinedSeen whenever Fajr or Isha is
// undefined.
void ComputeDayTimes(Program& p);

}  // namespace vd
