#include "graph/graph_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using vd::Series;

TEST(GraphLayout, PlotSizeAndBoxFollowTheScreen) {
  const vd::GraphLayout vga = vd::MakeGraphLayout(639, 479);
  EXPECT_EQ(vga.W, 559);
  EXPECT_EQ(vga.H, 429);
  EXPECT_EQ(vga.Right(), 625);
  EXPECT_EQ(vga.Bottom(), 439);

  const vd::GraphLayout cga = vd::MakeGraphLayout(639, 199);
  EXPECT_EQ(cga.W, 559);
  EXPECT_EQ(cga.H, 149);
  EXPECT_EQ(cga.Bottom(), 159);
}

// Exact halves (214.5 on VGA, 74.5 on CGA) go to the even neighbour.
TEST(GraphLayout, HourLinesRoundHalvesToEven) {
  const int vga[13] = {10, 46, 82, 117, 153, 189, 224, 260, 296, 332, 368, 403, 439};
  const int cga[13] = {10, 22, 35, 47, 60, 72, 84, 97, 109, 122, 134, 147, 159};
  const vd::GraphLayout v = vd::MakeGraphLayout(639, 479);
  const vd::GraphLayout c = vd::MakeGraphLayout(639, 199);
  for (int i = 0; i <= 12; ++i) {
    EXPECT_EQ(vd::HourLineY(v, i), vga[i]) << "VGA line " << i;
    EXPECT_EQ(vd::HourLineY(c, i), cga[i]) << "CGA line " << i;
  }
}

TEST(GraphLayout, MonthLinesAndDateColumns) {
  const int month[13] = {20, 67, 113, 160, 206, 253, 300, 346, 393, 439, 486, 532, 579};
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(vd::MonthLineX(l, i), month[i]) << "month " << i;
  // Week offsets 559k/48 = 11.65, 23.29, 34.94.
  EXPECT_EQ(vd::DateX(l, 1, 0), 67);
  EXPECT_EQ(vd::DateX(l, 1, 1), 79);
  EXPECT_EQ(vd::DateX(l, 6, 2), 323);  // 279.5 rounds to 280
  EXPECT_EQ(vd::DateX(l, 12, 3), 614);
}

TEST(GraphLayout, TimeOfDayRunsFromTopToBottom) {
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  EXPECT_EQ(vd::TimeY(l, 24), 10);
  EXPECT_EQ(vd::TimeY(l, 0), 439);
  EXPECT_EQ(vd::TimeY(l, 12), 224);  // 214.5 -> 214
  EXPECT_EQ(vd::TimeY(l, 6), 332);   // 321.75 -> 322
  EXPECT_EQ(vd::TimeY(l, -1), 457);  // not clipped: outside the box as computed
}

vd::DayTimes Times() {
  vd::DayTimes t;
  t.Fajr = 3.0L;
  t.Sunrise = 4.5L;
  t.Zawal = 13.0L;
  t.Asr1 = 17.25L;
  t.Asr2 = 18.5L;
  t.Maghrib = 21.5L;
  t.Isha = 24.5L;
  t.Fajr7 = 3.5L;
  t.Isha7 = 24.25L;
  return t;
}

std::string Labels(const std::vector<vd::GraphPoint>& pts) {
  std::string s;
  for (const auto& p : pts) s += std::string(p.label) + " ";
  return s;
}

TEST(GraphLayout, AllNineSeriesInOrderWithTheirColours) {
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  const auto pts = vd::DatePoints(l, 1, 0, Times(), {});
  EXPECT_EQ(Labels(pts), "SR M I7 F7 F I Z A1 A2 ");
  const int colours[9] = {11, 13, 7, 4, 12, 15, 14, 2, 10};
  for (std::size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(pts[i].colour, colours[i]) << pts[i].label;
    EXPECT_EQ(pts[i].x, 67);
  }
}

TEST(GraphLayout, OnlyTheWrappingSeriesComeBackPastMidnight) {
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  vd::DayTimes t = Times();
  t.Asr2 = 24.5L;  // never wraps, drawn above the box
  t.Fajr = 24.5L;
  const auto pts = vd::DatePoints(l, 1, 0, t, {});
  auto y = [&](Series s) {
    return std::find_if(pts.begin(), pts.end(), [&](auto& p) { return p.series == s; })->y;
  };
  EXPECT_EQ(y(Series::Isha), vd::TimeY(l, 0.5L));
  EXPECT_EQ(y(Series::Isha7), vd::TimeY(l, 0.25L));
  EXPECT_EQ(y(Series::Asr2), vd::TimeY(l, 24.5L));
  EXPECT_EQ(y(Series::Fajr), vd::TimeY(l, 24.5L));
  EXPECT_LT(y(Series::Asr2), 10);
}

TEST(GraphLayout, FlagsAndOptionsChooseTheSeries) {
  struct Case {
    const char* what;
    int fajr, isha, asr;
    int sun, maghribU, fajrU, ishaU, asr1, asr2;
    const char* labels;
  };
  const Case cases[] = {
      {"all", 3, 3, 3, 0, 0, 0, 0, 0, 0, "SR M I7 F7 F I Z A1 A2 "},
      {"normal Fajr and Isha, Asr 1", 1, 1, 1, 0, 0, 0, 0, 0, 0, "SR M F I Z A1 "},
      {"one-seventh only, Asr 2", 2, 2, 2, 0, 0, 0, 0, 0, 0, "SR M I7 F7 Z A2 "},
      {"the seventh follows the Isha option", 1, 2, 3, 0, 0, 0, 0, 0, 0, "SR M I7 F7 F Z A1 A2 "},
      {"no sunrise", 3, 3, 3, 1, 1, 0, 0, 0, 0, "F I Z A1 A2 "},
      {"no twilight", 3, 3, 3, 0, 0, 1, 1, 0, 0, "SR M I7 F7 Z A1 A2 "},
      {"no Isha by its own angle", 3, 3, 3, 0, 0, 0, 1, 0, 0, "SR M I7 F7 F Z A1 A2 "},
      {"no Maghrib by its angle", 3, 3, 3, 0, 1, 0, 1, 0, 0, "SR I7 F7 F Z A1 A2 "},
      {"no Asr 1", 3, 3, 3, 0, 0, 0, 0, 1, 0, "SR M I7 F7 F I Z A2 "},
      {"no Asr 2", 3, 3, 3, 0, 0, 0, 0, 0, 1, "SR M I7 F7 F I Z A1 "},
      {"nothing but Zawal", 3, 3, 3, 1, 1, 1, 1, 1, 1, "Z "},
  };
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  for (const Case& c : cases) {
    vd::DayTimes t = Times();
    t.SunUndefined = static_cast<std::int16_t>(c.sun);
    t.MaghribUndefined = static_cast<std::int16_t>(c.maghribU);
    t.FajrUndefined = static_cast<std::int16_t>(c.fajrU);
    t.IshaUndefined = static_cast<std::int16_t>(c.ishaU);
    t.TwilightUndefined = static_cast<std::int16_t>(c.fajrU | c.ishaU);
    t.Asr1Undefined = static_cast<std::int16_t>(c.asr1);
    t.Asr2Undefined = static_cast<std::int16_t>(c.asr2);
    vd::GraphOptions o{c.fajr, c.isha, c.asr, false};
    EXPECT_EQ(Labels(vd::DatePoints(l, 3, 1, t, o)), c.labels) << c.what;
  }
}

TEST(GraphLayout, LabelPositionsAndTheHemisphereRule) {
  const vd::GraphLayout l = vd::MakeGraphLayout(639, 479);
  for (bool southern : {false, true}) {
    const auto pts = vd::DatePoints(l, 1, 0, Times(), {3, 3, 3, southern});
    for (const auto& p : pts) {
      const int dx = p.label.size() == 2 ? -25 : -20;
      int dy = 0;
      if (p.series == Series::Isha7) dy = southern ? 6 : -6;
      if (p.series == Series::Fajr7) dy = southern ? -6 : 6;
      EXPECT_EQ(p.labelX, p.x + dx) << p.label;
      EXPECT_EQ(p.labelY, p.y + dy) << p.label << (southern ? " south" : " north");
    }
  }
}

}  // namespace
