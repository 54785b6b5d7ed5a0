#pragma once
// The Hijri date as values: a date of the Umm al-Qura calendar, and what a day takes of it.

namespace vd {

// A date of the Umm al-Qura calendar.
struct HijriDate {
  int Year = 0, Month = 0, Day = 0;
  bool Valid() const { return Year > 0; }
  bool operator==(const HijriDate&) const = default;
};

// The Hijri date of a day (Date.Year is 0 when it has none: nothing asked for it), and whether
// its evening's Isha takes the Ramadan interval: the night belongs to the day that follows it.
struct HijriOfDay {
  HijriDate Date;
  bool IshaInRamadan = false;
};

inline constexpr int kRamadan = 9;

}  // namespace vd
