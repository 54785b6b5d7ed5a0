// The valdrune.conf reader: any text gives settings within their ranges and one message per bad
// line, each naming its line; the file rewritten with a method keeps every other setting; the
// reports and the faults screen cope with whatever the text gave.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/calculation_methods.h"
#include "astro/day_times.h"
#include "astro/solar_day.h"
#include "fuzz_check.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "pc/silent_devices.h"
#include "settings/calculation_file.h"
#include "settings/calculation_settings.h"
#include "settings/calculation_state.h"
#include "shell/day_state.h"
#include "timetable/report.h"

namespace {

bool InRange(const std::optional<double>& v, double lo, double hi) {
  return !v || (*v >= lo && *v <= hi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vd::SettingsParse parse = vd::ParseSettingsText(text);
  const vd::CalculationSettings& s = parse.settings;
  for (const std::string& fault : parse.faults) {
    Check(fault.rfind("line ", 0) == 0);
    for (char c : fault) Check(static_cast<unsigned char>(c) >= 32 && c != 127);
  }
  Check(s.Method.empty() || vd::FindCalculationMethod(s.Method) != nullptr);
  Check(InRange(s.FajrAngle_DEG, 1, 30) && InRange(s.IshaAngle_DEG, 1, 30));
  Check(InRange(s.MaghribAngle_DEG, 0, 10));
  Check(!s.IshaInterval_MIN || (*s.IshaInterval_MIN >= 1 && *s.IshaInterval_MIN <= 300));
  Check(!(s.IshaAngle_DEG && s.IshaInterval_MIN));
  for (int m : s.Adjust_MIN) Check(m >= -60 && m <= 60);
  Check(s.HijriAdjust_DAYS >= -2 && s.HijriAdjust_DAYS <= 2);

  // A new method line changes the method and nothing else.
  for (std::string_view method : {"ISNA", ""}) {
    const vd::SettingsParse again = vd::ParseSettingsText(vd::WithMethodLine(text, method));
    vd::CalculationSettings want = s;
    want.Method = std::string(method);
    // A line cut short at its end can end with a method whose value the rewrite completes.
    Check(again.settings == want || again.faults.size() < parse.faults.size());
  }

  // A day and its report under these settings, and the screen of faults.
  pc::Crt crt;
  pc::NoKeyboard keyboard;
  pc::NoClock clock;
  pc::Bgi bgi;
  pc::NoPrinter printer;
  pc::Disk disk("/nonexistent/valdrune-fuzz");
  vd::Program p(vd::Devices{crt, keyboard, clock, bgi, printer, disk});
  vd::GlobalState& g = p.g;
  g.TwilightAngle = 18;
  g.Latitude_DEG = size % 2 ? 64.5 : -33.9;
  g.Longitude_DEG = 18.4;
  g.Day = 21;
  g.Month = 6;
  g.Year = 2026;
  vd::ApplyCalculationSettings(g, s);
  vd::ComputeSolarDay(p);
  vd::ComputeDayTimes(p);
  for (const std::string& line : vd::OneDayFileLines(g)) Check(line.size() <= 80);
  for (const std::string& line : vd::TableFileHeading(g, true)) Check(line.size() <= 90);
  vd::ShowSettingsFaults(p, parse.faults);
  return 0;
}
