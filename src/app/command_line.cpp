#include "app/command_line.h"

#include <ostream>
#include <string_view>

#include "app/command_pc.h"
#include "astro/day_times.h"
#include "astro/solar_day.h"
#include "calendar/calendar.h"
#include "calendar/place_selection.h"
#include "qibla/run_qibla.h"
#include "shell/program_texts.h"
#include "timetable/report.h"

namespace vd {

namespace {

constexpr std::string_view kHelp =
    "Usage: valdrune                          the program on the terminal\n"
    "       valdrune day PLACE YYYY-MM-DD     the prayer times of one day\n"
    "       valdrune month PLACE YYYY-MM      the timetable of one month\n"
    "       valdrune qibla PLACE              the bearing and distance to Makkah\n"
    "       valdrune --help | --version\n"
    "\n"
    "The reports are written to standard output byte for byte as the program prints them or\n"
    "saves them to disk. PLACE is a town of DATA.VLD in the current folder, or\n"
    "LAT,LON[,REFLON[,HEIGHT[,SUMMER]]] in decimal degrees, north and east positive: REFLON is "
    "the\n"
    "longitude of the time zone (hours x 15; by default the longitude's multiple of 15 toward\n"
    "zero), HEIGHT metres above sea level (0), SUMMER 1 when the place keeps summer time (0).\n"
    "The display options and the summer-time rule come from DEFAULTS.VLD in the current folder,\n"
    "or the built-in defaults when it is missing; nothing is created or changed.\n";

struct UsageError {
  std::string message;
};

// An argument quoted in a message, with control characters shown as '?' so that none reaches
// the terminal.
std::string Quoted(std::string_view text) {
  std::string s = "\"";
  for (char c : text.substr(0, 40))
    s.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
  return s + (text.size() > 40 ? "...\"" : "\"");
}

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

// What the date questions of a run leave in the state.
void SetYearAndMonth(Program& p, const Date& d) {
  GlobalState& g = p.g;
  g.Year = static_cast<std::int16_t>(d.year);
  g.LeapYear = IsLeapYear(p);
  g.Month = static_cast<std::int16_t>(d.month);
  if (g.TownUsesSummerTime == 1) {
    ComputeSummerStart(p);
    ComputeSummerEnd(p);
  }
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
  SetYearAndMonth(p, date);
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
  Program& p = pc.program;
  GlobalState& g = p.g;
  g.SummerHourSeen = 0;
  g.TwilightUndefinedSeen = 0;
  SetYearAndMonth(p, date);
  const int days = MonthLength(p, g.Month);
  const std::string margin = FileMarginFor(g.AsrOption, g.IshaOption);
  for (int day = 1; day <= days; ++day) {
    ComputeDay(p, day);
    if (day == 1) PrintLines(out, TableFileHeading(g, false), kFileLineEnd);
    out << margin << TableRow(g, true) << kFileLineEnd;
  }
  PrintLines(out, TableNotes(g), kFileLineEnd);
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
};

}  // namespace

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
    for (const NamedCommand& c : kCommands)
      if (args[0] == c.name) return c.run(args, folder, out, err);
    throw UsageError{"unknown command " + Quoted(args[0]) + " (see valdrune --help)"};
  } catch (const UsageError& e) {
    err << "valdrune: " << e.message << "\n";
    return 2;
  }
}

}  // namespace vd
