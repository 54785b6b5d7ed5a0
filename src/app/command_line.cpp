#include "app/command_line.h"

#include <cstdio>
#include <ostream>
#include <string_view>

#include "app/command_pc.h"
#include "astro/day_times.h"
#include "astro/solar_day.h"
#include "atlas/atlas_file.h"
#include "calendar/calendar.h"
#include "calendar/place_selection.h"
#include "qibla/run_qibla.h"
#include "shell/input_fields.h"
#include "shell/program_texts.h"
#include "timetable/report.h"

namespace vd {

namespace {

constexpr std::string_view kHelp =
    "Usage: valdrune                          the program on the terminal\n"
    "       valdrune day PLACE YYYY-MM-DD     the prayer times of one day\n"
    "       valdrune month PLACE YYYY-MM      the timetable of one month\n"
    "       valdrune qibla PLACE              the bearing and distance to Makkah\n"
    "       valdrune towns [TEXT]             the towns of the atlas (whose names hold TEXT)\n"
    "       valdrune --help | --version\n"
    "\n"
    "The reports are written to standard output byte for byte as the program prints them or\n"
    "saves them to disk. PLACE is a town of DATA.VLD in the current folder, or coordinates in\n"
    "decimal degrees, north and east positive, in one of two forms:\n"
    "  LAT,LON,ZONE[,HEIGHT]               ZONE a time zone of the system's time-zone database\n"
    "                                      (e.g. -33.8679,151.2073,Australia/Sydney)\n"
    "  LAT,LON[,REFLON[,HEIGHT[,SUMMER]]]  REFLON the longitude of the time zone (hours x 15;\n"
    "                                      by default the longitude's multiple of 15 toward\n"
    "                                      zero), SUMMER 1 when the place keeps summer time (0)\n"
    "HEIGHT is in metres above sea level (0).\n"
    "\n"
    "The clock: a town with a zone in ZONES.VLD (every town that comes with the program) and a\n"
    "place given with ZONE keep the zone's clock of each date from the time-zone database,\n"
    "summer time included. Other towns keep their reference longitude and, when they observe\n"
    "summer time, the summer-time rule of DEFAULTS.VLD in the current folder (or the built-in\n"
    "rule). The display options come from DEFAULTS.VLD too; nothing is created or changed.\n"
    "\n"
    "valdrune towns prints one town a line in name order, six fields separated by tabs: name,\n"
    "country, latitude and longitude in decimal degrees, height in metres, zone (- for none).\n";

struct UsageError {
  std::string message;
};

struct Date {
  int year = 0, month = 0, day = 0;
};

bool Digits(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// YYYY-MM or YYYY-MM-DD, within the years the program takes (1900..2300).
Date ParseDate(std::string_view text, bool withDay) {
  const std::string_view form = withDay ? "YYYY-MM-DD" : "YYYY-MM";
  const bool shape = text.size() == form.size() && text[4] == '-' && Digits(text.substr(0, 4), 4) &&
                     Digits(text.substr(5, 2), 2) &&
                     (!withDay || (text[7] == '-' && Digits(text.substr(8, 2), 2)));
  if (!shape) throw UsageError{"the date must be " + std::string(form)};
  Date d{ToInt(text.substr(0, 4)), ToInt(text.substr(5, 2)),
         withDay ? ToInt(text.substr(8, 2)) : 1};
  if (d.year < 1900 || d.year > 2300) throw UsageError{"the year must be from 1900 to 2300"};
  if (d.month < 1 || d.month > 12) throw UsageError{"the month must be from 01 to 12"};
  const int length = MonthLength(static_cast<std::int16_t>(d.month),
                                 IsLeapYear(static_cast<std::int16_t>(d.year)));
  if (d.day < 1 || d.day > length)
    throw UsageError{"day " + std::to_string(d.day) + " is not in that month"};
  return d;
}

// What the date questions of a run leave in the state. A zone the database does not hold is
// said, as the program says it on its screen.
void SetYearAndMonth(Program& p, const Date& d, std::ostream& err) {
  GlobalState& g = p.g;
  g.Year = static_cast<std::int16_t>(d.year);
  g.LeapYear = IsLeapYear(p);
  g.Month = static_cast<std::int16_t>(d.month);
  ComputeSummerLimits(p);
  if (!g.PlaceZone.empty() && g.ZoneClockInUse == 0)
    err << "valdrune: the time zone " << Quoted(g.PlaceZone)
        << " is not in the system's time-zone database; the clock follows DATA.VLD and "
           "DEFAULTS.VLD\n";
}

void ComputeDay(Program& p, int day) {
  EnterDate(p, DateEntry::kGiven, day);
  ComputeSolarDay(p);
  ComputeDayTimes(p);
}

// Reports are written byte for byte as they are saved to disk, DOS line ends included, so
// `valdrune month ... > FILE` and the program's own saved timetable are the same file.
constexpr std::string_view kFileLineEnd = "\r\n";

void PrintLines(std::ostream& out, const std::vector<std::string>& lines,
                std::string_view lineEnd = "\n") {
  for (const auto& l : lines) out << l << lineEnd;
}

void Prepare(CommandPc& pc, std::string_view place) {
  Program& p = pc.program;
  SetProgramTexts(p.g);
  if (std::string fault = SetPlaceFromArgument(p, place); !fault.empty()) throw UsageError{fault};
}

int DayCommand(const std::vector<std::string>& args, const std::filesystem::path& folder,
               std::ostream& out, std::ostream& err) {
  if (args.size() != 3) throw UsageError{"usage: valdrune day PLACE YYYY-MM-DD"};
  const Date date = ParseDate(args[2], true);
  CommandPc pc(folder, err);
  Prepare(pc, args[1]);
  Program& p = pc.program;
  SetYearAndMonth(p, date, err);
  ComputeDay(p, date.day);
  PrintLines(out, OneDayFileLines(p.g), kFileLineEnd);
  return 0;
}

int MonthCommand(const std::vector<std::string>& args, const std::filesystem::path& folder,
                 std::ostream& out, std::ostream& err) {
  if (args.size() != 3) throw UsageError{"usage: valdrune month PLACE YYYY-MM"};
  const Date date = ParseDate(args[2], false);
  CommandPc pc(folder, err);
  Prepare(pc, args[1]);
  WriteMonthTable(pc.program, date.year, date.month, out, err);
  return 0;
}

int QiblaCommand(const std::vector<std::string>& args, const std::filesystem::path& folder,
                 std::ostream& out, std::ostream& err) {
  if (args.size() != 2) throw UsageError{"usage: valdrune qibla PLACE"};
  CommandPc pc(folder, err);
  Prepare(pc, args[1]);
  PrintLines(out, QiblaCommandLines(pc.program));
  return 0;
}

// A name from the atlas as it may reach a terminal: control characters and tabs become '?'.
std::string Printable(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

// "51.5333" for 51:32 N: four decimals, north and east positive.
std::string Degrees4(long double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return std::string(text) == "-0.0000" ? "0.0000" : text;
}

int TownsCommand(const std::vector<std::string>& args, const std::filesystem::path& folder,
                 std::ostream& out, std::ostream& err) {
  if (args.size() > 2) throw UsageError{"usage: valdrune towns [TEXT]"};
  const std::string text = args.size() == 2 ? UpperCaseCopy(args[1]) : "";
  CommandPc pc(folder, err);
  SortAtlas(pc.program);
  const TownTable& t = pc.program.atlas;
  int shown = 0;
  for (int i = 1; i <= t.TownCount; ++i) {
    const TownRecord& town =
        t.Towns[static_cast<std::size_t>(t.SortIndex[static_cast<std::size_t>(i)])];
    if (town.Name.str().find(text) == std::string::npos) continue;
    out << Printable(town.Name) << '\t' << Printable(town.Country) << '\t'
        << Degrees4(town.Latitude.Value()) << '\t' << Degrees4(town.Longitude.Value()) << '\t'
        << town.Height << '\t' << (town.Zone.empty() ? "-" : town.Zone) << '\n';
    ++shown;
  }
  if (shown > 0) return 0;
  if (text.empty())
    err << "valdrune: the atlas holds no towns\n";
  else
    err << "valdrune: no town of the atlas has " << Quoted(args[1]) << " in its name\n";
  return 1;
}

using Command = int (*)(const std::vector<std::string>&, const std::filesystem::path&,
                        std::ostream&, std::ostream&);

// The report commands; a new one (qibla) goes here.
struct NamedCommand {
  std::string_view name;
  Command run;
};
constexpr NamedCommand kCommands[] = {
    {"day", DayCommand},
    {"month", MonthCommand},
    {"qibla", QiblaCommand},
    {"towns", TownsCommand},
};

}  // namespace

void WriteMonthTable(Program& p, int year, int month, std::ostream& out, std::ostream& err) {
  GlobalState& g = p.g;
  g.SummerHourSeen = 0;
  g.TwilightUndefinedSeen = 0;
  SetYearAndMonth(p, Date{year, month, 1}, err);
  const int days = MonthLength(p, g.Month);
  const std::string margin = FileMarginFor(g.AsrOption, g.IshaOption);
  for (int day = 1; day <= days; ++day) {
    ComputeDay(p, day);
    if (day == 1) PrintLines(out, TableFileHeading(g, false), kFileLineEnd);
    out << margin << TableRow(g, true) << kFileLineEnd;
  }
  PrintLines(out, TableNotes(g), kFileLineEnd);
}

int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& folder,
                   std::ostream& out, std::ostream& err) {
  try {
    if (args.empty()) throw UsageError{"no command given (see valdrune --help)"};
    if (args[0] == "--help" || args[0] == "-h") {
      if (args.size() != 1) throw UsageError{"--help takes no arguments"};
      out << kHelp;
      return 0;
    }
    if (args[0] == "--version") {
      if (args.size() != 1) throw UsageError{"--version takes no arguments"};
      out << "Valdrune " << kVersionText << "\n";
      return 0;
    }
    for (const NamedCommand& c : kCommands) {
      if (args[0] != c.name) continue;
      if (folder.empty()) {
        // The current folder was deleted under the shell: there is nowhere to read the atlas.
        err << "valdrune: the current folder cannot be used (it may have been deleted); change "
               "to a folder that exists\n";
        return 1;
      }
      return c.run(args, folder, out, err);
    }
    throw UsageError{"unknown command " + Quoted(args[0]) + " (see valdrune --help)"};
  } catch (const UsageError& e) {
    err << "valdrune: " << e.message << "\n";
    return 2;
  }
}

}  // namespace vd
