#pragma once
// A time zone loaded for the years about one date. Each time a zone with summer time is loaded,
// the time library turns its rule for the years after the database's last transition into four
// centuries of transitions; that is most of what a report for such a town costs. The years about
// one date need only the transitions the database lists for them, so the zone's file (found and
// read by the library as always) is handed to the library without the parts far from the date.

#include <absl/time/time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A zone file's data (version 2 or later) cut to the transitions that set the clock from from_S to
// until_S, seconds after 1970-01-01 00:00 UT: those between, two before and two after, with the
// rule for the years after the last transition only when no transition follows until_S. The clock
// is the same at every instant from from_S to until_S, and so are the transitions on either side
// of such an instant. Empty when the data are not of that form (version 1 only, leap seconds,
// counts that do not fit the size); then the whole file serves.
std::optional<std::string> ZoneDataAround(std::string_view data, std::int64_t from_S,
                                          std::int64_t until_S);

// The zone, its clock exact from the start of year - 1 to the end of year + 1: what any date of
// the year needs, with more than half a year either side for its seasons. The whole zone outside
// the years 1..9999. Empty when the database does not hold the zone. The name must already be of
// the database's shape (IsZoneName).
std::optional<absl::TimeZone> LoadZoneAround(std::string_view zone, int year);

}  // namespace vd
