#pragma once
// Dates and instants of the new-crescent computations. An instant is a Julian day of Universal
// Time (UT1, taken equal to UTC: the second or less between them moves a sunset by under a
// second); a place's clock is UT plus an offset in seconds that the caller gives.

namespace vd::moon {

struct LocalDate {
  int year = 2000, month = 1, day = 1;
  friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// A clock reading: the date and the time of day, to the second.
struct ClockReading {
  LocalDate date;
  int hour = 0, minute = 0, second = 0;
};

inline constexpr double kSecondsPerDay = 86400.0;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long DaysFromCivil(const LocalDate& date);
LocalDate CivilFromDays(long days);

// The Julian day of 0 h UT of the date.
double JulianDayAtMidnight(const LocalDate& date);
LocalDate DateAdd(const LocalDate& date, int days);
// The days from `from` to `to`.
long DaysBetween(const LocalDate& from, const LocalDate& to);

// The clock reading of an instant on a clock offset_S ahead of UT, rounded to the second.
ClockReading ClockOf(double ut_JD, long offset_S);
// The same rounded to the minute (a reading of 23:59:30 and later goes to the next day).
ClockReading ClockToMinuteOf(double ut_JD, long offset_S);

// TT - UT in seconds at an instant: the polynomials of Espenak and Meeus ("Five Millennium
// Canon of Solar Eclipses: -1999 to +3000", NASA/TP-2006-214141, section 2.6, as published on
// NASA's eclipse pages), with their long-term parabola outside -500..2150.
double DeltaT_S(double ut_JD);
// Terrestrial Time of an instant of UT, as a Julian day.
double TerrestrialTime_JD(double ut_JD);

}  // namespace vd::moon
