#pragma once
// The clock a place keeps: for a year, whether its days follow its zone and when its summer time
// runs; for a date, the reference longitude of its standard time and whether summer time adds
// to it at local noon.

#include <cstdint>
#include <vector>

#include "almanac/place.h"
#include "calendar/calendar.h"

namespace vd {

struct YearClock {
  int Year = 0;
  // True when the days follow Place::Zone; false for a place without one and for a zone the
  // time-zone database does not hold (ZoneMissing), which then keeps the clock of its record.
  bool ZoneInUse = false;
  bool ZoneMissing = false;
  bool KeepsSummerTime = false;  // some day of the year is on summer time
  SummerPeriod Summer;           // the zone's days, or the defaults' rule's
  double SummerShift_HOURS = 1;  // what summer time adds: 1 by the rule, the zone's own
};
YearClock YearClockOf(const Place& place, int year, const SummerRule& rule);

struct DayClock {
  double ReferenceLongitude_DEG = 0;  // standard time x 15
  bool SummerTimeInForce = false;
  double SummerShift_HOURS = 0;  // what summer time adds on the day, 0 when it is not in force
};
// The clock's hours ahead of UT.
inline double UtcOffset_HOURS(const DayClock& c) {
  return c.ReferenceLongitude_DEG / 15.0 + (c.SummerTimeInForce ? c.SummerShift_HOURS : 0.0);
}
// The clock of a date of the year's clock: a zone's at noon of the date, else the record's with
// the summer period of the year.
DayClock DayClockOn(const Place& place, const YearClock& year, int month, int day);
// The same clock and the number of days from the date, itself included and within the year, that
// keep it (one for a place without a zone, whose clock costs nothing to read). changeDays are the
// days about which the zone's clock at noon may change, ZoneNoonChangeDays of its zone and year
// (a run of days reads the clock once for each stretch between them); unread without a zone.
struct DayClockRun {
  DayClock Clock;
  int Days = 1;
};
DayClockRun DayClockRunOn(const Place& place, const YearClock& year,
                          const std::vector<int>& changeDays, int month, int day);

}  // namespace vd
