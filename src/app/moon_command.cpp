#include "app/moon_command.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/place_clock.h"
#include "app/command_files.h"
#include "app/command_place.h"
#include "app/moon_map_command.h"
#include "calendar/hijri.h"
#include "moon/crescent.h"
#include "moon/report_format.h"
#include "moon/year_of_months.h"
#include "timetable/export.h"

namespace vd {

namespace {

// --year's four digits, or empty.
std::optional<int> FourDigitYear(std::string_view s) {
  if (s.size() != 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The place's clock: its zone's at noon of each date, or its record's with the summer rule.
moon::UtcOffsetOfDate ClockOfPlace(const Place& place, const SummerRule& rule) {
  auto years = std::make_shared<std::map<int, YearClock>>();
  return [place, rule, years](const moon::LocalDate& d) {
    auto at = years->find(d.year);
    if (at == years->end()) at = years->emplace(d.year, YearClockOf(place, d.year, rule)).first;
    const DayClock c = DayClockOn(place, at->second, d.month, d.day);
    return std::lround(UtcOffset_HOURS(c) * 3600.0);
  };
}

// The Umm al-Qura 1sts (ICU) among the Gregorian days from..from+count-1.
std::vector<moon::HijriMonthStart> UmmAlQuraStarts(const moon::LocalDate& from, int count) {
  std::vector<moon::HijriMonthStart> starts;
  HijriCalendar calendar;
  for (int i = 0; i < count; ++i) {
    const moon::LocalDate d = moon::DateAdd(from, i);
    const std::optional<HijriDate> h = calendar.DateOf(d.year, d.month, d.day, 0);
    if (h && h->Day == 1) starts.push_back({h->Year, h->Month, d});
  }
  return starts;
}

int YearOfMonths(const CommandArgs& a, const Place& place, const moon::Site& site,
                 const moon::UtcOffsetOfDate& offset, pc::TextOut& out) {
  const std::optional<int> given = FourDigitYear(a.year);
  if (!given)
    throw UsageError{"--year takes a Hijri year 1300..1600 or a Gregorian year 1900..2300"};
  const int year = *given;
  std::vector<moon::CrescentMonth> months;
  if (year >= 1300 && year <= 1600) {
    // 1 Muharram of the year falls near JD 1948439.5 + 354.367 days a year.
    const double guess_JD = 1948439.5 + (year - 1) * 354.36707;
    const moon::LocalDate around = moon::ClockOf(guess_JD, 0).date;
    std::vector<moon::HijriMonthStart> starts;
    for (const moon::HijriMonthStart& s : UmmAlQuraStarts(moon::DateAdd(around, -40), 440))
      if (s.hijri_year == year) starts.push_back(s);
    if (starts.empty()) throw UsageError{"ICU's Umm al-Qura calendar cannot be opened"};
    months = moon::CrescentMonthsOfHijriYear(site, starts, offset);
  } else if (year >= 1900 && year <= 2300) {
    months = moon::CrescentMonthsOfYear(site, year, offset);
    moon::SetUmmAlQuraStarts(months, UmmAlQuraStarts({year - 1, 12, 25}, 380));
  } else {
    throw UsageError{"--year takes a Hijri year 1300..1600 or a Gregorian year 1900..2300"};
  }
  switch (a.format) {
    case OutputFormat::kJson:
      out << moon::MonthsJson(months, JsonPlace(place));
      break;
    case OutputFormat::kCsv:
      out << moon::MonthsCsv(months);
      break;
    default:
      out << moon::MonthsText(months, place.Name);
  }
  return 0;
}

}  // namespace

moon::LocalDate MoonDateOperand(std::string_view text) {
  const Date d = ParseDate(text, 3);
  return {d.year, d.month, d.day};
}

int MoonCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                pc::TextOut& err) {
  if (a.map) return MoonMapCommand(a, context, out, err);
  if (!a.output.empty() || !a.size.empty())
    throw UsageError{"-o and --size go with --map (see valdrune moon --help)"};
  if (a.operands.empty()) throw UsageError{"usage: valdrune moon PLACE [YYYY-MM-DD]"};
  std::optional<moon::LocalDate> given;
  if (a.operands.size() > 1) given = MoonDateOperand(a.operands[1]);
  const DataFolder folder = ChooseFolder(context, err);
  CommandFiles files(folder.Folder, err);
  Place place;
  if (std::string fault = files.FindPlace(a.operands[0], place); !fault.empty())
    throw UsageError{fault};
  const moon::UtcOffsetOfDate offset = ClockOfPlace(place, files.Rule());
  const moon::Site site{place.Latitude_DEG, place.Longitude_DEG,
                        static_cast<double>(place.Height_M)};
  if (!a.year.empty()) return YearOfMonths(a, place, site, offset, out);

  if (!given) {
    const Date today = TodayAt(place, context.now);
    given = moon::LocalDate{today.year, today.month, today.day};
  }
  const moon::MoonReport report = moon::MoonReportFor(site, *given, offset);
  switch (a.format) {
    case OutputFormat::kJson:
      out << moon::MoonReportJson(report, JsonPlace(place));
      break;
    case OutputFormat::kCsv:
      out << moon::MoonReportCsv(report);
      break;
    default:
      out << moon::MoonReportText(report, place.Name);
  }
  return 0;
}

}  // namespace vd
