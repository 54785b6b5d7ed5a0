#pragma once
// How the reports, the graph and the defaults screen name the calculation in force: the method's
// title, its angles and interval, the rule for high latitudes and the minutes added. Without
// settings every text here is empty and the reports keep their twilight-angle line.

#include <cstdint>
#include <string>
#include <vector>

#include "astro/calculation_methods.h"
#include "shell/calculation.h"

namespace vd {

// "18", "19.5", "17.7": an angle as the texts write it.
std::string AngleText(double angle_DEG);

// Where Fajr and Isha are not the defaults' twilight angle: "Method ISNA", "Method ISNA,
// changed" (a value of one's own in place of the method's), or "Own method"; else empty.
std::string MethodTitle(const CalculationSettings& settings);

// The angles and the interval of Isha, for one day (its own interval, in Ramadan or not) or for
// the whole year (the Ramadan interval named as well):
//   "Fajr 15, Isha 15 degrees"       "Fajr 17.7, Maghrib 4.5, Isha 14 degrees"
//   "Fajr 18.5 degrees, Isha 90 minutes after Maghrib, 120 in Ramadan"
enum class IshaSpan : std::uint8_t { kOneDay, kOneDayInRamadan, kAllYear };
std::string AnglesText(const DayMethod& method, IshaSpan span);

// "High latitudes: middle of the night" (one seventh of the night, angle share of the night);
// empty for none.
std::string HighLatitudeText(HighLatitudeRule rule);
// "Minutes added: Fajr +2, Isha -1"; empty when nothing is added.
std::string AdjustmentsText(const CalculationSettings& settings);

// The words of text in lines of at most width characters (a longer word stands alone).
std::vector<std::string> WrapWords(const std::string& text, std::size_t width);

}  // namespace vd
