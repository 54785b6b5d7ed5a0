// The day count of the solar series counts every fourth year as a leap year: exact from
// 1 March 1900 to 28 February 2100, a day behind before and one more day ahead after each
// century year that is not a leap year.

#include <gtest/gtest.h>

#include <chrono>

#include "astro/solar_day.h"

namespace {

namespace chr = std::chrono;

std::int32_t Count(const chr::year_month_day& ymd) {
  return vd::SolarDayCount(static_cast<std::int16_t>(static_cast<unsigned>(ymd.day())),
                           static_cast<std::int16_t>(static_cast<unsigned>(ymd.month())),
                           static_cast<std::int16_t>(static_cast<int>(ymd.year())));
}

// How far the count stands from the true number of days since 29 February 1976.
int ExpectedDrift(const chr::year_month_day& ymd) {
  const chr::sys_days day{ymd};
  if (day < chr::sys_days{chr::year{1900} / 3 / 1}) return -1;
  if (day < chr::sys_days{chr::year{2100} / 3 / 1}) return 0;
  if (day < chr::sys_days{chr::year{2200} / 3 / 1}) return 1;
  if (day < chr::sys_days{chr::year{2300} / 3 / 1}) return 2;
  return 3;
}

TEST(SolarDayCount, ConsecutiveFrom1900To2100AndDriftingOutside) {
  const chr::sys_days origin{chr::year{1976} / 2 / 29};
  int failures = 0;
  for (chr::sys_days day{chr::year{1900} / 1 / 1}; day <= chr::sys_days{chr::year{2300} / 12 / 31};
       day += chr::days{1}) {
    const chr::year_month_day ymd{day};
    const auto trueDays = static_cast<std::int32_t>((day - origin).count());
    if (Count(ymd) - trueDays != ExpectedDrift(ymd)) {
      ADD_FAILURE() << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month())
                    << "-" << static_cast<unsigned>(ymd.day()) << ": count " << Count(ymd)
                    << ", true " << trueDays;
      if (++failures > 10) return;
    }
  }
  // The span's ends, and the steps of one day there.
  EXPECT_EQ(Count(chr::year{1900} / 3 / 1) - Count(chr::year{1900} / 2 / 28), 2);
  EXPECT_EQ(Count(chr::year{2100} / 3 / 1) - Count(chr::year{2100} / 2 / 28), 2);
  EXPECT_EQ(Count(chr::year{1976} / 2 / 29), 0);
  EXPECT_EQ(Count(chr::year{1976} / 3 / 1), 1);
}

}  // namespace
