#pragma once
// An independent, higher-precision Sun for checking the almanac: the Earth's heliocentric
// longitude, latitude and radius from the truncated VSOP87 series (J. Meeus, Astronomical
// Algorithms, 2nd ed., ch. 25 and appendix III), FK5 correction, nutation in longitude and
// obliquity from the four largest terms (ch. 22), aberration, apparent sidereal time (ch. 12).
// Accuracy about one arc second in position: far beyond what the prayer times need, and by a
// different road than the almanac under test.

#include <cmath>
#include <functional>
#include <initializer_list>

namespace ref {

struct Term {
  double a, b, c;
};

inline double Series(std::initializer_list<Term> terms, double tau) {
  double s = 0;
  for (const Term& t : terms) s += t.a * std::cos(t.b + t.c * tau);
  return s;
}

inline constexpr double kPi = 3.14159265358979323846;
inline double Rad(double deg) {
  return deg * kPi / 180.0;
}
inline double Deg(double rad) {
  return rad * 180.0 / kPi;
}
inline double Wrap360(double deg) {
  return deg - 360.0 * std::floor(deg / 360.0);
}

// Heliocentric ecliptic longitude of the Earth, radians (VSOP87D, dynamical equinox of date).
inline double EarthL(double tau) {
  const double l0 = Series({{175347046, 0, 0},
                            {3341656, 4.6692568, 6283.0758500},
                            {34894, 4.62610, 12566.15170},
                            {3497, 2.7441, 5753.3849},
                            {3418, 2.8289, 3.5231},
                            {3136, 3.6277, 77713.7715},
                            {2676, 4.4181, 7860.4194},
                            {2343, 6.1352, 3930.2097},
                            {1324, 0.7425, 11506.7698},
                            {1273, 2.0371, 529.6910},
                            {1199, 1.1096, 1577.3435},
                            {990, 5.233, 5884.927},
                            {902, 2.045, 26.298},
                            {857, 3.508, 398.149},
                            {780, 1.179, 5223.694},
                            {753, 2.533, 5507.553},
                            {505, 4.583, 18849.228},
                            {492, 4.205, 775.523},
                            {357, 2.920, 0.067},
                            {317, 5.849, 11790.629},
                            {284, 1.899, 796.298},
                            {271, 0.315, 10977.079},
                            {243, 0.345, 5486.778},
                            {206, 4.806, 2544.314},
                            {205, 1.869, 5573.143},
                            {202, 2.458, 6069.777},
                            {156, 0.833, 213.299},
                            {132, 3.411, 2942.463},
                            {126, 1.083, 20.775},
                            {115, 0.645, 0.980},
                            {103, 0.636, 4694.003},
                            {102, 0.976, 15720.839},
                            {102, 4.267, 7.114},
                            {99, 6.21, 2146.17},
                            {98, 0.68, 155.42},
                            {86, 5.98, 161000.69},
                            {85, 1.30, 6275.96},
                            {85, 3.67, 71430.70},
                            {80, 1.81, 17260.15},
                            {79, 3.04, 12036.46},
                            {75, 1.76, 5088.63},
                            {74, 3.50, 3154.69},
                            {74, 4.68, 801.82},
                            {70, 0.83, 9437.76},
                            {62, 3.98, 8827.39},
                            {61, 1.82, 7084.90},
                            {57, 2.78, 6286.60},
                            {56, 4.39, 14143.50},
                            {56, 3.47, 6279.55},
                            {52, 0.19, 12139.55},
                            {52, 1.33, 1748.02},
                            {51, 0.28, 5856.48},
                            {49, 0.49, 1194.45},
                            {41, 5.37, 8429.24},
                            {41, 2.40, 19651.05},
                            {39, 6.17, 10447.39},
                            {37, 6.04, 10213.29},
                            {37, 2.57, 1059.38},
                            {36, 1.71, 2352.87},
                            {36, 1.78, 6812.77},
                            {33, 0.59, 17789.85},
                            {30, 0.44, 83996.85},
                            {30, 2.74, 1349.87},
                            {25, 3.16, 4690.48}},
                           tau);
  const double l1 = Series({{628331966747.0, 0, 0},     {206059, 2.678235, 6283.07585},
                            {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
                            {119, 5.796, 26.298},       {109, 2.966, 1577.344},
                            {93, 2.59, 18849.23},       {72, 1.14, 529.69},
                            {68, 1.87, 398.15},         {67, 4.41, 5507.55},
                            {59, 2.89, 5223.69},        {56, 2.17, 155.42},
                            {45, 0.40, 796.30},         {36, 0.47, 775.52},
                            {29, 2.65, 7.11},           {21, 5.34, 0.98},
                            {19, 1.85, 5486.78},        {19, 4.97, 213.30},
                            {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
                            {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
                            {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
                            {12, 5.27, 1194.45},        {12, 2.08, 4694.00},
                            {11, 0.77, 553.57},         {10, 1.30, 6286.60},
                            {10, 4.24, 1349.87},        {9, 2.70, 242.73},
                            {9, 5.64, 951.72},          {8, 5.30, 2352.87},
                            {6, 2.65, 9437.76},         {6, 4.67, 4690.48}},
                           tau);
  const double l2 = Series(
      {{52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
       {16, 5.19, 26.30}, {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
       {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
       {3, 5.14, 796.30}, {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
       {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98}},
      tau);
  const double l3 = Series({{289, 5.844, 6283.076},
                            {35, 0, 0},
                            {17, 5.49, 12566.15},
                            {3, 5.20, 155.42},
                            {1, 4.72, 3.52},
                            {1, 5.30, 18849.23},
                            {1, 5.97, 242.73}},
                           tau);
  const double l4 = Series({{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}}, tau);
  const double l5 = Series({{1, 3.14, 0}}, tau);
  const double t2 = tau * tau;
  return (l0 + l1 * tau + l2 * t2 + l3 * t2 * tau + l4 * t2 * t2 + l5 * t2 * t2 * tau) / 1e8;
}

inline double EarthB(double tau) {
  const double b0 = Series({{280, 3.199, 84334.662},
                            {102, 5.422, 5507.553},
                            {80, 3.88, 5223.69},
                            {44, 3.70, 2352.87},
                            {32, 4.00, 1577.34}},
                           tau);
  const double b1 = Series({{9, 3.90, 5507.55}, {6, 1.73, 5223.69}}, tau);
  return (b0 + b1 * tau) / 1e8;
}

inline double EarthR(double tau) {
  const double r0 = Series({{100013989, 0, 0},
                            {1670700, 3.0984635, 6283.0758500},
                            {13956, 3.05525, 12566.15170},
                            {3084, 5.1985, 77713.7715},
                            {1628, 1.1739, 5753.3849},
                            {1576, 2.8469, 7860.4194},
                            {925, 5.453, 11506.770},
                            {542, 4.564, 3930.210},
                            {472, 3.661, 5884.927},
                            {346, 0.964, 5507.553},
                            {329, 5.900, 5223.694},
                            {307, 0.299, 5573.143},
                            {243, 4.273, 11790.629},
                            {212, 5.847, 1577.344},
                            {186, 5.022, 10977.079},
                            {175, 3.012, 18849.228},
                            {110, 5.055, 5486.778},
                            {98, 0.89, 6069.78},
                            {86, 5.69, 15720.84},
                            {86, 1.27, 161000.69},
                            {65, 0.27, 17260.15},
                            {63, 0.92, 529.69},
                            {57, 2.01, 83996.85},
                            {56, 5.24, 71430.70},
                            {49, 3.25, 2544.31},
                            {47, 2.58, 775.52},
                            {45, 5.54, 9437.76},
                            {43, 6.01, 6275.96},
                            {39, 5.36, 4694.00},
                            {38, 2.39, 8827.39},
                            {37, 0.83, 19651.05},
                            {37, 4.90, 12139.55},
                            {36, 1.67, 12036.46},
                            {35, 1.84, 2942.46},
                            {33, 0.24, 7084.90},
                            {32, 0.18, 5088.63},
                            {32, 1.78, 398.15},
                            {28, 1.21, 6286.60},
                            {28, 1.90, 6279.55},
                            {26, 4.59, 10447.39}},
                           tau);
  const double r1 = Series({{103019, 1.107490, 6283.075850},
                            {1721, 1.0644, 12566.1517},
                            {702, 3.142, 0},
                            {32, 1.02, 18849.23},
                            {31, 2.84, 5507.55},
                            {25, 1.32, 5223.69},
                            {18, 1.42, 1577.34},
                            {10, 5.91, 10977.08},
                            {9, 1.42, 6275.96},
                            {9, 0.27, 5486.78}},
                           tau);
  const double r2 = Series({{4359, 5.7846, 6283.0758},
                            {124, 5.579, 12566.152},
                            {12, 3.14, 0},
                            {9, 3.63, 77713.77},
                            {6, 1.87, 5573.14},
                            {3, 5.47, 18849.23}},
                           tau);
  const double r3 = Series({{145, 4.273, 6283.076}, {7, 3.92, 12566.15}}, tau);
  const double r4 = Series({{4, 2.56, 6283.08}}, tau);
  const double t2 = tau * tau;
  return (r0 + r1 * tau + r2 * t2 + r3 * t2 * tau + r4 * t2 * t2) / 1e8;
}

struct ApparentSun {
  double RightAscension_DEG;
  double Declination_DEG;
  double EquationOfTime_HOURS;
  double Nutation_DEG;   // in longitude
  double Obliquity_DEG;  // true obliquity
};

// jde: Julian Ephemeris Day (dynamical time).
inline ApparentSun SunAt(double jde) {
  const double T = (jde - 2451545.0) / 36525.0;
  const double tau = T / 10.0;
  const double L = EarthL(tau), B = EarthB(tau), R = EarthR(tau);
  double theta = Wrap360(Deg(L) + 180.0);
  double beta = -Deg(B);
  // Conversion to the FK5 system.
  const double lambdaP = Rad(theta - 1.397 * T - 0.00031 * T * T);
  theta += -0.09033 / 3600.0;
  beta += 0.03916 / 3600.0 * (std::cos(lambdaP) - std::sin(lambdaP));
  // Nutation, largest terms.
  const double omega = Rad(125.04452 - 1934.136261 * T);
  const double Ls = Rad(280.4665 + 36000.7698 * T);
  const double Lm = Rad(218.3165 + 481267.8813 * T);
  const double dpsi = (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * Ls) -
                       0.23 * std::sin(2 * Lm) + 0.21 * std::sin(2 * omega)) /
                      3600.0;
  const double deps = (9.20 * std::cos(omega) + 0.57 * std::cos(2 * Ls) + 0.10 * std::cos(2 * Lm) -
                       0.09 * std::cos(2 * omega)) /
                      3600.0;
  const double eps0 = 23.0 + 26.0 / 60 + 21.448 / 3600 +
                      (-46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) / 3600.0;
  const double eps = eps0 + deps;
  const double aberration = -20.4898 / 3600.0 / R;
  const double lambda = Rad(theta + dpsi + aberration);
  const double b = Rad(beta), e = Rad(eps);
  const double ra = Wrap360(Deg(
      std::atan2(std::sin(lambda) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(lambda))));
  const double dec =
      Deg(std::asin(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(lambda)));
  // Mean longitude of the Sun, then the equation of time.
  const double t2 = tau * tau;
  const double l0 = Wrap360(280.4664567 + 360007.6982779 * tau + 0.03032028 * t2 +
                            t2 * tau / 49931.0 - t2 * t2 / 15300.0 - t2 * t2 * tau / 2000000.0);
  double eot = l0 - 0.0057183 - ra + dpsi * std::cos(e);
  eot -= 360.0 * std::round(eot / 360.0);
  return {ra, dec, eot / 15.0, dpsi, eps};
}

// Apparent sidereal time at Greenwich, degrees; jd in universal time.
inline double ApparentSiderealTime_DEG(double jd, const ApparentSun& sun) {
  const double T = (jd - 2451545.0) / 36525.0;
  const double mean = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * T * T -
                      T * T * T / 38710000.0;
  return Wrap360(mean + sun.Nutation_DEG * std::cos(Rad(sun.Obliquity_DEG)));
}

// Julian Day at 0 h UT of a Gregorian date.
inline double JulianDay0h(int year, int month, int day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

// The Sun over one place on one civil date, with the clock of a time zone.
struct Observer {
  double Latitude_DEG, Longitude_DEG, Zone_HOURS;  // east positive
  int Year, Month, Day;
  double DeltaT_SEC = 64.0;  // TT - UT near 2000
};

// Geometric altitude (degrees) and declination at a clock time (hours of the zone's clock).
inline void SunAltitudeAt(const Observer& o, double clock_HOURS, double& altitude_DEG,
                          double& declination_DEG, double& hourAngle_DEG) {
  const double jd = JulianDay0h(o.Year, o.Month, o.Day) + (clock_HOURS - o.Zone_HOURS) / 24.0;
  const ApparentSun sun = SunAt(jd + o.DeltaT_SEC / 86400.0);
  double h = ApparentSiderealTime_DEG(jd, sun) + o.Longitude_DEG - sun.RightAscension_DEG;
  h -= 360.0 * std::round(h / 360.0);
  const double phi = Rad(o.Latitude_DEG), d = Rad(sun.Declination_DEG);
  altitude_DEG =
      Deg(std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(Rad(h))));
  declination_DEG = sun.Declination_DEG;
  hourAngle_DEG = h;
}

// Root of f in [a, b] by bisection; f(a) and f(b) must differ in sign.
inline double Bisect(const std::function<double(double)>& f, double a, double b) {
  double fa = f(a);
  for (int i = 0; i < 60; ++i) {
    const double m = 0.5 * (a + b), fm = f(m);
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

// Transit (clock hours): the hour angle passes zero.
inline double Transit_HOURS(const Observer& o) {
  return Bisect(
      [&](double t) {
        double alt, dec, ha;
        SunAltitudeAt(o, t, alt, dec, ha);
        return ha;
      },
      6.0, 18.0);
}

// Asr (clock hours): the shadow of an object is factor times its length plus the noon shadow.
inline double Asr_HOURS(const Observer& o, int factor) {
  const double noon = Transit_HOURS(o);
  double noonAlt, dec, ha;
  SunAltitudeAt(o, noon, noonAlt, dec, ha);
  const double noonShadow = 1.0 / std::tan(Rad(noonAlt));
  const double asrAlt = Deg(std::atan(1.0 / (factor + noonShadow)));
  return Bisect(
      [&](double t) {
        double alt, d, h;
        SunAltitudeAt(o, t, alt, d, h);
        return alt - asrAlt;
      },
      noon, noon + 8.0);
}

}  // namespace ref
