#include "shell/real6.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vd {

namespace {

// The x87 extended format: an explicit 64-bit mantissa and a 15-bit exponent of bias 16383 with
// the sign above it, little-endian. There the codec moves bits; elsewhere it scales.
constexpr bool kX87LongDouble = std::numeric_limits<long double>::digits == 64 &&
                                std::numeric_limits<long double>::max_exponent == 16384 &&
                                std::endian::native == std::endian::little;

constexpr int kExtendedBias = 16383;
constexpr int kReal6Bias = 129;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

struct ExtendedBits {
  std::uint64_t mantissa;
  std::uint16_t signAndExponent;
};

ExtendedBits BitsOf(long double value) {
  unsigned char raw[16] = {};
  std::memcpy(raw, &value, sizeof value < sizeof raw ? sizeof value : sizeof raw);
  ExtendedBits b{};
  std::memcpy(&b.mantissa, raw, 8);
  std::memcpy(&b.signAndExponent, raw + 8, 2);
  return b;
}

long double FromBits(std::uint64_t mantissa, std::uint16_t signAndExponent) {
  unsigned char raw[16] = {};
  std::memcpy(raw, &mantissa, 8);
  std::memcpy(raw + 8, &signAndExponent, 2);
  long double value = 0;
  std::memcpy(&value, raw, sizeof value < sizeof raw ? sizeof value : sizeof raw);
  return value;
}

std::uint64_t FractionOf(const Real6Bytes& b) {
  return std::uint64_t{b[1]} | std::uint64_t{b[2]} << 8 | std::uint64_t{b[3]} << 16 |
         std::uint64_t{b[4]} << 24 | std::uint64_t{b[5] & 0x7Fu} << 32;
}

Real6Bytes Pack(int biased, std::uint64_t frac, bool negative) {
  Real6Bytes out{};
  out[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(frac >> (8 * i));
  out[5] = static_cast<std::uint8_t>((out[5] & 0x7Fu) | (negative ? 0x80u : 0u));
  return out;
}

// Rounds 39 kept fraction bits on the first dropped one (the low bit of kept), carrying into the
// exponent, and saturates beyond the range.
Real6Bytes RoundAndPack(int biased, std::uint64_t kept, bool negative) {
  std::uint64_t frac = (kept >> 1) + (kept & 1u);
  if (frac >> 39) {
    frac = 0;
    ++biased;
  }
  if (biased > 255) {
    biased = 255;
    frac = kFractionMask;
  }
  return Pack(biased, frac, negative);
}

long double DecodeScaled(const Real6Bytes& b) {
  const long double m = 1.0L + std::ldexp(static_cast<long double>(FractionOf(b)), -39);
  const long double v = std::ldexp(m, int{b[0]} - kReal6Bias);
  return (b[5] & 0x80u) ? -v : v;
}

Real6Bytes EncodeScaled(long double value) {
  if (value == 0.0L || std::isnan(value)) return Real6Bytes{};
  const bool negative = value < 0;
  // Infinity has no stored form; it saturates like any other magnitude beyond the range.
  if (std::isinf(value)) value = negative ? -0x1p127L : 0x1p127L;
  int e = 0;
  const long double f = std::frexp(std::fabs(value), &e);  // |value| = f * 2^e, 0.5 <= f < 1
  const int biased = e - 1 + kReal6Bias;
  if (biased <= 0) return Real6Bytes{};
  // 39 kept fraction bits and the first dropped bit; (2f - 1) * 2^40 is exact in long double.
  return RoundAndPack(biased, static_cast<std::uint64_t>(std::ldexp(2.0L * f - 1.0L, 40)),
                      negative);
}

long double DecodeBits(const Real6Bytes& b) {
  // Every stored magnitude, 2^-128 up to nearly 2^127, is a normal extended value.
  const auto exponent = static_cast<std::uint16_t>(int{b[0]} - kReal6Bias + kExtendedBias);
  const auto sign = static_cast<std::uint16_t>((b[5] & 0x80u) << 8);
  return FromBits(kIntegerBit | FractionOf(b) << 24, static_cast<std::uint16_t>(sign | exponent));
}

Real6Bytes EncodeBits(long double value) {
  const ExtendedBits x = BitsOf(value);
  const int exponent = x.signAndExponent & 0x7FFF;
  // Zero, denormals and anything below 2^-128 store as zero. A clear integer bit above exponent
  // zero is no number to the FPU (it compares unordered, like a NaN), and so are the NaNs
  // themselves; infinity goes on to saturate.
  const int biased = exponent - kExtendedBias + kReal6Bias;
  if (biased <= 0 || !(x.mantissa & kIntegerBit)) return Real6Bytes{};
  if (exponent == 0x7FFF && x.mantissa != kIntegerBit) return Real6Bytes{};
  // The 63 fraction bits' top 40: 39 kept and the first dropped one.
  return RoundAndPack(biased, (x.mantissa & ~kIntegerBit) >> 23, (x.signAndExponent >> 15) != 0);
}

}  // namespace

long double DecodeReal6(const Real6Bytes& b) {
  if (b[0] == 0) return 0.0L;
  if constexpr (kX87LongDouble) return DecodeBits(b);
  return DecodeScaled(b);
}

Real6Bytes EncodeReal6(long double value) {
  if constexpr (kX87LongDouble) return EncodeBits(value);
  return EncodeScaled(value);
}

}  // namespace vd
