#pragma once
// ZONES.VLD, the time zones of the atlas's towns: a text file beside DATA.VLD, one town a line,
// its name, a tab and the zone's name in the time-zone database ("SYDNEY\tAustralia/Sydney").
// Lines starting with '#' and blank lines are comments; a damaged line is skipped. A town without
// a line keeps the clock of its record and the summer rule of the defaults.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"
#include "shell/town_table.h"

namespace vd {

inline constexpr std::string_view kZoneFileName = "ZONES.VLD";
inline constexpr std::size_t kLongestZone = 64;

struct ZoneLine {
  std::string town;
  std::string zone;
};
// The town and zone of one line, or nothing for a comment, a blank or a damaged line (no tab, a
// name longer than a town's, a zone with a blank or a control character or too long).
std::optional<ZoneLine> ParseZoneLine(std::string_view line);

// The file's lines for the table: a comment, then every town of 1..TownCount that has a zone.
std::vector<std::string> ZoneFileLines(const TownTable& table);

// Gives the towns of the table their zones from ZONES.VLD (the last line of a name wins), or
// none when there is no such file; notes in the table whether the file was there.
void ReadZoneFile(pc::Disk& disk, TownTable& table);
// The zone of one town from the last of its lines, empty when it has none or there is no file.
std::string ReadZoneOf(pc::Disk& disk, std::string_view town);
// Writes ZONES.VLD for the table when it was there or a town has a zone; the DOS result code of
// the creation (0 also when nothing had to be written), or 101 when writing failed.
int WriteZoneFile(pc::Disk& disk, const TownTable& table);

}  // namespace vd
