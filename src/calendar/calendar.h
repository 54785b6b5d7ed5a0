#pragma once
// Gregorian calendar rules and the summer-time rule of the defaults: leap years, weekday names,
// month lengths, this year's start and end days of summer time, and whether it is in force on a
// date, on values.

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

// Weekday numbers 0..6 are "Saturday" .. "Friday".
inline constexpr std::string_view kWeekdayNames[7] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                                      "Wednesday", "Thursday", "Friday"};

inline constexpr std::int16_t kFriday = 6;  // WeekdayNumber of a Friday

// The weekday text of a summer-time rule that makes the rule's number a fixed date of the month
// instead of the first .. fourth or last such weekday.
inline constexpr std::string_view kFixedDateWeekday = "Day";

// 1 when year is a leap year, else 0.
std::int16_t IsLeapYear(std::int16_t year);

// Weekday number 0..6 (0 = Saturday), in 16-bit arithmetic.
std::int16_t WeekdayNumber(std::int16_t day, std::int16_t month, std::int16_t year);
std::string_view WeekdayName(std::int16_t day, std::int16_t month, std::int16_t year);

// 28..31; February has 29 days exactly when leapYear is 1.
std::int16_t MonthLength(std::int16_t month, std::int16_t leapYear);

// The day's place in its year, 0 for 1 January; month 1..12.
int DayOfYear(int year, int month, int day);

// "2026-06-21": year, month and day with four, two and two digits (a year outside 0..9999, or a
// month or day outside 0..99, as printf's %04d-%02d-%02d writes it).
std::string IsoDateText(int year, int month, int day);

// Day of month for a rule: weekday kFixedDateWeekday makes rule the date; a weekday name with rule
// 0 is the last such weekday, 1..4 the first..fourth. 0 when the rule finds no day.
std::int16_t SummerRuleDay(std::string_view weekday, std::int16_t rule, std::int16_t month,
                           std::int16_t year, std::int16_t leapYear);

struct SummerPeriod {
  std::int16_t StartMonth = 0;
  std::int16_t StartDay = 0;
  std::int16_t EndMonth = 0;
  std::int16_t EndDay = 0;
};
// Summer time holds from the start day (inclusive) to the end day (exclusive), whole days.
bool SummerTimeInForceOn(const SummerPeriod& period, std::int16_t month, std::int16_t day);

}  // namespace vd
