#include "timetable/report_lines.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "astro/calculation_methods.h"
#include "astro/calculation_text.h"
#include "calendar/calendar.h"
#include "calendar/hijri.h"
#include "numeric/real6.h"
#include "numeric/rounding.h"
#include "numeric/text_forms.h"

namespace vd {

namespace {

const std::string kRule65(65, '=');
constexpr std::string_view kDataFrom = "Data from  Valdrune       ";

std::string Spaces(int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : "";
}

std::string Num(long long n) {
  return std::to_string(n);
}

std::string Weekday3(const CivilDate& d) {
  return std::string(WeekdayName(static_cast<std::int16_t>(d.Day),
                                 static_cast<std::int16_t>(d.Month),
                                 static_cast<std::int16_t>(d.Year))
                         .substr(0, 3));
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view("?");
}

std::string Clock(const ClockTime& t, int width = 2) {
  return ClockText(t.hours, t.minutes, width);
}

// The one-day report's time: " 5:59", or " 5:59 pm" on the 12-hour clock.
std::string ReportClock(const ReportOptions& o, const ClockTime& t) {
  if (!o.Calculation.Clock12) return Clock(t);
  const int hours = t.hours % 12 == 0 ? 12 : t.hours % 12;
  return ClockText(hours, t.minutes, 2) + (t.hours < 12 ? " am" : " pm");
}

constexpr std::string_view kExtraLabels[kExtraTimeCount] = {
    "   Imsak..................", "   Midnight...............", "   Last third of night...."};

std::string ExtraLine(const ReportOptions& o, const Day& d, ExtraTime which) {
  const auto& hours = d.Extra[static_cast<std::size_t>(which)];
  return std::string(kExtraLabels[static_cast<std::size_t>(which)]) +
         (hours ? ReportClock(o, ClockTimeOf(*hours)) : std::string("??:??"));
}

bool ExtraShown(const ReportOptions& o, ExtraTime which) {
  return o.Calculation.ExtraTimes[static_cast<std::size_t>(which)];
}

// What summer time adds to the clock, in words: "One Hour", "Half an Hour", "Two Hours", or the
// minutes; in capitals for the one-day report, plain for the table's notes.
std::string SummerAmountText(double shift_HOURS, bool capitals) {
  const long long minutes = std::llround(shift_HOURS * 60);
  std::string text = minutes == 60    ? "One Hour"
                     : minutes == 30  ? "Half an Hour"
                     : minutes == 120 ? "Two Hours"
                                      : Num(minutes) + " Minutes";
  if (!capitals)
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  return text;
}

DayMethod MethodOf(const ReportOptions& o) {
  return DayMethodOf(o.Calculation, o.TwilightAngle_DEG);
}

std::string TwilightAngleText(const ReportOptions& o) {
  return "Twilight angle: " + Num(o.TwilightAngle_DEG) + " degrees";
}

// "Fajr and Isha", "Fajr, Maghrib and Isha": the times the rule for high latitudes gave today.
std::string RuleTimesToday(const DayTimes& t) {
  std::vector<std::string> names;
  if (t.FajrByRule) names.emplace_back("Fajr");
  if (t.MaghribByRule) names.emplace_back("Maghrib");
  if (t.IshaByRule) names.emplace_back("Isha");
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// The rule's line: its name and, for one day, the times it gave.
std::vector<std::string> RuleParts(const ReportOptions& o, const DayTimes* today) {
  std::vector<std::string> parts = HighLatitudeParts(o.Calculation);
  if (parts.empty()) return {};
  if (today)
    if (const std::string used = RuleTimesToday(*today); !used.empty())
      parts.push_back("used today for " + used);
  return parts;
}

// What the one-day report says of the calculation under its reference-longitude line: the
// method and its angles, the rule for high latitudes (and what it gave today), the minutes
// added. Nothing without settings.
std::vector<std::string> OneDayCalculationLines(const ReportOptions& o, const Day& d) {
  constexpr std::size_t kWidth = 65;
  std::vector<std::string> lines;
  auto add = [&](const std::string& prefix, const std::vector<std::string>& parts) {
    for (auto& l : PackParts(prefix, parts, kWidth)) lines.push_back(std::move(l));
  };
  if (const std::string title = MethodTitle(o.Calculation); !title.empty())
    add(title + ": ",
        AnglesParts(MethodOf(o), d.IshaInRamadan ? IshaSpan::kOneDayInRamadan : IshaSpan::kOneDay));
  add("Method's own minutes: ", MethodMinutesParts(MethodOf(o)));
  add("High latitudes: ", RuleParts(o, &d.Times));
  add("Minutes added: ", AdjustmentParts(o.Calculation));
  if (d.Times.MaghribAtSunset)
    add("", {"Maghrib at sunset today: at " + AngleText(MethodOf(o).MaghribAngle_DEG) +
             " degrees it would not come before Isha"});
  return lines;
}

// "Hijri date: 13 Rajab 1448 (Umm al-Qura)", with the user's shift where there is one.
std::string HijriLine(const ReportOptions& o, const Day& d) {
  const HijriDate& h = d.Hijri;
  if (!h.Valid()) return "Hijri date: not available";
  const int shift = o.Calculation.HijriAdjust_DAYS;
  // Beyond the years of the Umm al-Qura table the date is the arithmetic calendar's.
  std::string calendar = FromUmmAlQuraTable(h) ? "Umm al-Qura" : "arithmetic Islamic calendar";
  if (shift != 0)
    calendar += std::string(", ") + (shift > 0 ? "+" : "") + Num(shift) +
                (shift == 1 || shift == -1 ? " day" : " days");
  return "Hijri date: " + Num(h.Day) + " " + std::string(HijriMonthName(h.Month)) + " " +
         Num(h.Year) + " (" + calendar + ")";
}

// The time lines of the one-day report: label, then the time or "??:??".
std::vector<std::string> OneDayTimeLines(const ReportOptions& o, const Day& d) {
  static constexpr std::string_view kLabels[] = {
      "   Fajr (1/7 rule)........", "   Fajr...................", "   Sunrise................",
      "   Zawal..................", "   Asr [1]................", "   Asr [2]................",
      "   Maghrib/Sunset.........", "   Isha...................", "   Isha (1/7 rule)........"};
  const bool maghribByAngle = MethodOf(o).MaghribAngle_DEG > 0 && !d.Times.MaghribAtSunset;
  const bool friday =
      WeekdayNumber(static_cast<std::int16_t>(d.Date.Day), static_cast<std::int16_t>(d.Date.Month),
                    static_cast<std::int16_t>(d.Date.Year)) == kFriday;
  std::vector<std::string> lines;
  // Imsak before the first line of dawn; the night's times after the last line, in their order.
  if (ExtraShown(o, ExtraTime::kImsak)) lines.push_back(ExtraLine(o, d, ExtraTime::kImsak));
  for (const PrayerTime which : kPrayerTimes) {
    if (!TimeShown(o, which)) continue;
    // A Maghrib by angle comes after sunset: its line no longer says both.
    std::string_view label = which == PrayerTime::kMaghrib && maghribByAngle
                                 ? std::string_view("   Maghrib................")
                                 : kLabels[static_cast<int>(which)];
    if (which == PrayerTime::kZawal && friday && o.Calculation.Jumuah)
      label = "   Jumu'ah................";
    lines.push_back(std::string(label) +
                    (TimeUndefined(d.Times, which)
                         ? std::string("??:??")
                         : ReportClock(o, ClockTimeOf(TimeValue(d.Times, which)))));
  }
  std::vector<ExtraTime> night;
  for (const ExtraTime which : {ExtraTime::kMidnight, ExtraTime::kLastThird})
    if (ExtraShown(o, which)) night.push_back(which);
  auto at = [&d](ExtraTime which) {
    return d.Extra[static_cast<std::size_t>(which)].value_or(0.0L);
  };
  if (night.size() == 2 && at(night[1]) < at(night[0])) std::swap(night[0], night[1]);
  for (const ExtraTime which : night) lines.push_back(ExtraLine(o, d, which));
  return lines;
}

// The report between its opening and closing rules, shared by the screen and the file.
std::vector<std::string> OneDayBody(const ReportOptions& o, const Place& place, const Day& d) {
  std::vector<std::string> lines;
  lines.push_back("Start of prayer times at " + place.Name + " on " + Weekday3(d.Date) + " " +
                  Num(d.Date.Day) + " " + std::string(MonthName(d.Date.Month)) + " " +
                  Num(d.Date.Year) + " :-");
  if (o.Calculation.ShowHijri) lines.push_back(HijriLine(o, d));
  lines.emplace_back();
  for (auto& l : OneDayTimeLines(o, d)) lines.push_back(std::move(l));
  lines.emplace_back();
  lines.push_back(kRule65);
  lines.push_back("Latitude " + HourMinuteText(place.Latitude_DEG, 'N', 'S') + "     Longitude " +
                  HourMinuteText(place.Longitude_DEG, 'E', 'W') +
                  "     Height ASL: " + Num(place.Height_M) + "m");
  const std::vector<std::string> calculation = OneDayCalculationLines(o, d);
  const std::string reference =
      "Reference longitude " + HourMinuteText(d.Clock.ReferenceLongitude_DEG, 'E', 'W');
  // Where a method names the angles, the twilight angle of the defaults is not what was used.
  if (MethodTitle(o.Calculation).empty())
    lines.push_back(reference + "     " + TwilightAngleText(o));
  else
    lines.push_back(reference);
  for (const auto& l : calculation) lines.push_back(l);
  if (d.Clock.SummerTimeInForce)
    lines.push_back(SummerAmountText(d.Clock.SummerShift_HOURS, true) + " Added for Summer Time");
  lines.push_back(kRule65);
  return lines;
}

std::vector<std::string> TableCalculationLines(const ReportOptions& o, std::size_t width) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& prefix, const std::vector<std::string>& parts) {
    for (auto& l : PackParts(prefix, parts, width)) lines.push_back(std::move(l));
  };
  if (!MethodTitle(o.Calculation).empty()) add("", AnglesParts(MethodOf(o), IshaSpan::kAllYear));
  add("Method's own minutes: ", MethodMinutesParts(MethodOf(o)));
  add("High latitudes: ", RuleParts(o, nullptr));
  add("Minutes added: ", AdjustmentParts(o.Calculation));
  return lines;
}

// Width the heading estimates for an angle: digits of the whole degrees as written (a minute
// count that carries counts the carried degree), colon, two minute digits and the letter; a
// longitude of exactly 0 is written without its letter.
int AngleWidth(long double degrees, bool zeroHasNoLetter) {
  const int digits = static_cast<int>(Num(std::llabs(SplitHourMinute(degrees).h)).size());
  return digits + 4 - (zeroHasNoLetter && degrees == 0 ? 1 : 0);
}

}  // namespace

TableSummary SummaryOf(const std::vector<Day>& days, const YearClock& year) {
  TableSummary s;
  s.SummerShift_HOURS = year.SummerShift_HOURS;
  for (const Day& d : days) {
    if (d.Clock.SummerTimeInForce) {
      s.SummerHourSeen = true;
      s.SummerShift_HOURS = d.Clock.SummerShift_HOURS;
    }
    if (d.Times.TwilightUndefined) s.TwilightUndefinedSeen = true;
  }
  return s;
}

bool TimeShown(const ReportOptions& o, PrayerTime which) {
  switch (which) {
    case PrayerTime::kFajr7:
      return o.FajrOption != kTwilightTimeOnly;
    case PrayerTime::kFajr:
      return o.FajrOption != kSeventhTimeOnly;
    case PrayerTime::kAsr1:
      return o.AsrOption != kAsr2Only;
    case PrayerTime::kAsr2:
      return o.AsrOption != kAsr1Only;
    case PrayerTime::kIsha:
      return o.IshaOption != kSeventhTimeOnly;
    case PrayerTime::kIsha7:
      return o.IshaOption != kTwilightTimeOnly;
    case PrayerTime::kSunrise:
    case PrayerTime::kZawal:
    case PrayerTime::kMaghrib:
      return true;
  }
  return false;
}

std::string ReportFileName(std::string_view placeName, ReportKind kind, int day, int month) {
  // Letters and digits only: a name from a damaged atlas must never reach outside the folder.
  std::string stem;
  for (char ch : placeName) {
    const bool keep =
        (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    if (keep && stem.size() < 6) stem.push_back(ch);
  }
  if (kind == ReportKind::kOneDay) stem += Num(day);
  return stem + "." + UpperCaseCopy(MonthName(month).substr(0, 3));
}

std::vector<std::string> OneDayFileLines(const ReportOptions& o, const Place& place, const Day& d) {
  std::vector<std::string> lines{kRule65};
  for (auto& l : OneDayBody(o, place, d)) lines.push_back(std::move(l));
  lines.push_back(std::string(kDataFrom) + o.VersionText);
  lines.push_back(o.CreditLine);
  lines.push_back(kRule65);
  return lines;
}

std::vector<std::string> OneDayScreenLines(const ReportOptions& o, const Place& place,
                                           const Day& d) {
  std::vector<std::string> lines{std::string(), kRule65};
  for (auto& l : OneDayBody(o, place, d)) lines.push_back(std::move(l));
  lines.emplace_back();
  return lines;
}

TableLayout MakeTableLayout(int fajrOption, int asrOption, int ishaOption) {
  TableLayout t;
  t.RuleLine.assign(78, '=');
  t.ColumnHeader = "Date  Day  Fajr/7  Fajr  Sunrise Zawal  Asr[1]  Asr[2]  Maghrib   Isha  Isha/7";
  auto cut = [&t](std::size_t position, std::size_t count, std::size_t ruleCount) {
    if (count) t.ColumnHeader.erase(position - 1, count);
    t.RuleLine.erase(0, ruleCount);
  };
  if (asrOption != kBothAsr) cut(1, 0, 8);
  if (asrOption == kAsr1Only) cut(48, 8, 0);
  if (asrOption == kAsr2Only) cut(40, 8, 0);
  if (fajrOption == kTwilightTimeOnly) cut(11, 7, 7);
  if (fajrOption == kSeventhTimeOnly) cut(19, 7, 7);
  if (ishaOption == kTwilightTimeOnly) cut(t.ColumnHeader.size() - 7, 8, 8);
  if (ishaOption == kSeventhTimeOnly) cut(t.ColumnHeader.size() - 13, 8, 8);
  return t;
}

std::string FileMarginFor(int asrOption, int ishaOption) {
  return asrOption == kBothAsr && ishaOption == kBothTimes ? "" : "     ";
}

std::string TimeZoneText(double referenceLongitude_DEG) {
  char buf[32];
  // + 0.0 turns a western zero (-0) into 0, which prints without a sign.
  std::snprintf(buf, sizeof buf, "%s%2.1f", referenceLongitude_DEG > 0 ? "+" : "",
                referenceLongitude_DEG / 15.0 + 0.0);
  return buf;
}

int CustomLineIndent(int ruleLength, int customLength) {
  const int difference = ruleLength - customLength;
  if (difference < 0) return 0;
  const int n = difference / 2;
  return n >= 1 && n <= 59 ? n : 0;
}

std::string TableCalculationSlot(const ReportOptions& o) {
  const std::string title = MethodTitle(o.Calculation);
  return title.empty() ? TwilightAngleText(o) : title;
}

std::vector<std::string> TableCalculationLines(const ReportOptions& o) {
  return TableCalculationLines(
      o, MakeTableLayout(o.FajrOption, o.AsrOption, o.IshaOption).RuleLine.size());
}

std::vector<std::string> TableFileHeading(const ReportOptions& o, const Place& place,
                                          const YearClock& year, const Day& first,
                                          bool withCustomLine) {
  const TableLayout layout = MakeTableLayout(o.FajrOption, o.AsrOption, o.IshaOption);
  const std::string margin = FileMarginFor(o.AsrOption, o.IshaOption);
  const long double latitude = place.Latitude_DEG;
  const double reference = first.Clock.ReferenceLongitude_DEG;
  const int yearNumber = first.Date.Year;
  std::vector<std::string> lines;
  if (withCustomLine)
    lines.push_back(margin +
                    Spaces(CustomLineIndent(static_cast<int>(layout.RuleLine.size()),
                                            static_cast<int>(o.CustomLine.size()))) +
                    o.CustomLine);
  lines.push_back(margin + layout.RuleLine);
  const int placeWidth = static_cast<int>(place.Name.size()) + 2 + AngleWidth(latitude, false) + 2 +
                         AngleWidth(place.Longitude_DEG, true);
  lines.push_back(margin + place.Name + "  " + HourMinuteText(latitude, 'N', 'S') + "  " +
                  HourMinuteText(place.Longitude_DEG, 'E', 'W') + Spaces(34 - placeWidth) + "  " +
                  UpperCaseCopy(MonthName(first.Date.Month)) + " " + Num(yearNumber));
  lines.emplace_back();
  lines.push_back(margin + "Reference Longitude " + HourMinuteText(reference, 'E', 'W') +
                  Spaces(34 - (20 + AngleWidth(reference, true))) +
                  "  Time zone: " + TimeZoneText(reference) + " hrs");
  const std::string slot = TableCalculationSlot(o);
  lines.push_back(margin + slot + Spaces(34 - static_cast<int>(slot.size())) +
                  "  Height ASL: " + Num(place.Height_M) + "m");
  for (const auto& l : TableCalculationLines(o, layout.RuleLine.size()))
    lines.push_back(margin + l);
  if (year.KeepsSummerTime) {
    const SummerPeriod& s = year.Summer;
    lines.push_back(margin + "Summer Time:   starts  " + Num(s.StartDay) + "/" + Num(s.StartMonth) +
                    "/" + Num(yearNumber) +
                    Spaces(36 - (33 - (s.StartDay < 10) - (s.StartMonth < 10))) + "finishes " +
                    Num(s.EndDay) + "/" + Num(s.EndMonth) + "/" + Num(yearNumber));
  }
  lines.emplace_back();
  lines.push_back(margin + layout.RuleLine);
  lines.push_back(margin + layout.ColumnHeader);
  lines.push_back(margin + layout.RuleLine);
  return lines;
}

std::vector<std::string> TableNotes(const ReportOptions& o, const TableSummary& summary) {
  const TableLayout layout = MakeTableLayout(o.FajrOption, o.AsrOption, o.IshaOption);
  const std::string m = FileMarginFor(o.AsrOption, o.IshaOption);
  std::vector<std::string> lines{m + layout.RuleLine, m + "NOTES:", ""};
  lines.push_back(m + "Height ASL: height above sea level in metres");
  lines.push_back(m + "Reference Longitude: Time Zone x15");
  if (o.FajrOption != kTwilightTimeOnly)
    lines.push_back(m + "Fajr/7: Fajr time using 1/7th night rule");
  lines.push_back(m + "Zawal: Midday - should not pray 5 mins before or after");
  if (o.AsrOption != kAsr2Only) lines.push_back(m + "Asr[1]: Asr Shafi (shadow = 1x object)");
  if (o.AsrOption != kAsr1Only) lines.push_back(m + "Asr[2]: Asr Hanafi (shadow = 2x object)");
  if (o.IshaOption != kTwilightTimeOnly)
    lines.push_back(m + "Isha/7: Isha time using 1/7th night rule");
  if (summary.SummerHourSeen)
    lines.push_back(m + "* : " + SummerAmountText(summary.SummerShift_HOURS, false) +
                    " added for Summer Time");
  if (summary.TwilightUndefinedSeen)
    lines.push_back(m + "?? : twilight persists between sunset and sunrise");
  lines.emplace_back();
  lines.push_back(m + layout.RuleLine);
  lines.push_back(m + std::string(kDataFrom) + o.VersionText);
  lines.push_back(m + o.CreditLine);
  lines.push_back(m + layout.RuleLine);
  return lines;
}

}  // namespace vd
