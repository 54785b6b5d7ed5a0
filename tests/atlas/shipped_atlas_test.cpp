// The atlas that comes beside the program: it loads cleanly, holds the default town, fits the
// name rules, and its generator rebuilds it to the byte from tzdata.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "atlas/atlas_file.h"
#include "support/headless_pc.h"

namespace {

const std::filesystem::path kSource = VALDRUNE_SOURCE_DIR;
const std::filesystem::path kShipped = kSource / "data" / "DATA.VLD";

// Capitals and single blanks between words.
bool FitsTheNameRules(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' ? s[i + 1] == ' ' : !(s[i] >= 'A' && s[i] <= 'Z')) return false;
  }
  return true;
}

TEST(ShippedAtlas, LoadsCleanlyWithSoundDistinctNames) {
  ASSERT_TRUE(std::filesystem::exists(kShipped));
  vt::HeadlessPc pc;
  std::filesystem::copy_file(kShipped, pc.folder / "DATA.VLD");
  vd::LoadAtlas(pc.program);
  EXPECT_TRUE(pc.clock.delays.empty()) << "the shipped atlas must load without a warning";
  const auto& t = pc.program.atlas;
  EXPECT_GE(t.TownCount, 300);
  EXPECT_EQ(std::filesystem::file_size(kShipped), (t.TownCount + 1) * 56u);

  std::set<std::string> names;
  for (int i = 1; i <= t.TownCount; ++i) {
    const std::string name = t.Towns[i].Name.str();
    EXPECT_TRUE(FitsTheNameRules(name)) << name;
    EXPECT_TRUE(FitsTheNameRules(t.Towns[i].Country.str())) << name;
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
  }

  const auto greenwich = vd::EncodeTownRecord(vd::GreenwichTown());
  const auto first = vd::EncodeTownRecord(t.Towns[1]);
  EXPECT_EQ(first, greenwich);
  pc.program.g.Latitude = 1000;
  vd::CopyTownToState(pc.program, "Greenwich");
  EXPECT_DOUBLE_EQ(pc.program.g.Latitude, 51.53333333332557);
  EXPECT_EQ(pc.program.g.Height, 110);
}

TEST(ShippedAtlas, SpotChecksOfTownsFromTzdata) {
  vt::HeadlessPc pc;
  std::filesystem::copy_file(kShipped, pc.folder / "DATA.VLD");
  vd::LoadAtlas(pc.program);
  struct Case {
    const char* name;
    double lat, lon, ref;
    int summer;
  };
  // zone.tab's coordinates to the minute; the standard offset x 15; summer time observed or not.
  for (const Case& c : {Case{"SAO PAULO", -(23 + 32 / 60.0), -(46 + 37 / 60.0), -45, 0},
                        Case{"PORT AU PRINCE", 18 + 32 / 60.0, -(72 + 20 / 60.0), -75, 1},
                        Case{"KOLKATA", 22 + 32 / 60.0, 88 + 22 / 60.0, 82.5, 0},
                        Case{"DUBLIN", 53 + 20 / 60.0, -(6 + 15 / 60.0), 0, 1},
                        Case{"CASABLANCA", 33 + 39 / 60.0, -(7 + 35 / 60.0), 15, 0},
                        Case{"SYDNEY", -(33 + 52 / 60.0), 151 + 13 / 60.0, 150, 1},
                        Case{"TONGATAPU", -(21 + 8 / 60.0), -(175 + 12 / 60.0), -165, 0},
                        Case{"MAKKAH", 21 + 25 / 60.0, 39 + 49 / 60.0, 45, 0}}) {
    SCOPED_TRACE(c.name);
    pc.program.g.Latitude = 1000;
    vd::CopyTownToState(pc.program, c.name);
    EXPECT_NEAR(pc.program.g.Latitude, c.lat, 1e-9);
    EXPECT_NEAR(pc.program.g.Longitude, c.lon, 1e-9);
    EXPECT_EQ(pc.program.g.ReferenceLongitude, c.ref);
    EXPECT_EQ(pc.program.g.TownUsesSummerTime, c.summer);
  }
}

TEST(ShippedAtlas, GeneratorRebuildsItByteForByte) {
  if (std::system("python3 -c 'import zoneinfo' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 with zoneinfo is missing";
  if (!std::filesystem::exists("/usr/share/zoneinfo/zone.tab"))
    GTEST_SKIP() << "tzdata is missing (/usr/share/zoneinfo/zone.tab)";
  vt::ScratchFolder out;
  const std::string command = "python3 '" + (kSource / "tools" / "make_atlas.py").string() +
                              "' --check-release --output '" + (out / "DATA.VLD").string() +
                              "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the installed tzdata is another release";
  if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "tzdata is missing";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(vt::ReadBytes(out / "DATA.VLD") == vt::ReadBytes(kShipped))
      << "data/DATA.VLD differs from what tools/make_atlas.py builds";
}

}  // namespace
