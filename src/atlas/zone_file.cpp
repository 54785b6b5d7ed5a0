#include "atlas/zone_file.h"

#include <unordered_map>

namespace vd {

namespace {

constexpr std::string_view kHeader =
    "# Time zones of the towns of DATA.VLD: the town's name, a tab, its zone in the time-zone "
    "database";

bool PlainZoneText(std::string_view zone) {
  if (zone.empty() || zone.size() > kLongestZone) return false;
  for (char c : zone) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 127) return false;
  }
  return true;
}

bool HasZone(const TownTable& table) {
  for (int i = 1; i <= table.TownCount; ++i)
    if (!table.Towns[static_cast<std::size_t>(i)].Zone.empty()) return true;
  return false;
}

}  // namespace

std::optional<ZoneLine> ParseZoneLine(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0 || tab > 15) return std::nullopt;
  ZoneLine z{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
  for (char c : z.town)
    if (static_cast<unsigned char>(c) < ' ') return std::nullopt;
  if (!PlainZoneText(z.zone)) return std::nullopt;
  return z;
}

std::vector<std::string> ZoneFileLines(const TownTable& table) {
  std::vector<std::string> lines{std::string(kHeader)};
  for (int i = 1; i <= table.TownCount; ++i) {
    const TownRecord& town = table.Towns[static_cast<std::size_t>(i)];
    if (!town.Zone.empty()) lines.push_back(town.Name.str() + "\t" + town.Zone);
  }
  return lines;
}

void ReadZoneFile(pc::Disk& disk, TownTable& table) {
  for (int i = 0; i <= table.TownCount; ++i) table.Towns[static_cast<std::size_t>(i)].Zone.clear();
  pc::TextReader file;
  table.ZoneFilePresent = disk.ResetText(file, kZoneFileName) == pc::io::kOk;
  if (!table.ZoneFilePresent) return;
  // The lines follow the atlas's order in the files the tool and the program write (towns without
  // a zone have no line), so each is looked for in the few towns after the last one matched; a
  // name out of order is looked up in an index of all names, made the first time one is needed.
  constexpr int kLookAhead = 8;
  std::unordered_map<std::string_view, int> slots;
  const auto slotOf = [&](std::string_view name, int from) {
    for (int i = from; i <= table.TownCount && i < from + kLookAhead; ++i)
      if (table.Towns[static_cast<std::size_t>(i)].Name.str() == name) return i;
    if (slots.empty())
      for (int i = 1; i <= table.TownCount; ++i)
        slots[table.Towns[static_cast<std::size_t>(i)].Name] = i;  // the last of a name wins
    const auto found = slots.find(name);
    return found == slots.end() ? 0 : found->second;
  };
  int next = 1;
  std::string line;
  while (file.ReadLine(line)) {
    std::optional<ZoneLine> z = ParseZoneLine(line);
    if (!z) continue;
    const int slot = slotOf(z->town, next);
    if (slot == 0) continue;
    table.Towns[static_cast<std::size_t>(slot)].Zone = std::move(z->zone);
    next = slot + 1;
  }
  file.Close();
}

std::string ReadZoneOf(pc::Disk& disk, std::string_view town) {
  pc::TextReader file;
  if (disk.ResetText(file, kZoneFileName) != pc::io::kOk) return {};
  std::string zone, line;
  while (file.ReadLine(line)) {
    if (line.size() <= town.size() || line[town.size()] != '\t' ||
        line.compare(0, town.size(), town) != 0)
      continue;
    if (std::optional<ZoneLine> z = ParseZoneLine(line)) zone = std::move(z->zone);
  }
  file.Close();
  return zone;
}

int WriteZoneFile(pc::Disk& disk, const TownTable& table) {
  if (!table.ZoneFilePresent && !HasZone(table)) return pc::io::kOk;
  pc::TextFile file;
  const int rc = disk.RewriteText(file, kZoneFileName);
  if (rc != pc::io::kOk) return rc;
  for (const std::string& line : ZoneFileLines(table)) file.WriteLn(line);
  return file.Close() ? pc::io::kOk : pc::io::kDiskWriteError;
}

}  // namespace vd
