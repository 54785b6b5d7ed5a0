// What the reports say of the calculation in force: the one-day report's method, rule and
// minutes lines and its Hijri line, the table heading's slot and lines (within their widths for
// every method and setting), the screen table's pauses under a longer heading, and Umm al-Qura's
// Isha through the date step in and out of Ramadan.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "astro/calculation_methods.h"
#include "astro/day_times.h"
#include "astro/solar_day.h"
#include "atlas/place_selection.h"
#include "calendar/calendar.h"
#include "shell/day_state.h"
#include "support/headless_pc.h"
#include "timetable/report.h"
#include "timetable/report_fixture.h"

namespace {

using vd::HighLatitudeRule;
using Settings = vd::CalculationSettings;
using Adjust = std::array<int, vd::kAdjustedTimes>;

// The state as valdrune.conf would leave it (the file's reader is tested with the settings).
void Use(vd::GlobalState& g, const Settings& s) {
  g.Calculation = s;
  g.HijriWanted = s.ShowHijri || s.Method == "MAKKAH";
}

class CalculationReport : public ::testing::Test {
 protected:
  CalculationReport() { vt::SetLondon(g); }
  void Use(const Settings& s) { ::Use(g, s); }
  // The lines from the latitude line to the rule that closes the report's body.
  std::vector<std::string> Tail() {
    const auto lines = vd::OneDayFileLines(g);
    std::size_t at = 0;
    while (lines[at].rfind("Latitude ", 0) != 0) ++at;
    std::vector<std::string> tail;
    for (++at; lines[at] != std::string(65, '='); ++at) tail.push_back(lines[at]);
    return tail;
  }
  vd::GlobalState g;
};

TEST_F(CalculationReport, WithoutSettingsTheTwilightLineStays) {
  EXPECT_EQ(Tail(),
            std::vector<std::string>{"Reference longitude 0:00     Twilight angle: 18 degrees"});
}

TEST_F(CalculationReport, OneDayNamesTheMethodRuleAndMinutes) {
  struct Case {
    Settings settings;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      // A named method without a rule of the settings takes the middle of the night.
      {{.Method = "ISNA"},
       {"Reference longitude 0:00", "Method ISNA: Fajr 15, Isha 15 degrees",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "ISNA", .FajrAngle_DEG = 15},
       {"Reference longitude 0:00", "Method ISNA: Fajr 15, Isha 15 degrees",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "ISNA", .FajrAngle_DEG = 16},
       {"Reference longitude 0:00", "Method ISNA, changed: Fajr 16, Isha 15 degrees",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "ISNA", .HighLatitude = HighLatitudeRule::kNone},
       {"Reference longitude 0:00", "Method ISNA: Fajr 15, Isha 15 degrees"}},
      {{.FajrAngle_DEG = 15}, {"Reference longitude 0:00", "Own method: Fajr 15, Isha 18 degrees"}},
      {{.Method = "TEHRAN"},
       {"Reference longitude 0:00", "Method TEHRAN: Fajr 17.7, Maghrib 4.5, Isha 14 degrees",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "MAKKAH"},
       {"Reference longitude 0:00", "Method MAKKAH: Fajr 18.5 degrees, Isha 90 min after Maghrib",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "GULF", .IshaInterval_MIN = 100},
       {"Reference longitude 0:00", "Method GULF, changed: Fajr 19.5 degrees,",
        "  Isha 100 min after Maghrib",
        "High latitudes: middle of the night (the method's default)"}},
      // The authority's own minutes and rounding, and the user's on top.
      {{.Method = "TURKEY", .Adjust_MIN = {0, 0, 0, 0, 1, 0}},
       {"Reference longitude 0:00", "Method TURKEY: Fajr 18, Isha 17 degrees",
        "Method's own minutes: Sunrise -7, Zawal +5, Asr +4, Maghrib +7",
        "High latitudes: middle of the night (the method's default)", "Minutes added: Maghrib +1"}},
      {{.Method = "MALAYSIA"},
       {"Reference longitude 0:00", "Method MALAYSIA: Fajr 18, Isha 18 degrees",
        "Method's own minutes: Zawal +1, rounded up to the minute",
        "High latitudes: middle of the night (the method's default)"}},
      {{.Method = "MOONSIGHTING", .ShafaqKind = vd::Shafaq::kAbyad},
       {"Reference longitude 0:00", "Method MOONSIGHTING: Fajr 18, Isha 18 degrees",
        "Method's own minutes: Zawal +5, Maghrib +3",
        "High latitudes: the method's seasonal minutes, abyad shafaq"}},
      {{.Method = "MOONSIGHTING", .HighLatitude = HighLatitudeRule::kSeventh},
       {"Reference longitude 0:00", "Method MOONSIGHTING: Fajr 18, Isha 18 degrees",
        "Method's own minutes: Zawal +5, Maghrib +3", "High latitudes: one seventh of the night,",
        "  then the method's seasonal minutes, general shafaq"}},
      {{.HighLatitude = HighLatitudeRule::kSeventh},
       {"Reference longitude 0:00     Twilight angle: 18 degrees",
        "High latitudes: one seventh of the night"}},
      {{.Method = "MWL",
        .HighLatitude = HighLatitudeRule::kAngle,
        .Adjust_MIN = {2, 0, 0, 0, 0, -1}},
       {"Reference longitude 0:00", "Method MWL: Fajr 18, Isha 17 degrees",
        "High latitudes: angle share of the night", "Minutes added: Fajr +2, Isha -1"}},
  };
  for (const Case& c : cases) {
    Use(c.settings);
    EXPECT_EQ(Tail(), c.tail) << c.tail.back();
  }
}

TEST_F(CalculationReport, OneDaySaysWhatTheRuleGaveAndRamadansInterval) {
  Use({.Method = "TEHRAN", .HighLatitude = HighLatitudeRule::kMiddle});
  g.Times.FajrByRule = g.Times.MaghribByRule = g.Times.IshaByRule = 1;
  const std::vector<std::string> three = {
      "Reference longitude 0:00", "Method TEHRAN: Fajr 17.7, Maghrib 4.5, Isha 14 degrees",
      "High latitudes: middle of the night,", "  used today for Fajr, Maghrib and Isha"};
  EXPECT_EQ(Tail(), three);
  g.Times.MaghribByRule = 0;
  EXPECT_EQ(Tail().back(), "High latitudes: middle of the night, used today for Fajr and Isha");
  g.Times.FajrByRule = g.Times.IshaByRule = 0;
  EXPECT_EQ(Tail().back(), "High latitudes: middle of the night");
  // The interval of the evening follows the night's day: the next day's Hijri date.
  Use({.Method = "MAKKAH", .HighLatitude = HighLatitudeRule::kNone});
  g.Hijri.Date = {1447, 8, 29};
  g.Hijri.IshaInRamadan = true;
  EXPECT_EQ(Tail().back(), "Method MAKKAH: Fajr 18.5 degrees, Isha 120 min after Maghrib");
  g.Hijri.Date = {1447, 9, 29};
  g.Hijri.IshaInRamadan = false;
  EXPECT_EQ(Tail().back(), "Method MAKKAH: Fajr 18.5 degrees, Isha 90 min after Maghrib");
}

// A Maghrib angle deeper than Isha's leaves Maghrib at sunset, and the report says why.
TEST_F(CalculationReport, AMaghribAngleAfterIshaIsNotUsedAndTheReportSaysSo) {
  Use({.IshaAngle_DEG = 5, .MaghribAngle_DEG = 10});
  g.Times.MaghribAtSunset = 1;
  const auto lines = vd::OneDayFileLines(g);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   Maghrib/Sunset.........15:53"), lines.end());
  EXPECT_EQ(Tail(),
            (std::vector<std::string>{
                "Reference longitude 0:00", "Own method: Fajr 18, Maghrib 10, Isha 5 degrees",
                "Maghrib at sunset today: at 10 degrees it would not come before Isha"}));
  g.Times.MaghribAtSunset = 0;
  EXPECT_EQ(Tail().size(), 2u);
}

TEST_F(CalculationReport, MaghribByAngleIsNotCalledSunset) {
  const auto line = [&] {
    for (const auto& l : vd::OneDayFileLines(g))
      if (l.find("Maghrib") != std::string::npos) return l;
    return std::string();
  };
  EXPECT_EQ(line(), "   Maghrib/Sunset.........15:53");
  Use({.Method = "JAFARI"});
  EXPECT_EQ(line(), "   Maghrib................15:53");
  g.Times.MaghribUndefined = 1;
  EXPECT_EQ(line(), "   Maghrib................??:??");
}

TEST_F(CalculationReport, TheHijriDateUnderTheDate) {
  Use({.HijriAdjust_DAYS = 1, .ShowHijri = true});
  g.Hijri.Date = {1416, 7, 23};
  auto lines = vd::OneDayFileLines(g);
  EXPECT_EQ(lines[1], "Start of prayer times at London on Fri 15 December 1995 :-");
  EXPECT_EQ(lines[2], "Hijri date: 23 Rajab 1416 (Umm al-Qura, +1 day)");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "   Fajr................... 5:55");
  Use({.HijriAdjust_DAYS = -2, .ShowHijri = true});
  g.Hijri.Date = {1416, 7, 21};
  EXPECT_EQ(vd::OneDayFileLines(g)[2], "Hijri date: 21 Rajab 1416 (Umm al-Qura, -2 days)");
  Use({.ShowHijri = true});
  g.Hijri.Date = {};
  EXPECT_EQ(vd::OneDayFileLines(g)[2], "Hijri date: not available");
  // Screen and file carry the same line.
  g.Hijri.Date = {1416, 7, 22};
  EXPECT_EQ(vd::OneDayScreenLines(g)[3], "Hijri date: 22 Rajab 1416 (Umm al-Qura)");
  // Past the Umm al-Qura table the calendar that gave the date is named.
  g.Hijri.Date = {1601, 1, 1};
  EXPECT_EQ(vd::OneDayFileLines(g)[2], "Hijri date: 1 Muharram 1601 (arithmetic Islamic calendar)");
  Use({.HijriAdjust_DAYS = 1, .ShowHijri = true});
  EXPECT_EQ(vd::OneDayFileLines(g)[2],
            "Hijri date: 1 Muharram 1601 (arithmetic Islamic calendar, +1 day)");
  Use({.ShowHijri = true});
  g.Hijri.Date = {1600, 12, 30};
  EXPECT_EQ(vd::OneDayFileLines(g)[2], "Hijri date: 30 Dhu al-Hijjah 1600 (Umm al-Qura)");
  Use({});
  EXPECT_EQ(vd::OneDayFileLines(g)[2], "");
}

TEST_F(CalculationReport, TheTableHeadingNamesTheMethodInTheTwilightSlot) {
  Use({.Method = "MAKKAH", .HighLatitude = HighLatitudeRule::kMiddle, .Adjust_MIN = {2}});
  const std::string m(5, ' ');
  const std::vector<std::string> heading = vd::TableFileHeading(g, false);
  const std::vector<std::string> want = {
      m + std::string(63, '='),
      m + "London  51:30N  0:07W" + std::string(13, ' ') + "  DECEMBER 1995",
      "",
      m + "Reference Longitude 0:00" + std::string(10, ' ') + "  Time zone: 0.0 hrs",
      m + "Method MAKKAH" + std::string(21, ' ') + "  Height ASL: 20m",
      m + "Fajr 18.5 degrees, Isha 90 min after Maghrib, 120 in Ramadan",
      m + "High latitudes: middle of the night",
      m + "Minutes added: Fajr +2",
      "",
      m + std::string(63, '='),
      m + vd::MakeTableLayout(1, 3, 1).ColumnHeader,
      m + std::string(63, '='),
  };
  EXPECT_EQ(heading, want);
}

// Every method with every rule, a changed value, all six times adjusted and Ramadan or not: the
// one-day lines within the report's 65 columns, the table's slot within its 33 and its lines
// within the rule, for the narrowest table.
TEST_F(CalculationReport, EveryTextFitsItsWidth) {
  vt::SetOptions(g, 2, 1, 2);  // the 55-column table
  const std::size_t rule = vd::MakeTableLayout(2, 1, 2).RuleLine.size();
  g.ReferenceLongitude_DEG = -172.5;  // the widest reference longitude
  for (const vd::CalculationMethod& method : vd::CalculationMethods()) {
    for (bool changed : {false, true}) {
      for (HighLatitudeRule rule_ : {HighLatitudeRule::kNone, HighLatitudeRule::kSeventh,
                                     HighLatitudeRule::kMiddle, HighLatitudeRule::kAngle}) {
        Settings s{.Method = std::string(method.Name),
                   .HighLatitude = rule_,
                   .Adjust_MIN = {-60, 60, -60, 60, -60, 60}};
        if (changed) {
          s.FajrAngle_DEG = 12.25;
          s.IshaInterval_MIN = 105;
          s.MaghribAngle_DEG = 4.75;
        }
        Use(s);
        g.Times.FajrByRule = g.Times.MaghribByRule = g.Times.IshaByRule = 1;
        for (int month : {1, 9}) {
          g.Hijri.Date = {1447, month, 1};
          for (const auto& l : vd::OneDayFileLines(g))
            EXPECT_LE(l.size(), 65u) << method.Name << ": " << l;
          const auto heading = vd::TableFileHeading(g, false);
          EXPECT_LE(heading[4].size() - 5, 34u + 2 + 13 + 4) << heading[4];
          EXPECT_EQ(heading[4].substr(5 + 34, 14), "  Height ASL: ") << heading[4];
          for (std::size_t i = 5; i + 4 < heading.size(); ++i)
            EXPECT_LE(heading[i].size(), rule + 5) << heading[i];
        }
      }
    }
  }
}

class CalculationScreen : public ::testing::Test {
 protected:
  vd::ReportOutput out;
  CalculationScreen() {
    vt::SetLondon(p.g);
    pc.crt.TextColor(15);
    pc.crt.TextBackground(1);
  }
  void WriteMonth(int days) {
    for (int d = 1; d <= days; ++d) {
      p.g.Day = static_cast<std::int16_t>(d);
      vd::WriteReport(p, out, vd::ReportKind::kMonth, d, days);
      if (p.g.EscapeFlag == 1) return;
    }
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  vt::HeadlessPc pc;
  vd::Program& p = pc.program;
};

// Three more heading lines leave a window of 14 rows: the table stops before day 13 and again
// before day 25, so every day is seen.
TEST_F(CalculationScreen, ALongerHeadingStopsTheTableSoonerAndAgain) {
  Use(p.g, {.Method = "EGYPT",
            .HighLatitude = HighLatitudeRule::kMiddle,
            .Adjust_MIN = {0, 0, 0, 0, 0, 5}});
  pc.keys.Enter().Space().Esc();
  WriteMonth(31);
  EXPECT_EQ(p.g.EscapeFlag, 1);
  EXPECT_EQ(p.g.Day, 25);
  EXPECT_EQ(Trim(pc.Row(4)), "Method EGYPT" + std::string(21, ' ') + "  Height ASL: 20m");
  EXPECT_EQ(Trim(pc.Row(5)), "Fajr 19.5, Isha 17.5 degrees");
  EXPECT_EQ(Trim(pc.Row(6)), "High latitudes: middle of the night");
  EXPECT_EQ(Trim(pc.Row(7)), "Minutes added: Isha +5");
  EXPECT_EQ(Trim(pc.Row(10)), vd::MakeTableLayout(1, 3, 1).ColumnHeader);
  EXPECT_EQ(pc.crt.WindowTop(), 12);
  EXPECT_EQ(Trim(pc.Row(12)).substr(0, 2), "13");  // the second page: days 13..24
  EXPECT_EQ(Trim(pc.Row(23)).substr(0, 2), "24");
  EXPECT_EQ(Trim(pc.Row(25)), "Press any key to continue...");
}

TEST(UmmAlQuraRamadan, IshaIs90MinutesAfterMaghribAnd120OnTheNightsOfRamadan) {
  vt::HeadlessPc pc;
  vd::Program& p = pc.program;
  vd::GlobalState& g = p.g;
  g.PlaceName = "MAKKAH";
  g.Latitude_DEG = 21.4225;
  g.Longitude_DEG = 39.8262;
  g.ReferenceLongitude_DEG = 45;
  g.Height_M = 0;
  g.TwilightAngle = 18;
  Use(g, {.Method = "MAKKAH"});
  // Ramadan 1447 runs from 18 February to 19 March 2026 (tests/calendar/data, 1447-09 and -10).
  // Its nights run from the evening of 17 February, the first night of Ramadan, to that of 18
  // March; the night of 19 March is the night of Eid.
  int ramadanDays = 0;
  for (int month : {2, 3}) {
    g.Year = 2026;
    g.LeapYear = 0;
    g.Month = static_cast<std::int16_t>(month);
    vd::ComputeSummerLimits(p);
    for (int day = 1; day <= vd::MonthLength(p, g.Month); ++day) {
      vd::EnterDate(p, vd::DateEntry::kGiven, day);
      vd::ComputeSolarDay(p);
      vd::ComputeDayTimes(p);
      const bool ramadan = (month == 2 && day >= 17) || (month == 3 && day <= 18);
      ramadanDays += ramadan;
      const double interval_MIN =
          (static_cast<double>(g.Times.Isha) - static_cast<double>(g.Times.Maghrib)) * 60;
      EXPECT_NEAR(interval_MIN, ramadan ? 120 : 90, 1e-6) << month << "/" << day;
      // The printed minutes differ by the same.
      const vd::ClockTimes c = vd::ToClockTime(g.Times);
      EXPECT_EQ((c.Isha.hours * 60 + c.Isha.minutes) - (c.Maghrib.hours * 60 + c.Maghrib.minutes),
                ramadan ? 120 : 90)
          << month << "/" << day;
    }
  }
  EXPECT_EQ(ramadanDays, 30);
}

}  // namespace
