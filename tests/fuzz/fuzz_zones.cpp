// The ZONES.VLD reader: any bytes give only sound lines, with the damage counted; a table whose
// towns are named by those lines gets each zone from a line of the town's name and record, and
// the towns said to be out of step have none; every message fits the warning box; the file
// written for the table reads back without damage, every town with its zone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "atlas/zone_file.h"
#include "fuzz_check.h"

namespace {

bool SoundLine(const vd::ZoneLine& z) {
  if (z.town.empty() || z.town.size() > 15 || z.town[0] == '#') return false;
  for (char c : z.town)
    if (static_cast<unsigned char>(c) < ' ') return false;
  if (z.zone.empty() || z.zone.size() > vd::kLongestZone) return false;
  for (char c : z.zone)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 127) return false;
  return true;
}

// A line of the text for the town that gives it its zone.
bool GivenBy(const vd::ZoneFileText& text, const vd::TownRecord& town) {
  const std::uint64_t print = vd::TownFingerprint(town);
  for (const auto* part : {&text.lines, &text.before})
    for (const vd::ZoneLine& z : *part)
      if (z.town == town.Name.str() && z.zone == town.Zone &&
          (!z.fingerprint || *z.fingerprint == print))
        return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vd::ZoneFileText text = vd::ParseZoneFile(bytes);
  Check(text.empty == bytes.empty());
  for (const auto* part : {&text.lines, &text.before})
    for (const vd::ZoneLine& z : *part) {
      Check(SoundLine(z));
      Check(!text.marked || z.fingerprint.has_value());
    }
  Check(text.marked || text.before.empty());
  const vd::ZoneFileText partial = vd::ParseZoneFile(bytes, false);
  Check(!partial.empty && !partial.cutShort);

  // Towns named by the lines, two records for the first name, and one town of no line.
  vd::TownTable table;
  const auto add = [&](std::string_view name, double latitude) {
    if (table.TownCount >= 12) return;
    vd::TownRecord& t = table.Towns[static_cast<std::size_t>(++table.TownCount)];
    t.Name = name;
    t.Latitude = latitude;
    t.Longitude = 10.0;
  };
  for (const auto* part : {&text.lines, &text.before})
    for (const vd::ZoneLine& z : *part) add(z.town, table.TownCount);
  if (!text.lines.empty()) add(text.lines.front().town, -50.0);
  add("NO LINE", 1.5);
  vd::ZoneFileCheck check;
  vd::ApplyZoneFile(text, table, check);
  for (int i = 1; i <= table.TownCount; ++i) {
    const vd::TownRecord& t = table.Towns[static_cast<std::size_t>(i)];
    Check(t.Zone.empty() || GivenBy(text, t));
  }
  for (const std::string& name : check.outOfStep)
    for (int i = 1; i <= table.TownCount; ++i)
      if (table.Towns[static_cast<std::size_t>(i)].Name.str() == name)
        Check(table.Towns[static_cast<std::size_t>(i)].Zone.empty());
  check.empty = text.empty;
  check.cutShort = text.cutShort;
  check.badLines = text.badLines;
  check.result = 0;
  for (const std::string& m : vd::ZoneFileMessages(check)) Check(m.size() <= 45);

  // Written and read again: sound, and every town has the zone it had.
  const std::string written = vd::ZoneFileTextOf(table);
  const vd::ZoneFileText again = vd::ParseZoneFile(written);
  Check(again.marked && !again.cutShort && again.badLines == 0 && again.before.empty());
  vd::TownTable reread = table;
  vd::ZoneFileCheck clean;
  vd::ApplyZoneFile(again, reread, clean);
  Check(clean.outOfStep.empty());
  for (int i = 1; i <= table.TownCount; ++i)
    Check(reread.Towns[static_cast<std::size_t>(i)].Zone ==
          table.Towns[static_cast<std::size_t>(i)].Zone);
  return 0;
}
