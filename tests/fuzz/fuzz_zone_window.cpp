// The cut of a zone file to the years about a date: any bytes and any window give nothing, or a
// file of the same form, no longer than the input with a two-byte footer, that the same cut
// keeps as it is. The input is the window's first and last second (8 bytes each, big-endian)
// and then the file; the corpus starts from zone files of the system's tzdata.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/zone_window.h"
#include "fuzz_check.h"

namespace {

std::int64_t Big64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
  return static_cast<std::int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const std::int64_t from = Big64(data), until = Big64(data + 8);
  const std::string_view file(reinterpret_cast<const char*>(data + 16), size - 16);
  const std::optional<std::string> cut = vd::ZoneDataAround(file, from, until);
  if (!cut) return 0;
  Check(cut->size() <= file.size() + 2);
  Check(cut->compare(0, 4, "TZif") == 0);
  const std::optional<std::string> again = vd::ZoneDataAround(*cut, from, until);
  Check(again.has_value() && *again == *cut);
  return 0;
}
