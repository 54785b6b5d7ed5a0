#include "calendar/hijri.h"

#include <unicode/ucal.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "calendar/calendar.h"

namespace vd {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "Muharram", "Safar",  "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula", "Jumada al-Akhirah",
    "Rajab",    "Shaban", "Ramadan",       "Shawwal",       "Dhu al-Qadah",  "Dhu al-Hijjah"};

// Days from 1970-01-01 of a Gregorian date (any year, proleptic).
long long DaysFromEpoch(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CalendarCloser {
  void operator()(UCalendar* c) const { ucal_close(c); }
};

constexpr double kMsPerDay = 86400000.0;

UCalendar* OpenUmmAlQura() {
  UErrorCode status = U_ZERO_ERROR;
  static constexpr UChar kUtc[] = {'U', 'T', 'C', 0};
  UCalendar* calendar =
      ucal_open(kUtc, -1, "en@calendar=islamic-umalqura;timezone=UTC", UCAL_DEFAULT, &status);
  if (U_FAILURE(status)) {
    if (calendar) ucal_close(calendar);
    return nullptr;
  }
  return calendar;
}

// The date of the day `days` after 1970-01-01 on an open calendar.
std::optional<HijriDate> DateOnCalendar(UCalendar* calendar, long long days) {
  UErrorCode status = U_ZERO_ERROR;
  // Noon of the date in UTC, so that the calendar's day is the civil date whatever its zone.
  ucal_setMillis(calendar, static_cast<double>(days) * kMsPerDay + kMsPerDay / 2, &status);
  HijriDate h;
  h.Year = ucal_get(calendar, UCAL_EXTENDED_YEAR, &status);
  h.Month = ucal_get(calendar, UCAL_MONTH, &status) + 1;
  h.Day = ucal_get(calendar, UCAL_DATE, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return h;
}

}  // namespace

std::optional<HijriDate> HijriDateOf(int year, int month, int day, int adjust_DAYS) {
  const std::unique_ptr<UCalendar, CalendarCloser> calendar(OpenUmmAlQura());
  if (!calendar) return std::nullopt;
  return DateOnCalendar(calendar.get(), DaysFromEpoch(year, month, day) + adjust_DAYS);
}

HijriCalendar::~HijriCalendar() {
  if (calendar_) ucal_close(static_cast<UCalendar*>(calendar_));
}

HijriCalendar::HijriCalendar(HijriCalendar&& other) noexcept
    : calendar_(std::exchange(other.calendar_, nullptr)),
      failed_(other.failed_),
      month_(other.month_),
      first_(other.first_),
      next_(other.next_) {}

HijriCalendar& HijriCalendar::operator=(HijriCalendar&& other) noexcept {
  if (this != &other) {
    if (calendar_) ucal_close(static_cast<UCalendar*>(calendar_));
    calendar_ = std::exchange(other.calendar_, nullptr);
    failed_ = other.failed_;
    month_ = other.month_;
    first_ = other.first_;
    next_ = other.next_;
  }
  return *this;
}

bool HijriCalendar::Open() {
  if (!calendar_ && !failed_) {
    calendar_ = OpenUmmAlQura();
    failed_ = calendar_ == nullptr;
  }
  return calendar_ != nullptr;
}

std::optional<long long> HijriCalendar::MonthStart(int year, int month) {
  if (month > 12) {
    ++year;
    month = 1;
  }
  auto* calendar = static_cast<UCalendar*>(calendar_);
  UErrorCode status = U_ZERO_ERROR;
  ucal_clear(calendar);
  ucal_set(calendar, UCAL_EXTENDED_YEAR, year);
  ucal_set(calendar, UCAL_MONTH, month - 1);
  ucal_set(calendar, UCAL_DATE, 1);
  const double ms = ucal_getMillis(calendar, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return static_cast<long long>(std::floor(ms / kMsPerDay));
}

std::optional<HijriDate> HijriCalendar::DateOf(int year, int month, int day, int adjust_DAYS) {
  const long long days = DaysFromEpoch(year, month, day) + adjust_DAYS;
  // A month is counted on only where its start and end make a Hijri month's 29 or 30 days.
  const auto length = [](long long first, std::optional<long long> next) {
    return next && *next - first >= 29 && *next - first <= 30;
  };
  if (month_.Valid() && days == next_) {
    // The first of the next month, which then runs to the first of the one after.
    const HijriDate next = month_.Month == 12 ? HijriDate{month_.Year + 1, 1, 1}
                                              : HijriDate{month_.Year, month_.Month + 1, 1};
    const std::optional<long long> after = MonthStart(next.Year, next.Month + 1);
    month_ = length(next_, after) ? next : HijriDate{};
    first_ = next_;
    next_ = after.value_or(0);
  }
  if (month_.Valid() && days >= first_ && days < next_)
    return HijriDate{month_.Year, month_.Month, static_cast<int>(days - first_) + 1};
  month_ = {};
  if (!Open()) return std::nullopt;
  // The month that holds the day, found from the first days of the months about the arithmetic
  // calendar's month of the day (each a few steps of the calendar; two or three are read), where
  // the date of the day itself would cost the calendar a walk through every year of its table.
  constexpr double kMeanMonth_DAYS = 29.530588853;
  constexpr long long kArithmeticEpoch = -492148;  // 1 Muharram 1 AH, days from 1970-01-01
  const auto months = static_cast<long long>(
      std::floor(static_cast<double>(days - kArithmeticEpoch) / kMeanMonth_DAYS));
  HijriDate m{static_cast<int>(months / 12) + 1, static_cast<int>(months % 12) + 1, 1};
  for (int step = 0; step < 4 && months >= 0; ++step) {
    const std::optional<long long> first = MonthStart(m.Year, m.Month);
    const std::optional<long long> next = MonthStart(m.Year, m.Month + 1);
    if (!first || !next) break;
    if (days < *first) {
      m = m.Month == 1 ? HijriDate{m.Year - 1, 12, 1} : HijriDate{m.Year, m.Month - 1, 1};
    } else if (days >= *next) {
      m = m.Month == 12 ? HijriDate{m.Year + 1, 1, 1} : HijriDate{m.Year, m.Month + 1, 1};
    } else {
      if (!length(*first, next)) break;
      month_ = m;
      first_ = *first;
      next_ = *next;
      return HijriDate{m.Year, m.Month, static_cast<int>(days - *first) + 1};
    }
  }
  // Not found so: the calendar's own reading of the day, not counted on.
  return DateOnCalendar(static_cast<UCalendar*>(calendar_), days);
}

std::string HijriText(const HijriDate& date) {
  return IsoDateText(date.Year, date.Month, date.Day);
}

std::string_view HijriMonthName(int month) {
  return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)]
                                   : std::string_view{};
}

}  // namespace vd
