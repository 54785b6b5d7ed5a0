#include "app/moon_map_command.h"

#include <string>
#include <vector>

#include "app/command_files.h"
#include "app/command_place.h"
#include "app/moon_command.h"
#include "app/moon_map_picture.h"
#include "app/screen_picture.h"
#include "gfxprint/graphics_start.h"
#include "moon/visibility_map.h"
#include "pc/bgi.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/silent_devices.h"
#include "qibla/world_map.h"
#include "shell/modes.h"

namespace vd {

namespace {

// A lone operand is the date when it starts as one does (YYYY-); else it is the place.
bool StartsAsDate(std::string_view text) {
  if (text.size() < 5 || text[4] != '-') return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

int MoonMapCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut&,
                   pc::TextOut& err) {
  if (a.output.empty()) throw UsageError{"moon --map writes a PNG file: give -o FILE.png"};
  if (!a.year.empty())
    throw UsageError{
        "--map draws one evening; --year is the other form (see valdrune moon --help)"};
  const PictureSize size = ParsePictureSize(a.size);  // a bad size is said before any file is read
  std::vector<std::string> operands = a.operands;
  std::optional<moon::LocalDate> given;
  if (operands.size() == 2 || (operands.size() == 1 && StartsAsDate(operands[0]))) {
    given = MoonDateOperand(operands.back());
    operands.pop_back();
  }

  const DataFolder folder = ChooseFolder(context, err);
  std::optional<MapPlaceMark> mark;
  Place place;  // without a place, today is the machine's
  if (!operands.empty()) {
    CommandFiles files(folder.Folder, err);
    if (std::string fault = files.FindPlace(operands[0], place); !fault.empty())
      throw UsageError{fault};
    mark = MapPlaceMark{place.Name, place.Latitude_DEG, place.Longitude_DEG};
  }
  if (!given) {
    const Date today = TodayAt(place, context.now);
    given = moon::LocalDate{today.year, today.month, today.day};
  }
  const moon::VisibilityMap map = moon::OdehMapFor(*given, 2.0);

  pc::Crt crt;
  pc::Bgi bgi;
  bgi.SetTextScreen(&crt);
  pc::NoKeyboard keys;
  pc::NoClock clock;
  pc::NoPrinter printer;
  pc::Disk disk(folder.Folder);
  Program p(Devices{crt, keys, clock, bgi, printer, disk});
  p.g.MonitorType = kColourMonitor;
  RegisterDisplayDrivers(p);
  EnterGraphicsMode(p);
  if (p.g.EscapeFlag != 0 || !bgi.InGraphicsMode()) {
    err << "valdrune: the map could not be drawn\n";
    return 1;
  }
  if (!DrawMoonMap(p, map, mark)) {
    err << "valdrune: the world map (" << kWorldMapFile << ") cannot be read\n";
    return 1;
  }
  return WriteScreenPng(bgi, size, a.output, err);
}

}  // namespace vd
