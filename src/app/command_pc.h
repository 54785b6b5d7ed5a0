#pragma once
// What the report commands share: a Program on silent devices in a folder, with the defaults and
// the atlas read from it (nothing is created or changed), and the PLACE argument. A new command
// (valdrune qibla PLACE) builds a CommandPc, calls its SetPlace, runs its computation on
// pc.program and prints its lines; then it is added to the table in command_line.cpp.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace vd {

struct AtlasImage;

class CommandPc {
 public:
  // Reads DEFAULTS.VLD in folder (built-in values when it is missing); a damaged defaults field
  // is reported on err and replaced by its built-in value, as the interactive program does.
  CommandPc(const std::filesystem::path& folder, std::ostream& err);
  ~CommandPc();
  CommandPc(const CommandPc&) = delete;
  CommandPc& operator=(const CommandPc&) = delete;

  // Reads DATA.VLD and ZONES.VLD into program.atlas the first time it is asked (a place needs
  // no table: SetPlace reads the one town it names), with their messages on err unless SetPlace
  // has given them. Without DATA.VLD the atlas is GREENWICH alone, the one the program would
  // make. False when the folder holds no DATA.VLD.
  bool LoadAtlas();

  // Sets the place members of the state (degrees, as place selection leaves them), PlaceZone
  // and PlaceName from PLACE: a town of the atlas, matched as CopyTownToState matches, or
  // LAT,LON[,REFLON[,HEIGHT[,SUMMER]]] or LAT,LON,ZONE[,HEIGHT] in decimal degrees, north and
  // east positive; REFLON defaults to the zone suggested by the coordinate entry, HEIGHT and
  // SUMMER to 0. Returns an empty string, or the message for the user.
  std::string SetPlace(std::string_view place);

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
  std::ostream& err_;
  // The messages about DATA.VLD, once however often it is read; false when there is none.
  bool ReportAtlas(int result, const AtlasImage& image);
  bool atlasLoaded_ = false;
  bool atlasReported_ = false;
  bool atlasFound_ = true;

 public:
  Program& program;
};
// True when PLACE is given as coordinates (it starts with a digit, a sign or a point), else it
// names a town.
bool IsCoordinates(std::string_view place);

// An argument quoted in a message, with control characters shown as '?' so that none reaches
// the terminal.
std::string Quoted(std::string_view text);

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
