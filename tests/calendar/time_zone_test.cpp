// The zone clock against the C library's own reading of the same time-zone database (an
// independent implementation), and against the seasons tzdata gives for 2026 (zdump -v).

#include "calendar/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "support/libc_clock.h"
#include "support/seed.h"

namespace {

using vt::LibcClock;

TEST(ZoneName, OnlyNamesOfTheDatabaseShape) {
  for (const char* good : {"Australia/Sydney", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "UTC",
                           "America/Port-au-Prince", "Asia/Ho_Chi_Minh"})
    EXPECT_TRUE(vd::IsZoneName(good)) << good;
  for (const char* bad :
       {"", "/etc/passwd", "../../etc/passwd", "Europe/../../x", "Europe//Paris", "Europe/",
        "./UTC", "Europe/Paris ", "Europe\\Paris", "Europe/Par\nis", "Europe/Paris;rm",
        "A1234567890123456789012345678901234567890123456789012345678901234"})
    EXPECT_FALSE(vd::IsZoneName(bad)) << bad;
  EXPECT_TRUE(vd::ZoneExists("Africa/Cairo"));
  EXPECT_FALSE(vd::ZoneExists("Mars/Olympus_Mons"));
  EXPECT_FALSE(vd::ZoneExists("../zoneinfo/UTC"));
  EXPECT_FALSE(vd::ZoneNoonOn("Mars/Olympus_Mons", 2026, 1, 1).has_value());
  EXPECT_FALSE(vd::ZoneSummerOf("Mars/Olympus_Mons", 2026).has_value());
}

// Zones with every kind of clock: both hemispheres, half-hour and 45-minute offsets, a half-hour
// summer shift, a two-hour one, a winter clock marked as the exception, zones a day ahead of
// their longitude, and one that changed its clock for good.
const char* const kZones[] = {
    "Australia/Sydney",  "Australia/Lord_Howe", "Europe/London",      "Europe/Dublin",
    "Africa/Casablanca", "Antarctica/Troll",    "America/Santiago",   "America/New_York",
    "Asia/Kathmandu",    "Pacific/Chatham",     "Pacific/Kiritimati", "Pacific/Tongatapu",
    "Asia/Tehran",       "Africa/Cairo",        "Asia/Riyadh",        "Pacific/Apia",
    "America/St_Johns",  "Asia/Kolkata",        "Europe/Istanbul",    "America/Sao_Paulo"};

TEST(ZoneNoon, OffsetAgreesWithTheCLibraryOnEveryDayOf2026And2027) {
  for (const char* zone : kZones) {
    const LibcClock libc(zone);
    for (int year : {2026, 2027})
      for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day) {
          const auto noon = vd::ZoneNoonOn(zone, year, month, day);
          ASSERT_TRUE(noon.has_value()) << zone;
          ASSERT_EQ(noon->Offset_HOURS, libc.NoonOffset_HOURS(year, month, day))
              << zone << " " << year << "-" << month << "-" << day;
          ASSERT_LE(noon->Standard_HOURS, noon->Offset_HOURS) << zone;
        }
  }
}

TEST(ZoneNoon, OffsetAgreesWithTheCLibraryOnRandomDays) {
  const std::uint64_t seed = vt::TestSeed(2026, "zone noon");
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::uniform_int_distribution<int> zone(0, std::size(kZones) - 1), year(1975, 2037), month(1, 12),
      day(1, 28);
  for (int i = 0; i < 2000; ++i) {
    const char* z = kZones[zone(random)];
    const int y = year(random), m = month(random), d = day(random);
    const LibcClock libc(z);
    const auto noon = vd::ZoneNoonOn(z, y, m, d);
    ASSERT_TRUE(noon.has_value());
    ASSERT_EQ(noon->Offset_HOURS, libc.NoonOffset_HOURS(y, m, d))
        << z << " " << y << "-" << m << "-" << d << " (VALDRUNE_SEED=" << seed << ")";
  }
}

TEST(ZoneNoon, StandardTimeIsTheLowerClockOfTheSeasons) {
  struct Case {
    const char* zone;
    int month, day;
    double offset, standard;
  } cases[] = {
      {"Australia/Sydney", 1, 15, 11, 10},      {"Australia/Sydney", 7, 1, 10, 10},
      {"Australia/Lord_Howe", 1, 15, 11, 10.5}, {"Europe/Dublin", 1, 15, 0, 0},
      {"Europe/Dublin", 7, 15, 1, 0},           {"Africa/Casablanca", 1, 15, 1, 0},
      {"Africa/Casablanca", 3, 1, 0, 0},        {"Antarctica/Troll", 7, 1, 2, 0},
      {"Asia/Kathmandu", 7, 1, 5.75, 5.75},     {"Pacific/Kiritimati", 7, 1, 14, 14},
      {"Asia/Tehran", 7, 1, 3.5, 3.5},          {"Europe/Istanbul", 7, 1, 3, 3},
  };
  for (const Case& c : cases) {
    const auto noon = vd::ZoneNoonOn(c.zone, 2026, c.month, c.day);
    ASSERT_TRUE(noon.has_value());
    EXPECT_EQ(*noon, (vd::ZoneNoon{c.offset, c.standard})) << c.zone << " " << c.month;
  }
}

TEST(ZoneSummer, TheSeasonsOf2026) {
  struct Case {
    const char* zone;
    bool observed;
    int startDay, startMonth, endDay, endMonth;
    double shift;
  } cases[] = {
      {"Australia/Sydney", true, 4, 10, 5, 4, 1},  // southern: in force over the new year
      {"Europe/London", true, 29, 3, 25, 10, 1},
      {"Europe/Dublin", true, 29, 3, 25, 10, 1},  // the winter clock is the exception in tzdata
      {"Australia/Lord_Howe", true, 4, 10, 5, 4, 0.5},
      {"Antarctica/Troll", true, 29, 3, 25, 10, 2},
      {"America/Santiago", true, 6, 9, 5, 4, 1},
      {"Africa/Casablanca", true, 22, 3, 15, 2, 1},  // back to UT in Ramadan
      {"Africa/Cairo", true, 24, 4, 30, 10, 1},      // changes at midnight: whole days
      {"Asia/Karachi", false, 0, 0, 0, 0, 1},
      {"Pacific/Kiritimati", false, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const auto s = vd::ZoneSummerOf(c.zone, 2026);
    ASSERT_TRUE(s.has_value()) << c.zone;
    EXPECT_EQ(s->Observed, c.observed) << c.zone;
    EXPECT_EQ(s->StartDay, c.startDay) << c.zone;
    EXPECT_EQ(s->StartMonth, c.startMonth) << c.zone;
    EXPECT_EQ(s->EndDay, c.endDay) << c.zone;
    EXPECT_EQ(s->EndMonth, c.endMonth) << c.zone;
    EXPECT_EQ(s->Shift_HOURS, c.shift) << c.zone;
  }
}

TEST(ZoneSummer, TheDaysOfTheSeasonAreTheDaysOnSummerTime) {
  // Every day of the year: in force exactly between the start and end days, as the noon clock
  // says.
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const char* zone : kZones) {
    const auto s = vd::ZoneSummerOf(zone, 2026);
    ASSERT_TRUE(s.has_value());
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= lengths[m - 1]; ++d) {
        const auto noon = vd::ZoneNoonOn(zone, 2026, m, d);
        const bool summer = noon->Offset_HOURS > noon->Standard_HOURS;
        const int date = m * 100 + d, start = s->StartMonth * 100 + s->StartDay,
                  end = s->EndMonth * 100 + s->EndDay;
        bool inSeason = false;
        if (s->Observed) {
          if (start == 0)
            inSeason = date < end;
          else if (end == 0)
            inSeason = date >= start;
          else if (start < end)
            inSeason = date >= start && date < end;
          else
            inSeason = date >= start || date < end;
        }
        ASSERT_EQ(summer, inSeason) << zone << " 2026-" << m << "-" << d;
      }
  }
}

}  // namespace
