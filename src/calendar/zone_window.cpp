#include "calendar/zone_window.h"

#include <absl/base/config.h>
#include <absl/time/civil_time.h>
#include <absl/time/internal/cctz/include/cctz/zone_info_source.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace vd {

namespace {

using absl::time_internal::cctz::ZoneInfoSource;
using SourceFactory = std::function<std::unique_ptr<ZoneInfoSource>(const std::string&)>;

// The layout of a zone file (RFC 8536): a header of six counts, then the data they size.
constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kTimeCountAt = 32;
constexpr std::size_t kTypeSize = 6;           // offset, summer flag, abbreviation index
constexpr std::size_t kLeapCorrection = 4;     // after each leap second's time
constexpr std::size_t kTransitionsAround = 2;  // kept on either side of the years asked for

// Kept in memory whole; the database's largest zone file is a few kilobytes, and a larger file
// is no zone.
constexpr std::size_t kLargestZoneFile = 1 << 20;

constexpr int kFirstWindowYear = 1, kLastWindowYear = 9999;
constexpr char kWindowMark = '@';

std::uint32_t Big32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) |
         std::uint32_t{u[3]};
}

std::int64_t Big64(const char* p) {
  const std::uint64_t u = (std::uint64_t{Big32(p)} << 32) | Big32(p + 4);
  return static_cast<std::int64_t>(u);
}

void PutBig32(char* p, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
}

struct Counts {
  std::uint64_t utIndicators = 0, standardIndicators = 0, leaps = 0, transitions = 0, types = 0,
                characters = 0;
};

// The counts of the header at the start of data, or nothing without its magic.
std::optional<Counts> HeaderAt(std::string_view data) {
  if (data.size() < kHeaderSize || data.substr(0, 4) != "TZif") return std::nullopt;
  const char* c = data.data() + 20;
  return Counts{Big32(c), Big32(c + 4), Big32(c + 8), Big32(c + 12), Big32(c + 16), Big32(c + 20)};
}

std::uint64_t DataLength(const Counts& n, std::size_t timeSize) {
  return n.transitions * (timeSize + 1) + n.types * kTypeSize + n.characters +
         n.leaps * (timeSize + kLeapCorrection) + n.standardIndicators + n.utIndicators;
}

// Hands the library a zone file held in memory.
class HeldZoneFile : public ZoneInfoSource {
 public:
  HeldZoneFile(std::string bytes, std::string version)
      : bytes_(std::move(bytes)), version_(std::move(version)) {}

  std::size_t Read(void* to, std::size_t size) override {
    size = std::min(size, bytes_.size() - at_);
    std::memcpy(to, bytes_.data() + at_, size);
    at_ += size;
    return size;
  }
  int Skip(std::size_t offset) override {
    if (offset > bytes_.size() - at_) return -1;
    at_ += offset;
    return 0;
  }
  std::string Version() const override { return version_; }

 private:
  std::string bytes_;
  std::string version_;
  std::size_t at_ = 0;
};

struct Window {
  std::string zone;
  int year = 0;
};

// "Africa/Cairo@2026": the zone and the year of a window; nothing for any other name.
std::optional<Window> WindowOfName(const std::string& name) {
  const std::size_t mark = name.rfind(kWindowMark);
  if (mark == std::string::npos || mark == 0 || name.size() - mark < 2 || name.size() - mark > 5)
    return std::nullopt;
  int year = 0;
  for (std::size_t i = mark + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    year = year * 10 + (name[i] - '0');
  }
  if (year < kFirstWindowYear) return std::nullopt;
  return Window{name.substr(0, mark), year};
}

std::int64_t StartOfYear_S(int year) {
  // UT by the civil arithmetic: no zone of the library is built for it.
  return absl::CivilSecond(year) - absl::CivilSecond(1970);
}

// The zone's file as the database (or TZDIR) has it, whole; none when it is larger than any zone
// file, so that a huge file named as a zone is never read into memory.
std::optional<std::string> WholeZoneFile(ZoneInfoSource& file) {
  std::string bytes;
  char block[4096];
  for (std::size_t got; (got = file.Read(block, sizeof block)) > 0;) {
    bytes.append(block, got);
    if (bytes.size() > kLargestZoneFile) return std::nullopt;
  }
  return bytes;
}

std::unique_ptr<ZoneInfoSource> ZoneFileAround(const std::string& name,
                                               const SourceFactory& fromDatabase) {
  const std::optional<Window> window = WindowOfName(name);
  std::unique_ptr<ZoneInfoSource> file = fromDatabase(window ? window->zone : name);
  if (!file) return nullptr;
  std::optional<std::string> bytes = WholeZoneFile(*file);
  if (!bytes) return nullptr;
  if (window) {
    if (std::optional<std::string> cut = ZoneDataAround(*bytes, StartOfYear_S(window->year - 1),
                                                        StartOfYear_S(window->year + 2)))
      bytes = std::move(cut);
  }
  return std::make_unique<HeldZoneFile>(std::move(*bytes), file->Version());
}

}  // namespace

std::optional<std::string> ZoneDataAround(std::string_view data, std::int64_t from_S,
                                          std::int64_t until_S) {
  const std::optional<Counts> first = HeaderAt(data);
  if (!first || data[4] < '2') return std::nullopt;
  const std::uint64_t secondAt = kHeaderSize + DataLength(*first, 4);
  if (secondAt > data.size()) return std::nullopt;
  const std::optional<Counts> second = HeaderAt(data.substr(secondAt));
  if (!second || second->leaps != 0) return std::nullopt;
  const std::uint64_t bodyAt = secondAt + kHeaderSize, bodySize = DataLength(*second, 8);
  if (bodySize > data.size() - bodyAt) return std::nullopt;

  const std::size_t count = second->transitions;
  const char* times = data.data() + bodyAt;
  const char* indices = times + 8 * count;
  std::size_t inside = 0;
  while (inside < count && Big64(times + 8 * inside) < from_S) ++inside;
  std::size_t after = inside;
  while (after < count && Big64(times + 8 * after) <= until_S) ++after;
  const std::size_t lo = inside - std::min(inside, kTransitionsAround);
  const std::size_t hi = std::min(count, after + kTransitionsAround);
  const bool laterTransition = after < count;

  std::string out(data.substr(0, bodyAt));
  PutBig32(out.data() + secondAt + kTimeCountAt, static_cast<std::uint32_t>(hi - lo));
  out.append(times + 8 * lo, 8 * (hi - lo));
  out.append(indices + lo, hi - lo);
  out.append(indices + count, bodySize - 9 * count);
  // With a transition after the window, its rule for later years is not needed.
  if (laterTransition)
    out.append("\n\n");
  else
    out.append(data.substr(bodyAt + bodySize));
  return out;
}

std::optional<absl::TimeZone> LoadZoneAround(std::string_view zone, int year) {
  std::string name(zone);
  if (year >= kFirstWindowYear && year <= kLastWindowYear)
    name += kWindowMark + std::to_string(year);
  absl::TimeZone tz;
  // The library keeps a zone once loaded, so asking again by name costs a look-up.
  if (!absl::LoadTimeZone(name, &tz)) return std::nullopt;
  return tz;
}

}  // namespace vd

// The library asks this for the data of every zone it loads: a window's name gets the cut file,
// any other name the database's file as it is. Set once, here; never changed.
namespace absl {
ABSL_NAMESPACE_BEGIN
namespace time_internal::cctz_extension {
ZoneInfoSourceFactory zone_info_source_factory = vd::ZoneFileAround;
}  // namespace time_internal::cctz_extension
ABSL_NAMESPACE_END
}  // namespace absl
