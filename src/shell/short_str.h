#pragma once
// A string of fixed capacity N: assigning a longer text keeps its first N characters. Stored in
// records as a length byte and N character bytes (code page 437).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vd {

template <std::size_t N>
class ShortStr {
 public:
  static constexpr std::size_t kCapacity = N;
  ShortStr() = default;
  ShortStr(std::string_view s) : s_(s.substr(0, std::min(s.size(), N))) {}  // NOLINT
  ShortStr(const char* s) : ShortStr(std::string_view(s)) {}                // NOLINT
  ShortStr(const std::string& s) : ShortStr(std::string_view(s)) {}         // NOLINT
  operator std::string_view() const { return s_; }                          // NOLINT
  const std::string& str() const { return s_; }
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }
  friend bool operator==(const ShortStr& a, const ShortStr& b) { return a.s_ == b.s_; }
  friend bool operator==(const ShortStr& a, std::string_view b) { return a.s_ == b; }
  friend bool operator==(const ShortStr& a, const char* b) { return a.s_ == b; }
  friend bool operator==(const ShortStr& a, const std::string& b) { return a.s_ == b; }

  // Stored form: N + 1 bytes at out. Bytes after the text are written as zero.
  void Store(std::uint8_t* out) const {
    out[0] = static_cast<std::uint8_t>(s_.size());
    std::memset(out + 1, 0, N);
    std::memcpy(out + 1, s_.data(), s_.size());
  }
  // A length byte above N is read as N, so a damaged record can never overrun the field.
  static ShortStr Load(const std::uint8_t* in) {
    const std::size_t len = std::min<std::size_t>(in[0], N);
    return ShortStr(std::string_view(reinterpret_cast<const char*>(in + 1), len));
  }

 private:
  std::string s_;
};

}  // namespace vd
