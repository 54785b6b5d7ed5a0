#pragma once
// The Hijri date of a Gregorian date by the Umm al-Qura calendar of Saudi Arabia, from ICU's
// islamic-umalqura calendar (its table of month lengths for 1300..1600 AH, arithmetic outside),
// with the user's shift of -2..+2 days for a month begun a day or two earlier or later where
// they live.

#include <optional>
#include <string>
#include <string_view>

#include "calendar/hijri_date.h"

namespace vd {

// The Hijri date of year-month-day (Gregorian) shifted by adjust_DAYS: the date the calendar
// gives for the day adjust_DAYS later. Empty when the calendar cannot be opened.
std::optional<HijriDate> HijriDateOf(int year, int month, int day, int adjust_DAYS);

// The Hijri dates of a run of days from one calendar, opened when first asked and kept: each day
// is counted within its Hijri month, which runs from the first day the calendar gives for it to
// the first of the next month. The month of the first day asked is found among those about the
// arithmetic calendar's month: read from a Hijri date, a month's first day costs the calendar a
// few steps, where the Hijri date of a Gregorian day costs it a walk through every year of its
// table. Every day comes out as HijriDateOf gives it (tested for 1900-2300 with every shift).
class HijriCalendar {
 public:
  HijriCalendar() = default;
  ~HijriCalendar();
  HijriCalendar(HijriCalendar&& other) noexcept;
  HijriCalendar& operator=(HijriCalendar&& other) noexcept;
  HijriCalendar(const HijriCalendar&) = delete;
  HijriCalendar& operator=(const HijriCalendar&) = delete;

  // As HijriDateOf.
  std::optional<HijriDate> DateOf(int year, int month, int day, int adjust_DAYS);

 private:
  bool Open();
  // Days from 1970-01-01 of the first day of a Hijri month (month 13: the next year's first).
  std::optional<long long> MonthStart(int year, int month);

  void* calendar_ = nullptr;  // ICU's UCalendar
  bool failed_ = false;       // it could not be opened
  // The month being counted: its year and month, the days (from 1970) of its first day and of
  // the next month's; no month when Year is 0.
  HijriDate month_;
  long long first_ = 0, next_ = 0;
};

// The years of ICU's table of Umm al-Qura month lengths; a date of another year is ICU's
// arithmetic Islamic calendar (the civil one), which it falls back on: 30 Dhu al-Hijjah 1600
// (25 November 2174) is the table's last day, 1 Muharram 1601 the arithmetic calendar's first.
inline constexpr int kUmmAlQuraFirstYear = 1300, kUmmAlQuraLastYear = 1600;
// True when the date comes from the Umm al-Qura table, false for the arithmetic calendar.
inline bool FromUmmAlQuraTable(const HijriDate& date) {
  return date.Year >= kUmmAlQuraFirstYear && date.Year <= kUmmAlQuraLastYear;
}

// "1448-07-13": year, month and day with four, two and two digits.
std::string HijriText(const HijriDate& date);

// "Muharram" .. "Dhu al-Hijjah" for 1..12; empty otherwise.
std::string_view HijriMonthName(int month);

}  // namespace vd
