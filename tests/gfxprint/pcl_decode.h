#pragma once
// Reads a dump stream back: PCL raster jobs and Epson bit-image streams, so tests can compare
// what a printer would print with the screen. Strict: anything unexpected fails the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct PclRow {
  std::string x, y;  // the cursor move as written, e.g. "690.0" and "500.0"
  std::vector<std::uint8_t> data;
  bool ended = false;  // ESC *rB came
};

struct PclJob {
  std::string start;       // everything before the first row
  std::string resolution;  // "100" or "75"
  std::vector<PclRow> rows;
  std::string end;  // everything after the last row
  // Dot c of row r (bit 7 of byte 0 is dot 0).
  bool Dot(std::size_t r, std::size_t c) const {
    const auto& d = rows.at(r).data;
    return c / 8 < d.size() && ((d[c / 8] >> (7 - c % 8)) & 1);
  }
};

inline const std::string kPclEnd = "\x0C\x1B&l0\x1B(8U\x1B(sp10h12vsb3T\x1B&l1H";

inline PclJob DecodePcl(std::string_view s) {
  PclJob job;
  const std::string head =
      "\x1B"
      "E\x1B&l1H\x1B&l0O\x1B*p0X\x1B*p0Y\x1B*t";
  EXPECT_EQ(s.substr(0, head.size()), head);
  std::size_t i = head.size();
  const std::size_t r = s.find('R', i);
  job.resolution = std::string(s.substr(i, r - i));
  i = r + 1;
  job.start = std::string(s.substr(0, i));
  auto expect = [&](std::string_view what) {
    if (s.substr(i, what.size()) != what) return false;
    i += what.size();
    return true;
  };
  auto until = [&](char stop) {
    const std::size_t e = s.find(stop, i);
    std::string v(s.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i));
    i = e == std::string_view::npos ? s.size() : e + 1;
    return v;
  };
  while (i < s.size() && expect("\x1B&a")) {
    PclRow row;
    row.x = until('h');
    row.y = until('V');
    if (!expect("\x1B*r1A") || !expect("\x1B*b")) {
      job.rows.push_back(row);
      return job;
    }
    const std::size_t n = std::stoul(until('W'));
    const std::size_t have = std::min(n, s.size() - i);
    row.data.assign(s.begin() + static_cast<std::ptrdiff_t>(i),
                    s.begin() + static_cast<std::ptrdiff_t>(i + have));
    i += have;
    row.ended = expect("\x1B*rB");
    job.rows.push_back(row);
    if (!row.ended) return job;
  }
  job.end = std::string(s.substr(i));
  return job;
}

// One Epson command (ESC * m nL nH and its data) with the line end that follows it.
struct EpsonBand {
  int density = -1;
  int count = 0;
  std::vector<std::uint8_t> data;
  bool line_end = false;
};

struct EpsonJob {
  bool spacing = false;  // ESC A 7 came first
  std::vector<EpsonBand> bands;
  bool form_feed = false;
  std::size_t leftover = 0;  // bytes after the form feed or that made no sense
};

inline EpsonJob DecodeEpson(std::string_view s) {
  EpsonJob job;
  std::size_t i = 0;
  if (s.substr(0, 3) == "\x1B\x41\x07") job.spacing = true, i = 3;
  while (i + 5 <= s.size() && s[i] == '\x1B' && s[i + 1] == '*') {
    EpsonBand b;
    b.density = static_cast<std::uint8_t>(s[i + 2]);
    b.count = static_cast<std::uint8_t>(s[i + 3]) | static_cast<std::uint8_t>(s[i + 4]) << 8;
    i += 5;
    const std::size_t have = std::min<std::size_t>(static_cast<std::size_t>(b.count), s.size() - i);
    b.data.assign(s.begin() + static_cast<std::ptrdiff_t>(i),
                  s.begin() + static_cast<std::ptrdiff_t>(i + have));
    i += have;
    b.line_end = s.substr(i, 2) == "\r\n";
    if (b.line_end) i += 2;
    job.bands.push_back(b);
    if (!b.line_end) break;
  }
  if (i < s.size() && s[i] == '\x0C') job.form_feed = true, ++i;
  job.leftover = s.size() - i;
  return job;
}

}  // namespace vt
