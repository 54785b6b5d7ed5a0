#include "calendar/calendar.h"

#include <cstdio>

namespace vd {

std::int16_t IsLeapYear(std::int16_t year) {
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

std::int16_t WeekdayNumber(std::int16_t day, std::int16_t month, std::int16_t year) {
  std::int16_t d = day, m = month, y = year;
  if (m < 3) {
    m = static_cast<std::int16_t>(m + 12);
    y = static_cast<std::int16_t>(y - 1);
  }
  // Kept in 16 bits like the date fields it takes. For the program's years (1900..2300) the sum
  // is far from wrapping and every division is of positive numbers, so truncation is floor.
  const auto n =
      static_cast<std::int16_t>(2 * m + d + 2 + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400);
  return static_cast<std::int16_t>(n % 7);
}

std::string_view WeekdayName(std::int16_t day, std::int16_t month, std::int16_t year) {
  const std::int16_t n = WeekdayNumber(day, month, year);
  // Only dates long before the calendar's range give a negative remainder.
  return n >= 0 ? kWeekdayNames[n] : std::string_view{};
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

int DayOfYear(int year, int month, int day) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDaysBefore[month - 1] + (leap && month > 2 ? 1 : 0) + day - 1;
}

std::string IsoDateText(int year, int month, int day) {
  const auto fits = [](int n, int most) { return n >= 0 && n <= most; };
  if (!fits(year, 9999) || !fits(month, 99) || !fits(day, 99)) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
  }
  // Written by hand: a year of CSV or JSON writes hundreds of them.
  const char text[] = {static_cast<char>('0' + year / 1000),
                       static_cast<char>('0' + year / 100 % 10),
                       static_cast<char>('0' + year / 10 % 10),
                       static_cast<char>('0' + year % 10),
                       '-',
                       static_cast<char>('0' + month / 10),
                       static_cast<char>('0' + month % 10),
                       '-',
                       static_cast<char>('0' + day / 10),
                       static_cast<char>('0' + day % 10)};
  return std::string(text, sizeof text);
}

std::int16_t SummerRuleDay(std::string_view weekday, std::int16_t rule, std::int16_t month,
                           std::int16_t year, std::int16_t leapYear) {
  if (weekday == kFixedDateWeekday) return rule;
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

}  // namespace vd
