#include "app/command_place.h"

#include <algorithm>
#include <cmath>

#include "calendar/calendar.h"
#include "calendar/time_zone.h"
#include "settings/calculation_settings.h"

namespace vd {

namespace {

bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// A setting's message names its key as valdrune.conf spells it ("fajr_angle must be ...",
// "adjust: fajr needs ..."); on the command line the option as typed takes the key's place, so
// it is named once.
std::string OptionFault(std::string_view flag, const std::string& fault) {
  std::string key(flag);
  for (char& c : key)
    if (c == '-') c = '_';
  const std::string option = "--" + std::string(flag);
  if (fault.compare(0, key.size(), key) == 0 && fault.size() > key.size() &&
      (fault[key.size()] == ' ' || fault[key.size()] == ':'))
    return option + fault.substr(key.size());
  return option + ": " + fault;
}

}  // namespace

void CheckDate(const Date& d) {
  if (d.year < 1900 || d.year > 2300) throw UsageError{"the year must be from 1900 to 2300"};
  if (d.month < 1 || d.month > 12) throw UsageError{"the month must be from 01 to 12"};
  const int length = MonthLength(static_cast<std::int16_t>(d.month),
                                 IsLeapYear(static_cast<std::int16_t>(d.year)));
  if (d.day < 1 || d.day > length)
    throw UsageError{"day " + std::to_string(d.day) + " is not in that month"};
}

// YYYY, YYYY-MM or YYYY-MM-DD (parts 1, 2 or 3), within the years the program takes.
Date ParseDate(std::string_view text, int parts) {
  constexpr std::string_view kForms[] = {"YYYY", "YYYY-MM", "YYYY-MM-DD"};
  const std::string_view form = kForms[parts - 1];
  bool shape = text.size() == form.size() && Digits(text.substr(0, 4));
  if (shape && parts > 1) shape = text[4] == '-' && Digits(text.substr(5, 2));
  if (shape && parts > 2) shape = text[7] == '-' && Digits(text.substr(8, 2));
  if (!shape) throw UsageError{"the date must be " + std::string(form)};
  const Date d{ToInt(text.substr(0, 4)), parts > 1 ? ToInt(text.substr(5, 2)) : 1,
               parts > 2 ? ToInt(text.substr(8, 2)) : 1};
  CheckDate(d);
  return d;
}

Date TodayAt(const Place& place, std::chrono::system_clock::time_point now) {
  std::optional<CivilDate> today;
  if (!place.Zone.empty()) today = ZoneDateAt(place.Zone, now);
  if (!today) today = ZoneDateAt("", now);
  return {today->Year, today->Month, today->Day};
}

Date Today(const Place& place, const CommandContext& context) {
  const Date d = TodayAt(place, context.now);
  CheckDate(d);
  return d;
}

// The date operand, checked before any file is read; empty for today.
std::optional<Date> DateOperand(const CommandArgs& a, int parts) {
  if (a.operands.size() < 2) return std::nullopt;
  return ParseDate(a.operands[1], parts);
}

std::string Joined(const std::vector<std::filesystem::path>& folders) {
  std::string s;
  for (std::size_t i = 0; i < folders.size(); ++i)
    s += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i].string();
  return s;
}

DataFolder ChooseFolder(const CommandContext& context, pc::TextOut& err) {
  if (context.folder) return DataFolder{*context.folder, true, {*context.folder}, {}};
  DataFolder chosen = ChooseDataFolder(*context.places, DataUse::kReadOnly);
  if (!chosen.Problem.empty()) err << "valdrune: " << chosen.Problem << "\n";
  return chosen;
}

Date LastOfMonth(int year, int month) {
  return {
      year, month,
      MonthLength(static_cast<std::int16_t>(month), IsLeapYear(static_cast<std::int16_t>(year)))};
}

PlaceRun::PlaceRun(const CommandArgs& a, const CommandContext& context, pc::TextOut& err)
    : folder_(ChooseFolder(context, err)), files_(folder_.Folder, err), err_(err) {
  // A command without a place takes the town of the defaults.
  const std::string fallback = files_.defaults().DefaultTown.str();
  const std::string_view name = a.operands.empty() ? std::string_view(fallback) : a.operands[0];
  if (std::string fault = files_.FindPlace(name, place_); !fault.empty()) {
    TownTable table;
    if (!files_.LoadAtlas(table) && !IsCoordinates(name))
      fault = "unknown town " + Quoted(name) + ": no atlas found (DATA.VLD is not in " +
              Joined(folder_.Looked) + "); only the built-in GREENWICH is known";
    throw UsageError{fault};
  }
  if (IsCoordinates(name) && std::count(name.begin(), name.end(), ',') == 1)
    bareCoordinates_ = std::string(name);
  settings_ = files_.settings();
  for (const auto& [flag, value] : a.settings)
    if (std::string fault = ApplySettingFlag(settings_, flag, value); !fault.empty())
      throw UsageError{OptionFault(flag, fault)};
  options_ = files_.Options(settings_);
  calculation_ = CalculationOf(settings_, options_.TwilightAngle_DEG);
  if (a.format != OutputFormat::kText) calculation_.HijriWanted = true;
}

Almanac PlaceRun::MakeAlmanac() const {
  return Almanac(place_, files_.Rule(), calculation_);
}

void PlaceRun::SayClockOfBareCoordinates() const {
  if (bareCoordinates_.empty()) return;
  const long offset_S = std::lround(place_.ReferenceLongitude_DEG / 15.0 * 3600.0);
  err_ << "valdrune: " << Quoted(bareCoordinates_) << " names no time zone: the times keep UTC"
       << UtcOffsetText(offset_S)
       << " (the longitude's zone) all year, without summer time; give the zone as "
          "LAT,LON,ZONE, a name of the time-zone database such as Europe/London\n";
}

void PlaceRun::Write(OutputFormat format, TextReport kind, const Date& first, const Date& last,
                     const CommandContext& context, pc::TextOut& out) {
  SayClockOfBareCoordinates();
  Almanac almanac = MakeAlmanac();
  const CivilDate from{first.year, first.month, first.day};
  const CivilDate to{last.year, last.month, last.day};
  SayMissingZone(almanac.YearOf(from.Year));
  SaySkippedDates(almanac.YearOf(from.Year), from, to);
  const ExportContext export_{place_, options_, kind, UtcOf(context.stamp.value_or(context.now))};
  WriteDays(almanac, from, to, *MakeDaysWriter(format, out, export_));
}

void PlaceRun::SayMissingZone(const YearClock& year) {
  if (!year.ZoneMissing) return;
  err_ << "valdrune: the time zone " << Quoted(place_.Zone)
       << " is not in the system's time-zone database; the clock follows DATA.VLD and "
          "DEFAULTS.VLD\n";
}

void PlaceRun::SaySkippedDates(const YearClock& year, const CivilDate& from, const CivilDate& to) {
  if (!year.ZoneInUse) return;
  for (const SkippedDay& d : ZoneSkippedDates(place_.Zone, from, to))
    err_ << "valdrune: " << SkippedDateText(place_.Zone, d.Date, d.Skip) << "\n";
}

}  // namespace vd
