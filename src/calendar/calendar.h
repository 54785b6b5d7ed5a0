#pragma once
// Gregorian calendar rules and the summer-time rule of the defaults: leap years, weekday names,
// month lengths, this year's start and end days of summer time, and whether it is in force on a
// date. Each procedure reads and writes the global state; the pure forms under them take values.

#include <cstdint>
#include <string_view>

#include "shell/program.h"

namespace vd {

// Weekday numbers 0..6 are "Saturday" .. "Friday".
inline constexpr std::string_view kWeekdayNames[7] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                                      "Wednesday", "Thursday", "Friday"};

// 1 when year is a leap year, else 0.
std::int16_t IsLeapYear(std::int16_t year);
// The same for p.g.Year; the caller stores it in LeapYear.
std::int16_t IsLeapYear(Program& p);

// Weekday number 0..6 (0 = Saturday), in 16-bit arithmetic.
std::int16_t WeekdayNumber(std::int16_t day, std::int16_t month, std::int16_t year);
std::string_view WeekdayName(std::int16_t day, std::int16_t month, std::int16_t year);
std::string_view WeekdayName(Program& p, std::int16_t day, std::int16_t month, std::int16_t year);

// 28..31; February has 29 days exactly when leapYear is 1.
std::int16_t MonthLength(std::int16_t month, std::int16_t leapYear);
// The same with p.g.LeapYear (set when a year is entered, not derived from Year).
std::int16_t MonthLength(Program& p, std::int16_t month);

// Day of month for a rule: weekday "Day" makes rule the date; a weekday name with rule 0 is the
// last such weekday, 1..4 the first..fourth. 0 when the rule finds no day.
std::int16_t SummerRuleDay(std::string_view weekday, std::int16_t rule, std::int16_t month,
                           std::int16_t year, std::int16_t leapYear);
void ComputeSummerStart(Program& p);  // sets SummerStartDay
void ComputeSummerEnd(Program& p);    // sets SummerEndDay

struct SummerPeriod {
  std::int16_t StartMonth = 0;
  std::int16_t StartDay = 0;
  std::int16_t EndMonth = 0;
  std::int16_t EndDay = 0;
};
// This run's summer time: the zone's days of the year when the days follow the place's zone,
// else the days of the defaults' rule.
SummerPeriod SummerPeriodOfRun(const GlobalState& g);
// Summer time holds from the start day (inclusive) to the end day (exclusive), whole days.
bool SummerTimeInForceOn(const SummerPeriod& period, std::int16_t month, std::int16_t day);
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

}  // namespace vd
