#pragma once
// One evening after a conjunction at a place: sunset, moonset, the lag, the Moon's age, and at
// the best time (sunset + 4/9 of the lag, Yallop's) the crescent's geometry and both criteria.
// Where a value means nothing (no sunset, the Moon down before the Sun, an evening before the
// conjunction) it is absent, and the case says why.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "moon/criteria.h"
#include "moon/horizon.h"
#include "moon/moon_time.h"
#include "moon/sky_track.h"

namespace vd::moon {

// How far a clock runs ahead of UT on a date, in seconds (the caller's time zone, taken at the
// date's noon, or a fixed offset).
using UtcOffsetOfDate = std::function<long(const LocalDate&)>;

// Everything at the best time. The Moon's altitude and azimuth, ARCL, ARCV, DAZ, the width and
// the illumination are topocentric and airless; Yallop's q takes the geocentric ARCV and ARCL and
// his W' (see criteria.h).
struct CrescentGeometry {
  double best_ut_JD = 0;
  double moon_altitude_DEG = 0, moon_azimuth_DEG = 0;
  double arcl_DEG = 0, arcv_DEG = 0;
  double daz_DEG = 0;       // the Sun's azimuth less the Moon's, -180..180
  double width_ARCMIN = 0;  // Odeh's W
  double illumination = 0;  // the lit fraction of the disc, 0..1
  double geocentric_arcl_DEG = 0, geocentric_arcv_DEG = 0;
  double yallop_width_ARCMIN = 0;  // W'
  double yallop_q = 0;
  YallopZone yallop_zone = YallopZone::kF;
  double odeh_v = 0;
  OdehZone odeh_zone = OdehZone::kD;
};

enum class EveningCase {
  kCrescent,           // the Sun sets after the conjunction and the Moon after the Sun
  kSunStaysUp,         // no sunset on the date: the Sun is up at its end (polar day)
  kSunStaysDown,       // no sunset on the date: the Sun is down all the while (polar night)
  kBeforeConjunction,  // the Sun sets before the conjunction: no new crescent yet
  kMoonSetsFirst,      // the Moon sets before the Sun
  kMoonStaysUp,        // the Moon does not set within a day after sunset
  kMoonStaysDown,      // the Moon is down at sunset and was not up in the day before
};

struct Evening {
  LocalDate date;
  long utc_offset_S = 0;
  EveningCase kind = EveningCase::kCrescent;
  std::optional<double> sunset_ut_JD, moonset_ut_JD;
  std::optional<double> lag_MIN;  // moonset less sunset; below zero when the Moon sets first
  std::optional<double> age_H;    // sunset less the conjunction; below zero before it
  std::optional<CrescentGeometry> crescent;  // only for kCrescent
};

// The span of UT a track must cover for the evenings of local dates first..last (a day either
// side, for the Moon's setting before or after sunset).
struct TrackSpan {
  double from_JD, to_JD;
};
TrackSpan SpanForEvenings(const LocalDate& first, const LocalDate& last, long utc_offset_S);

// The evening of `date` (the last sunset of that date on the clock utc_offset_S ahead of UT),
// the Moon's age counted from conjunction_ut_JD; the track must cover SpanForEvenings.
Evening EveningAt(const SkyTrack& track, const SiteFrame& frame, const LocalDate& date,
                  long utc_offset_S, double conjunction_ut_JD);

// The geometry at an instant of the track, as for the best time.
CrescentGeometry GeometryAt(const SkyTrack& track, const SiteFrame& frame, double ut_JD);

// The case in words; for a crescent, both criteria's verdicts.
std::string EveningWords(const Evening& evening);

// The first conjunction after the start of `from` on the place's clock, and the evenings of
// its date and the `count - 1` dates after.
struct MoonReport {
  double conjunction_ut_JD = 0;
  std::vector<Evening> evenings;
};
MoonReport MoonReportFor(const Site& site, const LocalDate& from, const UtcOffsetOfDate& offset,
                         int count = 3);

}  // namespace vd::moon
