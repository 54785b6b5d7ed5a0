#pragma once
// The two contents the save driver alternates between, shared with the crash test that checks
// the file is always one of them.

#include <cstdint>
#include <vector>

#include "settings/defaults_file.h"

namespace crash {

inline constexpr const char* kRecordFileName = "RECORDS.VLD";
inline constexpr std::size_t kRecordSize = 56;

inline std::vector<std::uint8_t> DefaultsContent(bool second) {
  vd::DefaultsRecord r = vd::BuiltInDefaults();
  if (second) {
    r.DefaultTown = "LONDONDERRY";
    r.DefaultYear = 2026;
    r.SummerStartWeekday = "Day";
    r.SummerStartRule = 25;
    r.MonitorType = 'B';
    r.CustomLine = "The second content, written in turn with the first one";
  }
  const vd::DefaultsImage i = vd::EncodeDefaults(r);
  return {i.begin(), i.end()};
}

// 300 records of one pattern, or 700 of another: a torn save would show as a mixture or a length
// in between.
inline std::vector<std::uint8_t> RecordContent(bool second) {
  const std::size_t records = second ? 700 : 300;
  std::vector<std::uint8_t> bytes(records * kRecordSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(second ? (i * 7 + 3) : (i * 13 + 1));
  }
  return bytes;
}

}  // namespace crash
