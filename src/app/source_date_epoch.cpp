#include "app/source_date_epoch.h"

#include "app/command_files.h"

namespace vd {

SourceDateEpoch ParseSourceDateEpoch(const char* value) {
  SourceDateEpoch out;
  if (value == nullptr || *value == '\0') return out;
  const std::string_view text(value);
  std::int64_t seconds = 0;
  bool sound = true;
  for (char c : text) {
    if (c < '0' || c > '9' || seconds > kLatestSourceDateEpoch_S) {
      sound = false;
      break;
    }
    seconds = seconds * 10 + (c - '0');
  }
  if (!sound || seconds > kLatestSourceDateEpoch_S) {
    out.fault = "SOURCE_DATE_EPOCH " + Quoted(text, 30) +
                " is not a whole number of seconds from 0 to " +
                std::to_string(kLatestSourceDateEpoch_S) + "; the time of the run is used";
    return out;
  }
  out.stamp = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
  return out;
}

}  // namespace vd
