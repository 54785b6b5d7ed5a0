#include "settings/defaults_merge.h"

#include <functional>
#include <tuple>

namespace vd {

namespace {

// One setting: its name for the user and a way to compare and copy it.
struct Setting {
  const char* name;
  std::function<bool(const DefaultsRecord&, const DefaultsRecord&)> same;
  std::function<void(DefaultsRecord& to, const DefaultsRecord& from)> copy;
};

template <typename... Members>
Setting Of(const char* name, Members... members) {
  return {name,
          [=](const DefaultsRecord& a, const DefaultsRecord& b) {
            return std::tie(a.*members...) == std::tie(b.*members...);
          },
          [=](DefaultsRecord& to, const DefaultsRecord& from) {
            ((to.*members = from.*members), ...);
          }};
}

const std::vector<Setting>& Settings() {
  using R = DefaultsRecord;
  static const std::vector<Setting> settings = {
      Of("Default city", &R::DefaultTown),
      Of("Default year", &R::DefaultYear),
      Of("Asr option", &R::AsrOption),
      Of("Fajr/Isha option", &R::FajrOption, &R::IshaOption),
      Of("Twilight angle", &R::TwilightAngle),
      Of("Summer start", &R::SummerStartMonth, &R::SummerStartWeekday, &R::SummerStartRule),
      Of("Summer end", &R::SummerEndMonth, &R::SummerEndWeekday, &R::SummerEndRule),
      Of("Monitor type", &R::MonitorType),
      Of("Custom line", &R::CustomLine),
  };
  return settings;
}

}  // namespace

DefaultsMerge MergeDefaults(const DefaultsRecord& base, const DefaultsRecord& wanted,
                            const DefaultsRecord& now) {
  DefaultsMerge out{now, {}};
  for (const Setting& s : Settings()) {
    if (s.same(wanted, base)) continue;  // not changed here: the file's value stays
    if (!s.same(now, base) && !s.same(now, wanted)) {
      out.conflicts.push_back(std::string(s.name) + " changed elsewhere, not saved");
      continue;
    }
    s.copy(out.record, wanted);
  }
  return out;
}

}  // namespace vd
