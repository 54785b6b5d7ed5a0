#pragma once
// Geometry of the year graph: where a date, a time of day and a grid line fall on a screen of a
// given size, and which series a date plots. Pure functions on values, so the picture can be
// checked against the formulas without a screen.

#include <array>
#include <string_view>
#include <vector>

#include "shell/global_state.h"

namespace vd {

inline constexpr int kGraphLeft = 20;
inline constexpr int kGraphTop = 10;
inline constexpr std::string_view kMonthInitials = "JFMAMJJASOND";

struct GraphLayout {
  int W = 0;  // plot width: one twelfth per month, plus one empty twelfth left of January
  int H = 0;  // plot height: 24 hours
  int Right() const { return kGraphLeft + W + W / 12; }
  int Bottom() const { return kGraphTop + H; }
};

GraphLayout MakeGraphLayout(int maxX, int maxY);

// Grid line i = 0..12: hour line at 24 - 2i hours, month line of month i (i >= 1).
int HourLineY(const GraphLayout& l, int i);
int MonthLineX(const GraphLayout& l, int i);
// Column of the k-th week (0..3) of month m (1..12).
int DateX(const GraphLayout& l, int m, int k);
// Row of a time of day in decimal hours; 24 h at the top, 0 h at the bottom, not clipped.
int TimeY(const GraphLayout& l, long double hours);

enum class Series { Sunrise, Maghrib, Isha7, Fajr7, Fajr, Isha, Zawal, Asr1, Asr2 };

struct SeriesStyle {
  Series series;
  std::string_view label;
  int colour;
  bool wraps;  // an evening time past midnight is drawn at the bottom
};

// The nine series in plotting order.
extern const std::array<SeriesStyle, 9> kGraphSeries;

struct GraphOptions {
  int FajrOption = 3;
  int IshaOption = 3;
  int AsrOption = 3;
  bool southern = false;  // the latitude is negative
};

struct GraphPoint {
  Series series;
  int x = 0, y = 0;
  int colour = 0;  // the series colour of the colour scheme
  std::string_view label;
  int labelX = 0, labelY = 0;
};

bool SeriesShown(Series s, const DayTimes& t, const GraphOptions& o);
long double SeriesTime(Series s, const DayTimes& t);

// The points of one date in plotting order, each series only when it can be shown.
std::vector<GraphPoint> DatePoints(const GraphLayout& l, int m, int k, const DayTimes& t,
                                   const GraphOptions& o);

}  // namespace vd
