// The writers on a report made by hand: a crescent, an evening before the conjunction and a
// polar day, with clocks ahead of and behind UT, so every null, sign and offset shows.

#include "moon/report_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vd::moon;

double At(const LocalDate& d, int h, int m, double s) {
  return JulianDayAtMidnight(d) + (h * 3600 + m * 60 + s) / 86400.0;
}

MoonReport HandMadeReport() {
  MoonReport r;
  r.conjunction_ut_JD = At({2027, 2, 6}, 15, 55, 59.4);

  Evening before;
  before.date = {2027, 2, 6};
  before.utc_offset_S = 3 * 3600;
  before.kind = EveningCase::kBeforeConjunction;
  before.sunset_ut_JD = At({2027, 2, 6}, 15, 13, 23.2);
  before.moonset_ut_JD = At({2027, 2, 6}, 15, 7, 27.0);
  before.lag_MIN = -5.937;
  before.age_H = -0.7103;

  Evening crescent;
  crescent.date = {2027, 2, 7};
  crescent.utc_offset_S = 3 * 3600;
  crescent.kind = EveningCase::kCrescent;
  crescent.sunset_ut_JD = At({2027, 2, 7}, 15, 13, 58.0);
  crescent.moonset_ut_JD = At({2027, 2, 7}, 15, 59, 2.0);
  crescent.lag_MIN = 45.0667;
  crescent.age_H = 23.3022;
  CrescentGeometry g;
  g.best_ut_JD = At({2027, 2, 7}, 15, 34, 0.4);
  g.moon_altitude_DEG = 4.6749;
  g.moon_azimuth_DEG = 256.0091;
  g.arcl_DEG = 10.0142;
  g.arcv_DEG = 10.0089;
  g.daz_DEG = -0.3114;
  g.width_ARCMIN = 0.22751;
  g.illumination = 0.00766;
  g.yallop_q = -0.0004;
  g.yallop_zone = YallopZone::kB;
  g.odeh_v = 4.2461;
  g.odeh_zone = OdehZone::kB;
  crescent.crescent = g;

  Evening polar;
  polar.date = {2027, 2, 8};
  polar.utc_offset_S = -(9 * 3600 + 1800);
  polar.kind = EveningCase::kSunStaysUp;

  r.evenings = {before, crescent, polar};
  return r;
}

TEST(MoonReportFormat, Json) {
  const std::string expected =
      "{\n"
      "  \"place\": {\"name\": \"Makkah\"},\n"
      "  \"conjunction\": \"2027-02-06T15:55:59Z\",\n"
      "  \"evenings\": [\n"
      "    {\"date\": \"2027-02-06\", \"sunset\": \"2027-02-06T18:13:23+03:00\", \"moonset\": "
      "\"2027-02-06T18:07:27+03:00\", \"best_time\": null, \"lag_minutes\": -5.9, \"age_hours\": "
      "-0.71, \"moon_altitude_deg\": null, \"moon_azimuth_deg\": null, \"arcl_deg\": null, "
      "\"arcv_deg\": null, \"daz_deg\": null, \"width_arcmin\": null, \"illumination\": null, "
      "\"yallop_q\": null, \"yallop_zone\": null, \"odeh_v\": null, \"odeh_zone\": null, "
      "\"words\": \"The Sun sets before the conjunction: there is no new crescent yet.\"},\n"
      "    {\"date\": \"2027-02-07\", \"sunset\": \"2027-02-07T18:13:58+03:00\", \"moonset\": "
      "\"2027-02-07T18:59:02+03:00\", \"best_time\": \"2027-02-07T18:34:00+03:00\", "
      "\"lag_minutes\": 45.1, \"age_hours\": 23.30, \"moon_altitude_deg\": 4.675, "
      "\"moon_azimuth_deg\": 256.009, \"arcl_deg\": 10.014, \"arcv_deg\": 10.009, \"daz_deg\": "
      "-0.311, \"width_arcmin\": 0.228, \"illumination\": 0.0077, \"yallop_q\": 0.000, "
      "\"yallop_zone\": \"B\", \"odeh_v\": 4.25, \"odeh_zone\": \"B\", \"words\": \"Yallop B: "
      "seen with the naked eye under perfect conditions; Odeh B: seen with optical aid, and may "
      "be seen with the naked eye\"},\n"
      "    {\"date\": \"2027-02-08\", \"sunset\": null, \"moonset\": null, \"best_time\": null, "
      "\"lag_minutes\": null, \"age_hours\": null, \"moon_altitude_deg\": null, "
      "\"moon_azimuth_deg\": null, \"arcl_deg\": null, \"arcv_deg\": null, \"daz_deg\": null, "
      "\"width_arcmin\": null, \"illumination\": null, \"yallop_q\": null, \"yallop_zone\": null, "
      "\"odeh_v\": null, \"odeh_zone\": null, \"words\": \"The Sun does not set on this "
      "date.\"}\n"
      "  ]\n"
      "}\n";
  EXPECT_EQ(MoonReportJson(HandMadeReport(), "{\"name\": \"Makkah\"}"), expected);
}

std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(MoonReportFormat, CsvHasAColumnForEachFieldAndQuotesTheWords) {
  std::istringstream csv(MoonReportCsv(HandMadeReport()));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(csv, line);) lines.push_back(CsvFields(line));
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string>& header = lines[0];
  ASSERT_EQ(header.size(), 19u);
  EXPECT_EQ(header[0], "conjunction");
  EXPECT_EQ(header[18], "words");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].size(), header.size()) << i;
    EXPECT_EQ(lines[i][0], "2027-02-06T15:55:59Z");
  }
  EXPECT_EQ(lines[2][4], "2027-02-07T18:34:00+03:00");
  EXPECT_EQ(lines[2][15], "B");
  EXPECT_EQ(lines[2][18],
            "Yallop B: seen with the naked eye under perfect conditions; Odeh B: seen with optical "
            "aid, and may be seen with the naked eye");
  EXPECT_EQ(lines[1][4], "");  // no best time before the conjunction
  EXPECT_EQ(lines[3][2], "");  // no sunset
  EXPECT_EQ(lines[3][1], "2027-02-08");
}

TEST(MoonReportFormat, Text) {
  const std::string expected =
      "The new crescent at Makkah\n"
      "Conjunction 2027-02-06 15:56 UT (2027-02-06 18:56 UT+03:00)\n"
      "\n"
      "Evening of 2027-02-06 (UT+03:00)\n"
      "  Sunset 18:13   Moonset 18:07   Lag -6 min   Age -0.7 h\n"
      "  The Sun sets before the conjunction: there is no new crescent yet.\n"
      "\n"
      "Evening of 2027-02-07 (UT+03:00)\n"
      "  Sunset 18:14   Moonset 18:59   Lag 45 min   Age 23.3 h\n"
      "  Best time 18:34: the Moon at altitude 4.67 deg, azimuth 256.01 deg\n"
      "  ARCL 10.01 deg   ARCV 10.01 deg   DAZ -0.31 deg   Width 0.23'   Lit 0.8%\n"
      "  Yallop q +0.000 (B): seen with the naked eye under perfect conditions\n"
      "  Odeh V +4.25 (B): seen with optical aid, and may be seen with the naked eye\n"
      "\n"
      "Evening of 2027-02-08 (UT-09:30)\n"
      "  The Sun does not set on this date.\n";
  EXPECT_EQ(MoonReportText(HandMadeReport(), "Makkah"), expected);
}

TEST(MoonReportFormat, IsoInstantsAndOffsets) {
  const double t = At({2027, 2, 7}, 23, 30, 0.0);
  EXPECT_EQ(IsoUt(t), "2027-02-07T23:30:00Z");
  EXPECT_EQ(IsoOnClock(t, 3 * 3600), "2027-02-08T02:30:00+03:00");
  EXPECT_EQ(IsoOnClock(t, -(9 * 3600 + 1800)), "2027-02-07T14:00:00-09:30");
  EXPECT_EQ(IsoOnClock(t, 0), "2027-02-07T23:30:00+00:00");
  EXPECT_EQ(OffsetText(5 * 3600 + 45 * 60), "+05:45");
  EXPECT_EQ(IsoDate({987, 3, 4}), "0987-03-04");
}

TEST(MoonReportFormat, MonthsWithAndWithoutUmmAlQura) {
  CrescentMonth m;
  m.conjunction_ut_JD = At({2027, 2, 6}, 15, 55, 59.4);
  m.conjunction_date = {2027, 2, 6};
  m.first.yallop_naked_eye = LocalDate{2027, 2, 7};
  m.first.yallop_optical_aid = LocalDate{2027, 2, 7};
  m.first.odeh_optical_aid = LocalDate{2027, 2, 7};
  m.umm_al_qura = HijriMonthStart{1448, 9, {2027, 2, 8}};
  CrescentMonth n;
  n.conjunction_ut_JD = At({2027, 3, 8}, 9, 29, 25.0);
  n.conjunction_date = {2027, 3, 8};
  const std::vector<CrescentMonth> months = {m, n};
  EXPECT_EQ(MonthsJson(months, "{}"),
            "{\n  \"place\": {},\n  \"months\": [\n"
            "    {\"conjunction\": \"2027-02-06T15:55:59Z\", \"umm_al_qura_first\": "
            "\"2027-02-08\", \"hijri_month\": \"1448-09\", \"yallop_naked_eye\": \"2027-02-07\", "
            "\"yallop_optical_aid\": \"2027-02-07\", \"odeh_naked_eye\": null, "
            "\"odeh_optical_aid\": \"2027-02-07\"},\n"
            "    {\"conjunction\": \"2027-03-08T09:29:25Z\", \"umm_al_qura_first\": null, "
            "\"hijri_month\": null, \"yallop_naked_eye\": null, \"yallop_optical_aid\": null, "
            "\"odeh_naked_eye\": null, \"odeh_optical_aid\": null}\n  ]\n}\n");
  EXPECT_EQ(MonthsCsv(months),
            "conjunction,umm_al_qura_first,hijri_month,yallop_naked_eye,yallop_optical_aid,"
            "odeh_naked_eye,odeh_optical_aid\n"
            "2027-02-06T15:55:59Z,2027-02-08,1448-09,2027-02-07,2027-02-07,,2027-02-07\n"
            "2027-03-08T09:29:25Z,,,,,,\n");
  const std::string text = MonthsText(months, "Makkah");
  EXPECT_NE(text.find("2027-02-06 15:56   2027-02-08 (09)"), std::string::npos) << text;
}

}  // namespace
