// The sine comes from fsincos because it is quicker; the stored times rest on it giving fsin's
// own bits, so that is checked on the FPU the tests run on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "astro/day_times.h"
#include "astro/solar_day.h"

namespace {

#ifdef VD_X87_MATH
long double FpuSine(long double x) {
  long double r;
  __asm__("fsin" : "=t"(r) : "0"(x));
  return r;
}
#endif

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

TEST(ExtMath, SineHasTheBitsOfTheFpuSine) {
#ifndef VD_X87_MATH
  GTEST_SKIP() << "no x87 FPU";
#else
  constexpr long double kRadPerDeg = vd::kPi / 180.0L;
  std::vector<long double> args;
  // The angles a day takes the sine of: horizons for every height, twilight angles, and right
  // ascensions through the year.
  for (std::int16_t h = 0; h <= 9999; ++h) args.push_back(vd::HorizonAltitude_DEG(h) * kRadPerDeg);
  for (int a = -90; a <= 90; ++a) args.push_back(a * kRadPerDeg);
  for (int i = 0; i < 36000; ++i) args.push_back((i / 100.0L - 180.0L) * vd::kPi / 180.0L);
  // Random mantissas from tiny angles up to 8 radians, both signs: every angle a day takes the
  // sine of lies in that range.
  std::uint64_t s = 0x243F6A8885A308D3ull;
  for (int i = 0; i < 300000; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    const int exponent = -40 + static_cast<int>(s % 43);  // 2^-40 .. 2^2
    const long double x =
        std::ldexp(static_cast<long double>(s | std::uint64_t{1} << 63), exponent - 63);
    args.push_back((s >> 40) & 1 ? -x : x);
  }
  int mismatches = 0;
  for (long double x : args) {
    const long double got = vd::ExtSin(x), want = FpuSine(x);
    if (!SameBits(got, want) && ++mismatches <= 5) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "sin %La: %La instead of %La", x, got, want);
      ADD_FAILURE() << buf;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << args.size();
#endif
}

}  // namespace
