#pragma once
// The six-byte real of the atlas file and of the day's times: 40 significant bits, exponent bias
// 129, no infinity, NaN or negative zero. Held as its bytes; every read decodes them, every
// store rounds through the format, exactly as the stored files see the value.

#include <array>
#include <cstdint>

namespace vd {

using Real6Bytes = std::array<std::uint8_t, 6>;

long double DecodeReal6(const Real6Bytes& bytes);
// Rounds half away from zero on the first dropped bit; magnitudes below 2^-128 give zero and
// magnitudes beyond the range saturate at the largest value.
Real6Bytes EncodeReal6(long double value);

class Real6 {
 public:
  Real6() = default;
  Real6(long double value) : bytes_(EncodeReal6(value)) {}  // NOLINT: stores round on purpose
  static Real6 FromBytes(const Real6Bytes& bytes) {
    Real6 r;
    r.bytes_ = bytes;
    return r;
  }
  operator long double() const { return DecodeReal6(bytes_); }  // NOLINT
  long double Value() const { return DecodeReal6(bytes_); }
  const Real6Bytes& Bytes() const { return bytes_; }

 private:
  Real6Bytes bytes_{};
};

}  // namespace vd
