#pragma once
// What the report commands read from the data folder, as values: the defaults, valdrune.conf and
// the place a command names. Nothing is created or changed, and nothing is drawn: a command
// computes its days with the almanac and writes them with the report writers.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "almanac/place.h"
#include "astro/calculation.h"
#include "pc/disk.h"
#include "pc/text_out.h"
#include "settings/defaults_file.h"
#include "shell/town_table.h"
#include "timetable/report_lines.h"

namespace vd {

struct AtlasImage;

class CommandFiles {
 public:
  // Reads DEFAULTS.VLD (built-in values when it is missing; a damaged field is reported on err
  // and replaced by its built-in value, as the program on the terminal does) and valdrune.conf
  // (its faults on err, the other lines applied).
  CommandFiles(const std::filesystem::path& folder, pc::TextOut& err);

  const DefaultsRecord& defaults() const { return defaults_; }
  // valdrune.conf's settings; a command's options go over them.
  const CalculationSettings& settings() const { return settings_; }
  // The options of the reports and the summer rule, from the defaults; the program's texts.
  ReportOptions Options(const CalculationSettings& settings) const;
  SummerRule Rule() const;

  // The place of PLACE: a town of the atlas, matched as the place dialog matches it (in any
  // case), else by MatchTown (accents aside, or an alias; the place then takes the atlas's name),
  // or
  // LAT,LON[,REFLON[,HEIGHT[,SUMMER]]] or LAT,LON,ZONE[,HEIGHT] in decimal degrees, north and
  // east positive; REFLON defaults to the zone suggested by the coordinate entry, HEIGHT and
  // SUMMER to 0. Returns an empty string, or the message for the user; for a town it does not
  // know, the nearest names of the atlas.
  std::string FindPlace(std::string_view place, Place& found);

  // The whole atlas (DATA.VLD with every zone) into table, with its messages on err unless
  // FindPlace has given them. Without DATA.VLD the table is GREENWICH alone, the one the program
  // would make. False when the folder holds no DATA.VLD.
  bool LoadAtlas(TownTable& table);

 private:
  // The messages about DATA.VLD, once however often it is read; false when there is none.
  bool ReportAtlas(int result, const AtlasImage& image);

  pc::Disk disk_;
  pc::TextOut& err_;
  DefaultsRecord defaults_;
  CalculationSettings settings_;
  bool atlasReported_ = false;
  bool atlasFound_ = true;
};

// The place of a town record.
Place PlaceOfTown(const TownRecord& town);

// The town of the table a folded name (FoldedName) names: its own name folded alike (ZURICH for
// Zürich, in any case), else the atlas name an alias stands for (MECCA: MAKKAH). None for an
// empty name.
const TownRecord* MatchTown(const TownTable& table, std::string_view folded);

// The towns of the table nearest to the folded text (NearestNames), printable and joined by
// ", "; empty when none is near.
std::string NearestTownText(const TownTable& table, std::string_view folded);

// A name from the atlas as it may reach a terminal: control characters and tabs become '?'.
std::string Printable(std::string_view text);

// True when PLACE is given as coordinates (it starts with a digit, a sign or a point), else it
// names a town.
bool IsCoordinates(std::string_view place);

// An argument quoted in a message, with control characters shown as '?' so that none reaches
// the terminal; past maxLength characters it is cut, ending in "...".
std::string Quoted(std::string_view text, std::size_t maxLength = 40);

// The place of coordinates, for tests and other front ends.
struct PlaceCoordinates {
  double Latitude = 0, Longitude = 0, ReferenceLongitude = 0;
  int Height = 0;
  int SummerTime = 0;
  std::string Zone;  // a zone of the time-zone database, or empty
};
// Strict: decimal numbers only, every value in its range, a zone the database holds. Empty
// message on success.
std::string ParseCoordinates(std::string_view text, PlaceCoordinates& out);

}  // namespace vd
