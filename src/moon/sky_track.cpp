#include "moon/sky_track.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

namespace vd::moon {

namespace {

double RotationAngle_RAD(double ut_JD) {
  return eraEra00(kMjdZero_JD, ut_JD - kMjdZero_JD);
}

}  // namespace

SkyTrack::SkyTrack(double from_ut_JD, double to_ut_JD) : from_JD_(from_ut_JD) {
  const int intervals = std::max(1, static_cast<int>(std::ceil((to_ut_JD - from_ut_JD) / kStep_D)));
  nodes_.reserve(static_cast<std::size_t>(intervals) + 3);
  for (int i = -1; i <= intervals + 1; ++i) {
    const double t = from_ut_JD + kStep_D * i;
    const SkyState s = SkyAt(t);
    nodes_.push_back(
        {s.moon_KM, s.sun_KM, std::remainder(s.sidereal_RAD - RotationAngle_RAD(t), 2.0 * kPi)});
  }
}

SkyTrack::Weights SkyTrack::WeightsAt(double ut_JD) const {
  Weights w{};
  const double x = (ut_JD - from_JD_) / kStep_D;
  const int intervals = static_cast<int>(nodes_.size()) - 3;
  if (!(x >= 0.0 && x <= static_cast<double>(intervals))) {
    w.inside = false;
    return w;
  }
  int k = static_cast<int>(x);
  if (k >= intervals) k = intervals - 1;
  const double u = x - k;  // 0..1 between nodes k and k+1 (array indices k+1, k+2)
  // Lagrange weights on the nodes at -1, 0, 1, 2.
  w.first = k;
  w.w[0] = -u * (u - 1.0) * (u - 2.0) / 6.0;
  w.w[1] = (u + 1.0) * (u - 1.0) * (u - 2.0) / 2.0;
  w.w[2] = -(u + 1.0) * u * (u - 2.0) / 2.0;
  w.w[3] = (u + 1.0) * u * (u - 1.0) / 6.0;
  w.inside = true;
  return w;
}

Vec3 SkyTrack::SunAt(double ut_JD) const {
  const Weights w = WeightsAt(ut_JD);
  if (!w.inside) return SkyAt(ut_JD).sun_KM;
  Vec3 v;
  for (int i = 0; i < 4; ++i) v = v + w.w[i] * nodes_[static_cast<std::size_t>(w.first + i)].sun_KM;
  return v;
}

Vec3 SkyTrack::MoonAt(double ut_JD) const {
  const Weights w = WeightsAt(ut_JD);
  if (!w.inside) return SkyAt(ut_JD).moon_KM;
  Vec3 v;
  for (int i = 0; i < 4; ++i)
    v = v + w.w[i] * nodes_[static_cast<std::size_t>(w.first + i)].moon_KM;
  return v;
}

double SkyTrack::SiderealAt_RAD(double ut_JD) const {
  const Weights w = WeightsAt(ut_JD);
  if (!w.inside) return SkyAt(ut_JD).sidereal_RAD;
  const Node& a = nodes_[static_cast<std::size_t>(w.first + 1)];
  const Node& b = nodes_[static_cast<std::size_t>(w.first + 2)];
  const double u = (ut_JD - from_JD_) / kStep_D - w.first;
  const double eo = a.sidereal_less_rotation_RAD +
                    u * (b.sidereal_less_rotation_RAD - a.sidereal_less_rotation_RAD);
  return RotationAngle_RAD(ut_JD) + eo;
}

SkyState SkyTrack::At(double ut_JD) const {
  const Weights w = WeightsAt(ut_JD);
  if (!w.inside) return SkyAt(ut_JD);
  SkyState s;
  s.moon_KM = MoonAt(ut_JD);
  s.sun_KM = SunAt(ut_JD);
  s.sidereal_RAD = SiderealAt_RAD(ut_JD);
  return s;
}

}  // namespace vd::moon
