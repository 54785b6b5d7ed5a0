#pragma once
// Whole numbers from reals: truncation where a whole part is split off, and rounding to the
// nearest integer with an exact half going to the even neighbour everywhere else.

#include <cmath>
#include <cstdint>

namespace vd {

inline std::int64_t RoundHalfEven(long double x) {
  long double whole = std::floor(x);
  const long double rest = x - whole;
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += 1.0L;
  return static_cast<std::int64_t>(whole);
}

inline std::int64_t TruncToward0(long double x) {
  return static_cast<std::int64_t>(std::trunc(x));
}

}  // namespace vd
