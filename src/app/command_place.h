#pragma once
// What the commands about a place share: the date operands, today on the place's clock, and the
// run of a command (the folder's files, the place, the calculation with the command's options
// over valdrune.conf, the options of the reports) that computes and writes its days.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/almanac.h"
#include "app/command_args.h"
#include "app/command_files.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "pc/text_out.h"
#include "timetable/export.h"

namespace vd {

struct Date {
  int year = 0, month = 0, day = 0;
};

// Within the years the program takes, and a day of the month.
void CheckDate(const Date& d);
// YYYY, YYYY-MM or YYYY-MM-DD (parts 1, 2 or 3).
Date ParseDate(std::string_view text, int parts);
// The date operand (the command's second), checked before any file is read; empty for today.
std::optional<Date> DateOperand(const CommandArgs& a, int parts);
// The date on the place's clock at an instant: its zone's, or the machine's for a place without
// one (or with a zone the database lacks); not checked against the years the program takes.
Date TodayAt(const Place& place, std::chrono::system_clock::time_point now);
// Today on the place's clock, as TodayAt (a zone the database lacks is said when the days are
// computed), within the years the program takes.
Date Today(const Place& place, const CommandContext& context);
Date LastOfMonth(int year, int month);

// "a, b or c" of the folders looked in.
std::string Joined(const std::vector<std::filesystem::path>& folders);
// The context's folder, or the data folder chosen from its places (its problem said on err).
DataFolder ChooseFolder(const CommandContext& context, pc::TextOut& err);

// A command about one place. The place is the command's first operand, or `fallback` when it has
// none (next: the town of DEFAULTS.VLD).
class PlaceRun {
 public:
  PlaceRun(const CommandArgs& a, const CommandContext& context, pc::TextOut& err);

  const Place& place() const { return place_; }
  const ReportOptions& options() const { return options_; }
  const CommandFiles& files() const { return files_; }
  // valdrune.conf's settings with the command's options over them; the data folder.
  const CalculationSettings& settings() const { return settings_; }
  const std::filesystem::path& folder() const { return folder_.Folder; }
  // The almanac of the place, with the calculation's settings.
  Almanac MakeAlmanac() const;
  // For a place given as LAT,LON alone: one line on err saying which clock its times keep and how
  // to name a zone. The report itself is as always.
  void SayClockOfBareCoordinates() const;

  // The days first..last written in format, the text report of kind for text.
  void Write(OutputFormat format, TextReport kind, const Date& first, const Date& last,
             const CommandContext& context, pc::TextOut& out);

 private:
  // A zone the database does not hold is said once, as the program says it on its screen.
  void SayMissingZone(const YearClock& year);
  // Each date from..to that the zone's clock skipped, in words (the report has it as any other).
  void SaySkippedDates(const YearClock& year, const CivilDate& from, const CivilDate& to);

  DataFolder folder_;
  CommandFiles files_;
  pc::TextOut& err_;
  Place place_;
  CalculationSettings settings_;
  ReportOptions options_;
  DayCalculation calculation_;
  std::string bareCoordinates_;  // LAT,LON as given, when the place is that alone
};

}  // namespace vd
