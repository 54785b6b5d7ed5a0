#include "moon/ephemeris.h"

#include <erfa.h>

#include <cmath>

#include "moon/moon_time.h"

namespace vd::moon {

namespace {

constexpr double kLightSpeed_AU_PER_DAY = 173.1446326846693;

Vec3 Times(const double m[3][3], const double v[3]) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
          m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

}  // namespace

SkyState SkyAt(double ut_JD) {
  const double tt_JD = TerrestrialTime_JD(ut_JD);
  const double tt2 = tt_JD - kMjdZero_JD;  // TDB differs from TT by 2 ms at most: taken equal

  // The Moon, geocentric in the GCRS, seen where it was when its light left it.
  double moon[2][3];
  eraMoon98(kMjdZero_JD, tt2, moon);
  const double moon_light_D = eraPm(moon[0]) / kLightSpeed_AU_PER_DAY;
  double moon_seen[3];
  for (int i = 0; i < 3; ++i) moon_seen[i] = moon[0][i] - moon[1][i] * moon_light_D;

  // The Sun: where it was one light time ago, from where the Earth is now, then shifted by the
  // Earth's velocity (aberration).
  double earth_helio[2][3], earth_bary[2][3];
  eraEpv00(kMjdZero_JD, tt2, earth_helio, earth_bary);
  const double sun_light_D = eraPm(earth_helio[0]) / kLightSpeed_AU_PER_DAY;
  double earth_helio_then[2][3], earth_bary_then[2][3];
  eraEpv00(kMjdZero_JD, tt2 - sun_light_D, earth_helio_then, earth_bary_then);
  double sun_geometric[3];
  for (int i = 0; i < 3; ++i)
    sun_geometric[i] = (earth_bary_then[0][i] - earth_helio_then[0][i]) - earth_bary[0][i];
  double sun_distance_AU = 0, sun_direction[3];
  eraPn(sun_geometric, &sun_distance_AU, sun_direction);
  double velocity_C[3];
  for (int i = 0; i < 3; ++i) velocity_C[i] = earth_bary[1][i] / kLightSpeed_AU_PER_DAY;
  const double bm1 = std::sqrt(1.0 - eraPdp(velocity_C, velocity_C));
  double sun_seen_direction[3];
  eraAb(sun_direction, velocity_C, eraPm(earth_helio[0]), bm1, sun_seen_direction);
  double sun_seen[3];
  for (int i = 0; i < 3; ++i) sun_seen[i] = sun_seen_direction[i] * sun_distance_AU;

  // Into the true equator and equinox of date.
  double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
  eraPn06a(kMjdZero_JD, tt2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);

  SkyState sky;
  sky.ut_JD = ut_JD;
  sky.moon_KM = kAstronomicalUnit_KM * Times(rbpn, moon_seen);
  sky.sun_KM = kAstronomicalUnit_KM * Times(rbpn, sun_seen);
  sky.sidereal_RAD = eraGst06(kMjdZero_JD, ut_JD - kMjdZero_JD, kMjdZero_JD, tt2, rbpn);
  sky.obliquity_RAD = epsa + deps;
  return sky;
}

namespace {

double EclipticLongitude_RAD(const Vec3& v, double obliquity_RAD) {
  const double y = v.y * std::cos(obliquity_RAD) + v.z * std::sin(obliquity_RAD);
  return std::atan2(y, v.x);
}

}  // namespace

double LongitudeGap_DEG(const SkyState& sky) {
  const double gap = EclipticLongitude_RAD(sky.moon_KM, sky.obliquity_RAD) -
                     EclipticLongitude_RAD(sky.sun_KM, sky.obliquity_RAD);
  return std::remainder(gap, 2.0 * kPi) * kDegPerRad;
}

}  // namespace vd::moon
