#include "app/command_line.h"

#include <memory>
#include <string_view>

#include "almanac/almanac.h"
#include "app/command_args.h"
#include "app/command_files.h"
#include "app/command_place.h"
#include "app/graph_command.h"
#include "app/moon_command.h"
#include "app/next_command.h"
#include "app/place_words.h"
#include "app/qibla_map_command.h"
#include "app/remind_command.h"
#include "astro/qibla_bearing.h"
#include "atlas/atlas_file.h"
#include "atlas/town_names.h"
#include "calendar/calendar.h"
#include "calendar/time_zone.h"
#include "numeric/text_forms.h"
#include "settings/calculation_settings.h"
#include "shell/program_texts.h"
#include "timetable/export.h"
#include "timetable/qibla_writer.h"

namespace vd {

namespace {

constexpr std::string_view kHelp =
    "Usage: valdrune                             the program on the terminal\n"
    "       valdrune day PLACE [YYYY-MM-DD]      the prayer times of one day\n"
    "       valdrune month PLACE [YYYY-MM]       the timetable of one month\n"
    "       valdrune year PLACE [YYYY]           every day of a year\n"
    "       valdrune next [PLACE]                the prayer now and the next, with the time left\n"
    "       valdrune qibla PLACE                 the bearing and distance to Makkah\n"
    "       valdrune moon PLACE [YYYY-MM-DD]     the new crescent after the date (--year YEAR)\n"
    "       valdrune graph PLACE [YYYY] -o FILE.png  the year graph as a PNG (--size WxH)\n"
    "       valdrune qibla PLACE --map -o FILE.png   the map (--globe: the globe) as a PNG\n"
    "       valdrune moon [PLACE] --map [YYYY-MM-DD] -o FILE.png  where the crescent is seen\n"
    "       valdrune towns [TEXT]                the towns of the atlas (whose names hold TEXT)\n"
    "       valdrune remind [PLACE]              announces each prayer time as it comes\n"
    "       valdrune COMMAND --help              the usage of one command\n"
    "       valdrune --help | --version\n"
    "\n"
    "Without a date, day, month and year take today's on the place's own clock (its time zone,\n"
    "or the machine's for a place without one).\n"
    "\n"
    "--format F, anywhere after the command, chooses the output of day, month and year:\n"
    "  text  the report, byte for byte as the program prints it or saves it to disk (DOS line\n"
    "        ends); the default\n"
    "  csv   a header line, then one line a day: date,fajr,sunrise,zawal,asr1,asr2,maghrib,isha\n"
    "        (fajr7,isha7 too when the defaults show the one-seventh times), then hijri; HH:MM on\n"
    "        the 24-hour clock, empty where the report shows ??:??; hijri the Umm al-Qura date\n"
    "        YYYY-MM-DD\n"
    "  json  {\"place\": {name, latitude, longitude, height, zone}, \"days\": [{date, utc_offset,\n"
    "        hijri, times: {fajr, ...}}]}, times \"HH:MM\" or null\n"
    "  ics   an iCalendar (RFC 5545) with one event for each time the report shows, at its\n"
    "        instant in UTC (the Hijri date in its description), for a calendar program to\n"
    "        import\n"
    "and qibla --format json gives {place, bearing_deg, distance_km, distance_nmi}. The times are\n"
    "those of the report, rounded to the minute. CSV and JSON end lines with LF, the report and\n"
    "iCalendar with CR LF.\n"
    "\n"
    "PLACE is a town of the atlas, in any case and accents aside (S\u00e3o Paulo, zurich), or\n"
    "one of the other names of its towns (MECCA, BOMBAY, PEKING, SAIGON); the words of a name may\n"
    "come without quotes (valdrune day SAO PAULO). A name it does not know is answered with the\n"
    "nearest names of the atlas. Or PLACE is coordinates in decimal degrees, north and east\n"
    "positive, in one of two forms:\n"
    "  LAT,LON,ZONE[,HEIGHT]               ZONE a time zone of the system's time-zone database\n"
    "                                      (e.g. -33.8679,151.2073,Australia/Sydney)\n"
    "  LAT,LON[,REFLON[,HEIGHT[,SUMMER]]]  REFLON the longitude of the time zone (hours x 15;\n"
    "                                      by default the longitude's multiple of 15 toward\n"
    "                                      zero), SUMMER 1 when the place keeps summer time (0)\n"
    "HEIGHT is in metres above sea level (0). Put -- before a PLACE or TEXT that starts with\n"
    "a dash and is not a number.\n"
    "\n"
    "The clock: a town with a zone in ZONES.VLD (every town that comes with the program) and a\n"
    "place given with ZONE keep the zone's clock of each date from the time-zone database,\n"
    "summer time included. Other towns keep their reference longitude and, when they observe\n"
    "summer time, the summer-time rule of DEFAULTS.VLD (or the built-in rule). The display\n"
    "options come from DEFAULTS.VLD too.\n"
    "\n"
    "The calculation: by default Fajr and Isha at the twilight angle of DEFAULTS.VLD, as the\n"
    "program on the terminal computes them. valdrune.conf beside DEFAULTS.VLD (key = value\n"
    "lines: method, fajr_angle, isha_angle, isha_minutes, maghrib_angle, adjust, high_latitude,\n"
    "hijri_adjust, show_hijri) sets a method and its values, and day, month and year take the\n"
    "same as options over it: --method ISNA, --fajr-angle 15, --isha-minutes 90,\n"
    "--adjust fajr=+2,isha=-1, --high-latitude middle (see valdrune day --help).\n"
    "\n"
    "More of the day, none by default: extra_times = imsak, midnight, last_third (--extra-times)\n"
    "adds Imsak (imsak_minutes before Fajr, 10 by default, or at imsak_angle), the middle of the\n"
    "night (midnight = standard: sunset to the next sunrise; jafari: sunset to the next Fajr) and\n"
    "the start of its last third (Maghrib to the next Fajr) to the one-day report, CSV and\n"
    "iCalendar; JSON then carries all three. jumuah = yes (--jumuah) names Zawal Jumu'ah on\n"
    "Fridays; clock = 12 (--12h) writes the text on the 12-hour clock; event_minutes (10) is how\n"
    "long an iCalendar event lasts.\n"
    "\n"
    "Files: DATA.VLD (the atlas), ZONES.VLD, DEFAULTS.VLD and worldmap.vld are read from the\n"
    "current folder when it holds DATA.VLD; else from $VALDRUNE_HOME when it is set; else from\n"
    "$XDG_DATA_HOME/valdrune (~/.local/share/valdrune). That folder is made and given the atlas,\n"
    "zones and world map installed with the program the first time it lacks an atlas; nothing\n"
    "there is replaced afterwards. Beyond that the commands change no file; the program on the\n"
    "terminal keeps the atlas, the defaults and saved timetables in the same folder.\n"
    "\n"
    "Environment: VALDRUNE_HOME and XDG_DATA_HOME as above; TZ, the machine's time zone;\n"
    "SOURCE_DATE_EPOCH (seconds since 1970), the iCalendar's DTSTAMP instead of the time of the\n"
    "run, for output that is the same byte for byte; NO_COLOR (not empty), the program on the\n"
    "terminal in black, white and grey.\n"
    "\n"
    "Exit status: 0 done; 1 a write error on standard output (a full disk, said on stderr; a\n"
    "reader that went away, as with | head, quietly), no town found by towns, or no\n"
    "valdrune-remind for remind; 2 a command line that cannot be taken. The program on the\n"
    "terminal takes no arguments. See also man valdrune.\n";

int DayCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
               pc::TextOut& err) {
  const std::optional<Date> given = DateOperand(a, 3);
  PlaceRun run(a, context, err);
  const Date date = given ? *given : Today(run.place(), context);
  run.Write(a.format, TextReport::kOneDay, date, date, context, out);
  return 0;
}

int MonthCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                 pc::TextOut& err) {
  const std::optional<Date> given = DateOperand(a, 2);
  PlaceRun run(a, context, err);
  const Date date = given ? *given : Today(run.place(), context);
  run.Write(a.format, TextReport::kTables, {date.year, date.month, 1},
            LastOfMonth(date.year, date.month), context, out);
  return 0;
}

int YearCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                pc::TextOut& err) {
  const std::optional<Date> given = DateOperand(a, 1);
  PlaceRun run(a, context, err);
  const Date date = given ? *given : Today(run.place(), context);
  run.Write(a.format, TextReport::kTables, {date.year, 1, 1}, {date.year, 12, 31}, context, out);
  return 0;
}

int QiblaCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                 pc::TextOut& err) {
  if (a.map) return QiblaMapCommand(a, context, out, err);
  if (a.globe || !a.output.empty() || !a.size.empty())
    throw UsageError{"--globe, -o and --size go with --map (see valdrune qibla --help)"};
  PlaceRun run(a, context, err);
  const Place& place = run.place();
  WriteQibla(a.format, out, place, QiblaFromPlace(place.Latitude_DEG, place.Longitude_DEG));
  return 0;
}

int TownsCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                 pc::TextOut& err) {
  // In any case and accents aside; the words of TEXT come joined as one operand (JoinPlaceWords).
  const std::string typed = a.operands.empty() ? std::string() : a.operands[0];
  const std::string text = FoldedName(typed);
  const DataFolder folder = ChooseFolder(context, err);
  CommandFiles files(folder.Folder, err);
  const auto table = std::make_unique<TownTable>();  // about 150 KB: kept off the stack
  if (!files.LoadAtlas(*table))
    err << "valdrune: no atlas found (DATA.VLD is not in " << Joined(folder.Looked)
        << "); only the built-in GREENWICH is known\n";
  SortTowns(*table);
  const TownTable& t = *table;
  // The town an alias stands for is listed too: towns MECCA shows MAKKAH.
  const TownRecord* aliased = AliasTarget(text) ? MatchTown(t, text) : nullptr;
  int shown = 0;
  for (int i = 1; i <= t.TownCount; ++i) {
    const TownRecord& town =
        t.Towns[static_cast<std::size_t>(t.SortIndex[static_cast<std::size_t>(i)])];
    if (FoldedAtlasName(town.Name.str()).find(text) == std::string::npos && &town != aliased)
      continue;
    out << Printable(town.Name) << '\t' << Printable(town.Country) << '\t'
        << DecimalDegreesText(static_cast<double>(town.Latitude.Value())) << '\t'
        << DecimalDegreesText(static_cast<double>(town.Longitude.Value())) << '\t' << town.Height
        << '\t' << (town.Zone.empty() ? "-" : town.Zone) << '\n';
    ++shown;
  }
  if (shown > 0) return 0;
  if (text.empty()) {
    err << "valdrune: the atlas holds no towns\n";
    return 1;
  }
  err << "valdrune: no town of the atlas has " << Quoted(typed) << " in its name";
  if (const std::string nearest = NearestTownText(t, text); !nearest.empty())
    err << "; nearest: " << nearest;
  err << "\n";
  return 1;
}

using Command = int (*)(const CommandArgs&, const CommandContext&, pc::TextOut&, pc::TextOut&);

// What runs each command of CommandSpecs.
struct NamedCommand {
  std::string_view name;
  Command run;
};
constexpr NamedCommand kCommands[] = {
    {"day", DayCommand},     {"month", MonthCommand}, {"year", YearCommand},
    {"next", NextCommand},   {"qibla", QiblaCommand}, {"moon", MoonCommand},
    {"graph", GraphCommand}, {"towns", TownsCommand}, {"remind", RemindCommand},
};

bool CurrentFolderGone(const CommandContext& context) {
  return context.folder ? context.folder->empty() : context.places->Current.empty();
}

std::string CommandHelp(const CommandSpec& c) {
  std::string text = "Usage: " + std::string(c.usage) + " [OPTION...]\n\n" + std::string(c.about);
  if (c.name != "towns" && c.name != "next")
    text +=
        "PLACE is a town of the atlas, LAT,LON,ZONE[,HEIGHT] or "
        "LAT,LON[,REFLON[,HEIGHT[,SUMMER]]]\n(see valdrune --help).\n";
  return text + "\nOptions:\n" + OptionsHelp(c);
}

}  // namespace

CommandContext::CommandContext(const std::filesystem::path& f) : folder(f) {}

CommandContext::CommandContext(DataFolderPlaces p) : places(std::move(p)) {}

int RunCommandLine(const std::vector<std::string>& args, const CommandContext& context,
                   pc::TextOut& out, pc::TextOut& err) {
  try {
    const CommandArgs a = ParseCommandArgs(args);
    if (a.version) {
      // As tools print it: the program's name as it is typed, then the number.
      out << "valdrune " << kVersionNumber << "\n";
      return 0;
    }
    if (a.help) {
      out << (a.command ? CommandHelp(*a.command) : std::string(kHelp));
      return 0;
    }
    if (CurrentFolderGone(context)) {
      // The current folder was deleted under the shell: the files cannot be looked for.
      err << "valdrune: the current folder cannot be used (it may have been deleted); change "
             "to a folder that exists\n";
      return 1;
    }
    for (const NamedCommand& c : kCommands)
      if (a.command->name == c.name) return c.run(JoinPlaceWords(a, context), context, out, err);
    throw UsageError{"unknown command " + Quoted(args[0])};
  } catch (const UsageError& e) {
    err << "valdrune: " << e.message << "\n";
    return 2;
  }
}

}  // namespace vd
