// An atlas save of the shipped atlas killed at each of its system calls in turn (strace delivers
// SIGKILL as the call is entered): whatever pair of DATA.VLD and ZONES.VLD a kill leaves, every
// town has the zone its record had in the atlas before the save or after it, and nothing about
// the zones is said to be wrong. So no kill leaves a town on a clock an hour off without a word.
// Saves over the file of the form with fingerprints and over one of the older form (town and
// zone only), for each kind of edit the atlas editor makes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/atlas_file.h"
#include "atlas/zone_file.h"
#include "support/command_run.h"
#include "support/headless_pc.h"

namespace {

namespace fs = std::filesystem;

#ifdef VALDRUNE_ATLAS_SAVE_DRIVER
constexpr const char* kDriver = VALDRUNE_ATLAS_SAVE_DRIVER;
#else
constexpr const char* kDriver = "";
#endif

const fs::path kData = fs::path(VALDRUNE_SOURCE_DIR) / "data";

// The shipped ZONES.VLD as an earlier version wrote it: a comment, then town TAB zone.
std::string OlderForm(const std::string& text) {
  std::istringstream in(text);
  std::string out = "# Time zones of the towns of DATA.VLD\r\n";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    out += line.substr(0, line.rfind('\t')) + "\r\n";
  }
  return out;
}

void Fill(const fs::path& folder, const std::string& zones) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(kData / "DATA.VLD", folder / "DATA.VLD");
  std::ofstream(folder / "ZONES.VLD", std::ios::binary) << zones;
}

// The towns of a folder as the program reads them, and what it says of the files.
struct Atlas {
  std::map<std::uint64_t, std::string> zoneOf;  // by the fingerprint of the record
  std::vector<std::pair<std::string, std::uint64_t>> towns;
  std::vector<std::string> messages;
};

Atlas Read(const fs::path& folder) {
  pc::Disk disk(folder);
  vd::TownTable table;
  vd::AtlasImage image;
  Atlas a;
  if (vd::ReadAtlasTable(disk, table, image) != pc::io::kOk) {
    a.messages.push_back("DATA.VLD not read");
    return a;
  }
  a.messages = vd::AtlasDamageMessages(image);
  for (int i = 1; i <= table.TownCount; ++i) {
    const vd::TownRecord& t = table.Towns[static_cast<std::size_t>(i)];
    const std::uint64_t print = vd::TownFingerprint(t);
    a.zoneOf[print] = t.Zone;
    a.towns.emplace_back(t.Name.str(), print);
  }
  return a;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

// The save's system calls, from the folder's lock on: each as its name and the how-manyth call
// of that name it is in the whole run (what strace's when= counts).
std::vector<std::pair<std::string, int>> SaveCalls(const fs::path& trace) {
  std::ifstream in(trace);
  std::map<std::string, int> seen;
  std::vector<std::pair<std::string, int>> calls;
  bool saving = false;
  for (std::string line; std::getline(in, line);) {
    const auto paren = line.find('(');
    if (paren == std::string::npos || line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0)
      continue;
    const std::string name = line.substr(0, paren);
    const int n = ++seen[name];
    if (name == "flock") saving = true;
    if (saving) calls.emplace_back(name, n);
  }
  return calls;
}

struct Save {
  const char* kind;
  const char* town;
  bool older;  // over a ZONES.VLD of the older form
};

void PrintTo(const Save& s, std::ostream* os) {
  *os << s.kind << " " << s.town << (s.older ? " over the older form" : "");
}

class AtlasKill : public ::testing::TestWithParam<Save> {};

TEST_P(AtlasKill, EveryKillLeavesEachTownWithTheZoneOfItsRecord) {
  if (*kDriver == '\0') GTEST_SKIP() << "built without the atlas save driver";
  if (Shell("strace -o /dev/null true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is missing or may not trace here";
  const Save& e = GetParam();
  vt::ScratchFolder scratch;
  const fs::path work = scratch / "work", trace = scratch / "trace";
  const std::string shipped = vt::FileText(kData / "ZONES.VLD");
  const std::string zones = e.older ? OlderForm(shipped) : shipped;
  const std::string driver = Quote(kDriver);
  // LeakSanitizer cannot work under ptrace: the sanitizer build's driver runs without it.
  const std::string strace =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace";
  const std::string args =
      Quote(work.string()) + " " + e.kind + " " + Quote(e.town) + " >/dev/null 2>&1";
  Fill(work, zones);
  const Atlas before = Read(work);
  ASSERT_EQ(before.messages, std::vector<std::string>{});
  ASSERT_EQ(Shell(strace + " -o " + Quote(trace.string()) + " " + driver + " " + args), 0);
  const Atlas after = Read(work);
  ASSERT_EQ(after.messages, std::vector<std::string>{});
  const auto calls = SaveCalls(trace);
  ASSERT_GE(calls.size(), 20u) << "the trace shows no save";
  int renames = 0;
  for (const auto& c : calls) renames += c.first == "rename";
  EXPECT_EQ(renames, e.kind == std::string("add") ? 2 : 3)
      << "ZONES.VLD with both atlases, DATA.VLD, then ZONES.VLD alone (unless the same)";

  int killed = 0;
  for (const auto& [name, n] : calls) {
    Fill(work, zones);
    const int code = Shell(strace + " -o /dev/null -e inject=" + name +
                           ":signal=KILL:when=" + std::to_string(n) + " " + driver + " " + args);
    killed += code != 0;
    const Atlas left = Read(work);
    const std::string at = "killed at " + name + " #" + std::to_string(n);
    EXPECT_EQ(left.messages, std::vector<std::string>{}) << at;
    for (const auto& [town, print] : left.towns) {
      const auto was = before.zoneOf.find(print), is = after.zoneOf.find(print);
      ASSERT_TRUE(was != before.zoneOf.end() || is != after.zoneOf.end())
          << at << ": " << town << " is a record of neither atlas";
      const std::string& want = was != before.zoneOf.end() ? was->second : is->second;
      EXPECT_EQ(left.zoneOf.at(print), want) << at << ": " << town;
    }
  }
  EXPECT_EQ(killed, static_cast<int>(calls.size())) << "some kills did not land";
  std::printf("%d kills, one at each system call of the save\n", killed);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, AtlasKill,
    ::testing::Values(Save{"delete", "SYDNEY", false}, Save{"rename", "SYDNEY", false},
                      Save{"move", "SYDNEY", false}, Save{"add", "MY TOWN", false},
                      Save{"delete", "SYDNEY", true}, Save{"rename", "SYDNEY", true},
                      Save{"move", "SYDNEY", true}, Save{"add", "MY TOWN", true}),
    [](const ::testing::TestParamInfo<Save>& info) {
      return std::string(info.param.kind) + (info.param.older ? "_older_form" : "");
    });

}  // namespace
