#pragma once
// The two contents the save driver alternates between, shared with the crash test that checks
// the file is always one of them.

#include <cstdint>
#include <string>
#include <vector>

#include "settings/defaults_file.h"

namespace crash {

inline constexpr const char* kRecordFileName = "RECORDS.VLD";
inline constexpr const char* kReportFileName = "London.DEC";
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

// Two tables of text lines, 200 and 900 of them (the second spans several writes): a torn save
// would show as a mixture, a short file or an empty one.
inline std::vector<std::string> ReportLines(bool second) {
  std::vector<std::string> lines;
  const int n = second ? 900 : 200;
  for (int i = 0; i < n; ++i)
    lines.push_back((second ? "second table, row " : "first table, row ") + std::to_string(i));
  return lines;
}

inline std::vector<std::uint8_t> ReportContent(bool second) {
  std::vector<std::uint8_t> bytes;
  for (const std::string& l : ReportLines(second)) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

}  // namespace crash
