#include "moon/crescent.h"

#include <algorithm>
#include <cmath>

#include "moon/events.h"

namespace vd::moon {

namespace {

constexpr double kSearchMargin_D = 1.05;  // a day for the Moon's setting, and a little more

double DayStart_JD(const LocalDate& date, long utc_offset_S) {
  return JulianDayAtMidnight(date) - static_cast<double>(utc_offset_S) / kSecondsPerDay;
}

}  // namespace

TrackSpan SpanForEvenings(const LocalDate& first, const LocalDate& last, long utc_offset_S) {
  return {DayStart_JD(first, utc_offset_S) - kSearchMargin_D,
          DayStart_JD(last, utc_offset_S) + 1.0 + kSearchMargin_D};
}

CrescentGeometry GeometryAt(const SkyTrack& track, const SiteFrame& frame, double ut_JD) {
  const SkyState sky = track.At(ut_JD);
  const Horizontal moon = Topocentric(sky.moon_KM, sky.sidereal_RAD, frame);
  const Horizontal sun = Topocentric(sky.sun_KM, sky.sidereal_RAD, frame);
  const Horizontal moon_geo = Geocentric(sky.moon_KM, sky.sidereal_RAD, frame);
  const Horizontal sun_geo = Geocentric(sky.sun_KM, sky.sidereal_RAD, frame);

  CrescentGeometry g;
  g.best_ut_JD = ut_JD;
  g.moon_altitude_DEG = moon.altitude_DEG;
  g.moon_azimuth_DEG = moon.azimuth_DEG;
  g.arcl_DEG = AngleBetween_RAD(moon.direction, sun.direction) * kDegPerRad;
  g.arcv_DEG = moon.altitude_DEG - sun.altitude_DEG;
  g.daz_DEG = std::remainder(sun.azimuth_DEG - moon.azimuth_DEG, 360.0);
  // The Moon's topocentric semi-diameter.
  const double semi_diameter_ARCMIN =
      std::asin(kMoonRadius_KM / moon.distance_KM) * kDegPerRad * 60.0;
  g.width_ARCMIN = CrescentWidth_ARCMIN(semi_diameter_ARCMIN, g.arcl_DEG);

  // The phase angle at the Moon between the Sun and the observer.
  const Vec3 observer = ObserverPosition_KM(sky.sidereal_RAD, frame);
  const double phase_RAD = AngleBetween_RAD(sky.sun_KM - sky.moon_KM, observer - sky.moon_KM);
  g.illumination = (1.0 + std::cos(phase_RAD)) / 2.0;

  g.geocentric_arcl_DEG = AngleBetween_RAD(sky.moon_KM, sky.sun_KM) * kDegPerRad;
  g.geocentric_arcv_DEG = moon_geo.altitude_DEG - sun_geo.altitude_DEG;
  // The Moon's horizontal parallax.
  const double parallax_DEG =
      std::asin(kEarthEquatorialRadius_KM / moon_geo.distance_KM) * kDegPerRad;
  g.yallop_width_ARCMIN = CrescentWidth_ARCMIN(
      YallopSemiDiameter_ARCMIN(parallax_DEG, moon_geo.altitude_DEG), g.geocentric_arcl_DEG);

  g.yallop_q = YallopQ(g.geocentric_arcv_DEG, g.yallop_width_ARCMIN);
  g.yallop_zone = YallopZoneOf(g.yallop_q);
  g.odeh_v = OdehV(g.arcv_DEG, g.width_ARCMIN);
  g.odeh_zone = OdehZoneOf(g.odeh_v);
  return g;
}

Evening EveningAt(const SkyTrack& track, const SiteFrame& frame, const LocalDate& date,
                  long utc_offset_S, double conjunction_ut_JD) {
  Evening e;
  e.date = date;
  e.utc_offset_S = utc_offset_S;
  const double day_start = DayStart_JD(date, utc_offset_S);
  const double day_end = day_start + 1.0;

  e.sunset_ut_JD = LastSetting(track, Body::kSun, frame, day_start, day_end);
  if (!e.sunset_ut_JD) {
    e.kind = UpperLimbAboveHorizon_DEG(track, Body::kSun, frame, day_end) > 0
                 ? EveningCase::kSunStaysUp
                 : EveningCase::kSunStaysDown;
    return e;
  }
  const double sunset = *e.sunset_ut_JD;
  e.age_H = (sunset - conjunction_ut_JD) * 24.0;

  if (UpperLimbAboveHorizon_DEG(track, Body::kMoon, frame, sunset) > 0) {
    e.moonset_ut_JD = FirstSetting(track, Body::kMoon, frame, sunset, sunset + 1.0);
    e.kind = e.moonset_ut_JD ? EveningCase::kCrescent : EveningCase::kMoonStaysUp;
  } else {
    e.moonset_ut_JD = LastSetting(track, Body::kMoon, frame, sunset - 1.0, sunset);
    e.kind = e.moonset_ut_JD ? EveningCase::kMoonSetsFirst : EveningCase::kMoonStaysDown;
  }
  if (e.moonset_ut_JD) e.lag_MIN = (*e.moonset_ut_JD - sunset) * 1440.0;
  if (sunset < conjunction_ut_JD) e.kind = EveningCase::kBeforeConjunction;

  if (e.kind == EveningCase::kCrescent) {
    e.crescent = GeometryAt(track, frame, sunset + 4.0 / 9.0 * (*e.moonset_ut_JD - sunset));
  }
  return e;
}

std::string EveningWords(const Evening& e) {
  switch (e.kind) {
    case EveningCase::kCrescent: {
      const CrescentGeometry& g = *e.crescent;
      std::string s = "Yallop ";
      s += ZoneLetter(g.yallop_zone);
      s += ": ";
      s += ZoneWords(g.yallop_zone);
      s += "; Odeh ";
      s += ZoneLetter(g.odeh_zone);
      s += ": ";
      s += ZoneWords(g.odeh_zone);
      return s;
    }
    case EveningCase::kSunStaysUp:
      return "The Sun does not set on this date.";
    case EveningCase::kSunStaysDown:
      return "The Sun stays below the horizon all this date.";
    case EveningCase::kBeforeConjunction:
      return "The Sun sets before the conjunction: there is no new crescent yet.";
    case EveningCase::kMoonSetsFirst:
      return "The Moon sets before the Sun: no crescent can be seen.";
    case EveningCase::kMoonStaysUp:
      return "The Moon does not set in the day after sunset: there is no best time.";
    case EveningCase::kMoonStaysDown:
      return "The Moon is below the horizon at sunset, as all the day before.";
  }
  return "";
}

MoonReport MoonReportFor(const Site& site, const LocalDate& from, const UtcOffsetOfDate& offset,
                         int count) {
  MoonReport r;
  r.conjunction_ut_JD = FirstConjunctionAfter(DayStart_JD(from, offset(from)));
  // The conjunction's date on the place's clock, with the offset of that date.
  LocalDate first = ClockOf(r.conjunction_ut_JD, offset(from)).date;
  first = ClockOf(r.conjunction_ut_JD, offset(first)).date;

  std::vector<LocalDate> dates;
  std::vector<long> offsets;
  double from_JD = 0, to_JD = 0;
  for (int i = 0; i < count; ++i) {
    const LocalDate d = DateAdd(first, i);
    const long off = offset(d);
    const TrackSpan span = SpanForEvenings(d, d, off);
    from_JD = i == 0 ? span.from_JD : std::min(from_JD, span.from_JD);
    to_JD = i == 0 ? span.to_JD : std::max(to_JD, span.to_JD);
    dates.push_back(d);
    offsets.push_back(off);
  }
  if (count <= 0) return r;
  const SkyTrack track(from_JD, to_JD);
  const SiteFrame frame(site);
  for (std::size_t i = 0; i < dates.size(); ++i)
    r.evenings.push_back(EveningAt(track, frame, dates[i], offsets[i], r.conjunction_ut_JD));
  return r;
}

}  // namespace vd::moon
