#pragma once
// The Moon and the Sun as seen from the centre of the Earth, from ERFA (the open version of the
// IAU's SOFA routines): the Moon from eraMoon98 (the ELP-2000/82 series as truncated by Meeus),
// the Sun from eraEpv00 (the Earth's heliocentric and barycentric motion), both rotated into the
// true equator and equinox of date by IAU 2006/2000A precession-nutation, and the Earth's
// apparent sidereal time. Valid 1900..2100 for the Sun's series (wider with less accuracy).

#include "moon/vec3.h"

namespace vd::moon {

inline constexpr double kAstronomicalUnit_KM = 149597870.7;
// ERFA's dates in two parts: this plus the rest.
inline constexpr double kMjdZero_JD = 2400000.5;

// The apparent places at one instant: where each body is seen from the geocentre, light time
// taken (and for the Sun the annual aberration), in kilometres, true equator and equinox of date.
struct SkyState {
  double ut_JD = 0;
  Vec3 moon_KM;
  Vec3 sun_KM;
  double sidereal_RAD = 0;   // Greenwich apparent sidereal time
  double obliquity_RAD = 0;  // the true obliquity of the ecliptic
};

// Computed afresh from the series (a few tens of microseconds).
SkyState SkyAt(double ut_JD);

// The Moon's apparent ecliptic longitude less the Sun's, both on the true ecliptic of date, in
// -180..180 degrees: zero at conjunction, rising about 12 degrees a day.
double LongitudeGap_DEG(const SkyState& sky);

}  // namespace vd::moon
