// The coastlines that come beside the program: well formed for the reader, and what their
// generator makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qibla/world_map.h"
#include "support/generator_check.h"
#include "support/headless_pc.h"

namespace {

const std::filesystem::path kShipped =
    std::filesystem::path(VALDRUNE_SOURCE_DIR) / "data" / vd::kWorldMapFile;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedWorldMap, EveryLineIsReadWholeAndEveryPointIsOnTheEarth) {
  const std::string text = ReadAll(kShipped);
  ASSERT_FALSE(text.empty()) << kShipped;
  std::vector<vd::MapPoint> points;
  int breaks = 0, total = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    ASSERT_LE(line.size(), vd::kMapLineLimit);
    const vd::MapLineKind kind = vd::ParseMapLine(line, points);
    if (kind == vd::MapLineKind::kBreak) ++breaks;
    if (kind != vd::MapLineKind::kPoints) continue;
    // Every 'x' begins a point that is read.
    ASSERT_EQ(static_cast<std::size_t>(std::count(line.begin(), line.end(), 'x')), points.size())
        << line;
    for (const vd::MapPoint& pt : points) {
      ASSERT_GE(pt.longitude_DEG, -180);
      ASSERT_LE(pt.longitude_DEG, 180);
      ASSERT_GE(pt.latitude_DEG, -90);
      ASSERT_LE(pt.latitude_DEG, 90);
    }
    total += static_cast<int>(points.size());
  }
  EXPECT_GT(breaks, 100);
  EXPECT_GT(total, 4000);
}

TEST(ShippedWorldMap, GeneratorRebuildsItByteForByte) {
  if (std::system("command -v Rscript >/dev/null 2>&1") != 0)
    VT_GENERATOR_TOOL_MISSING("no Rscript (apt-get install -y r-base-core)");
  if (std::system("Rscript -e 'suppressPackageStartupMessages({library(sf); "
                  "library(rnaturalearthdata)})' >/dev/null 2>&1") != 0)
    VT_GENERATOR_TOOL_MISSING(
        "R packages sf and rnaturalearthdata are missing "
        "(apt-get install -y r-cran-sf r-cran-rnaturalearthdata)");
  vt::ScratchFolder folder;
  const std::filesystem::path out = folder / "worldmap.vld";
  const std::string command = "Rscript '" VALDRUNE_SOURCE_DIR "/tools/make_worldmap.R' 110 '" +
                              out.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(ReadAll(out) == ReadAll(kShipped)) << "data/worldmap.vld differs from its generator";
}

}  // namespace
