#pragma once
// The sky over a stretch of time, for the many evaluations of an event search: SkyAt at nodes
// two hours apart, and in between a cubic through the four nearest nodes. The Moon's place drifts
// smoothly between nodes (its shortest large term has a period of two weeks), so the cubic's
// error stays under ten metres; the sidereal time is the exact Earth rotation angle plus the
// slowly changing equation of the origins, taken linearly.

#include <vector>

#include "moon/ephemeris.h"

namespace vd::moon {

class SkyTrack {
 public:
  static constexpr double kStep_D = 2.0 / 24.0;

  // Covers [from_ut_JD, to_ut_JD]; instants outside are computed afresh.
  SkyTrack(double from_ut_JD, double to_ut_JD);

  // The Moon, the Sun and the sidereal time (within the track, not the instant or the obliquity).
  SkyState At(double ut_JD) const;
  // Only the Sun's or the Moon's part of At, with the sidereal time.
  Vec3 SunAt(double ut_JD) const;
  Vec3 MoonAt(double ut_JD) const;
  double SiderealAt_RAD(double ut_JD) const;

 private:
  struct Node {
    Vec3 moon_KM, sun_KM;
    double sidereal_less_rotation_RAD;  // GAST - ERA
  };
  struct Weights {
    int first;  // the index of the first of the four nodes
    double w[4];
    bool inside;
  };
  Weights WeightsAt(double ut_JD) const;

  double from_JD_;
  std::vector<Node> nodes_;  // one before from_JD_ and two after the end, for the cubic
};

}  // namespace vd::moon
