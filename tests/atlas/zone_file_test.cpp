// ZONES.VLD: read into the towns by name and record, every fault of the file said, a damaged
// file kept as ZONES.BAK before a save replaces it, and every edit of the atlas keeps a zone only
// with the place and clock it was made for.

#include "atlas/zone_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "atlas/atlas_file.h"
#include "atlas/atlas_menu.h"
#include "atlas/atlas_state.h"
#include "support/headless_pc.h"
#include "support/seed.h"

namespace {

namespace fs = std::filesystem;

vd::TownRecord Town(std::string_view name, double lat, double lon, double ref, int summer) {
  vd::TownRecord t;
  t.Name = name;
  t.Country = "X";
  t.Latitude = lat;
  t.Longitude = lon;
  t.ReferenceLongitude = ref;
  t.Height = 10;
  t.SummerTime = static_cast<std::int16_t>(summer);
  return t;
}

const vd::TownRecord kSydney = Town("SYDNEY", -(33 + 52 / 60.0), 151 + 13 / 60.0, 150, 1);
const vd::TownRecord kCairo = Town("CAIRO", 30 + 3 / 60.0, 31 + 15 / 60.0, 30, 1);
const vd::TownRecord kLeeds = Town("LEEDS", 53 + 48 / 60.0, -(1 + 33 / 60.0), 0, 1);

std::string Text(const fs::path& path) {
  const auto b = vt::ReadBytes(path);
  return {b.begin(), b.end()};
}

TEST(ZoneLine, TownTabZoneThenAFingerprintOrNothing) {
  struct Case {
    const char* line;
    const char* town;  // nullptr: not a zone line
    const char* zone;
    std::optional<std::uint64_t> print = std::nullopt;
  } cases[] = {
      {"SYDNEY\tAustralia/Sydney", "SYDNEY", "Australia/Sydney"},
      {"SYDNEY\tAustralia/Sydney\t0123456789abcdef", "SYDNEY", "Australia/Sydney",
       0x0123456789abcdefULL},
      {"SYDNEY\tAustralia/Sydney\tFEDCBA9876543210", "SYDNEY", "Australia/Sydney",
       0xfedcba9876543210ULL},
      {"SYDNEY\tAustralia/Sydney\t0123456789abcde", nullptr, nullptr},    // 15 digits
      {"SYDNEY\tAustralia/Sydney\t0123456789abcdefa", nullptr, nullptr},  // 17
      {"SYDNEY\tAustralia/Sydney\t0123456789abcdeg", nullptr, nullptr},
      {"SYDNEY\tAustralia/Sydney\t", nullptr, nullptr},
      {"SYDNEY\t\t0123456789abcdef", nullptr, nullptr},
      {"SAO PAULO\tAmerica/Sao_Paulo", "SAO PAULO", "America/Sao_Paulo"},
      {"# SYDNEY\tAustralia/Sydney", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"SYDNEY Australia/Sydney", nullptr, nullptr},          // no tab
      {"\tAustralia/Sydney", nullptr, nullptr},               // no town
      {"SYDNEY\t", nullptr, nullptr},                         // no zone
      {"SYDNEY\tAustralia/Sydney x", nullptr, nullptr},       // a blank in the zone
      {"SYDNEY\tAustralia/\x1b[2JSydney", nullptr, nullptr},  // a control character
      {"A NAME TOO LONG\tUTC", "A NAME TOO LONG", "UTC"},     // 15 letters fit
      {"A NAME MUCH TOO LONG\tUTC", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto z = vd::ParseZoneLine(c.line);
    ASSERT_EQ(z.has_value(), c.town != nullptr) << c.line;
    if (z) {
      EXPECT_EQ(z->town, c.town);
      EXPECT_EQ(z->zone, c.zone);
      EXPECT_EQ(z->fingerprint, c.print) << c.line;
    }
  }
}

// What a file's bytes hold: the lines for the atlas and those kept during a save, and each kind of
// damage, counted where it is.
TEST(ZoneFileText, TheFormsAndEveryKindOfDamage) {
  const std::string head = "#ZONES.VLD 2\r\n# a comment\r\n";
  const std::string a = "A\tUTC\t0000000000000001\r\n", b = "B\tEtc/GMT+5\t0000000000000002\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    std::size_t lines, before;
    bool marked, empty, cutShort;
    int bad;
  } cases[] = {
      {"the form with fingerprints", head + a + b + "#end\r\n", true, 2, 0, true, false, false, 0},
      {"LF line ends", "#ZONES.VLD 2\nA\tUTC\t0000000000000001\n#end\n", true, 1, 0, true, false,
       false, 0},
      {"during a save", head + a + "#before\r\n" + b + "#end\r\n", true, 1, 1, true, false, false,
       0},
      {"the older form", "# old\nA\tUTC\nB\tUTC\n", true, 2, 0, false, false, false, 0},
      {"older, with fingerprints", "A\tUTC\t0000000000000001\n", true, 1, 0, false, false, false,
       0},
      {"empty", "", true, 0, 0, false, true, false, 0},
      {"no towns", head + "#end\r\n", true, 0, 0, true, false, false, 0},
      {"cut at a line end", head + a, true, 1, 0, true, false, true, 0},
      {"cut in a line", head + a + "B\tEtc/G", true, 1, 0, true, false, true, 0},
      {"cut in the end line", head + a + "#e", true, 1, 0, true, false, true, 0},
      {"older, cut in a line", "A\tUTC\nB\tEtc/GMT+1", true, 1, 0, false, false, true, 0},
      {"a line without its fingerprint", head + "A\tUTC\r\n" + b + "#end\r\n", true, 1, 0, true,
       false, false, 1},
      {"bad lines", "A\tUTC\n\x01\xff\x7f\nno tab\n\tUTC\n", true, 1, 0, false, false, false, 3},
      {"a line after the end", head + a + "#end\r\n" + b + "\r\n", true, 1, 0, true, false, false,
       1},
      {"read in part", head + a + "B\tEtc", false, 1, 0, true, false, false, 0},
      {"random bytes", std::string("\x9c\x01\x00\x13z\tq\x80\n\x02\x03", 11), true, 0, 0, false,
       false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vd::ZoneFileText t = vd::ParseZoneFile(c.bytes, c.whole);
    EXPECT_EQ(t.lines.size(), c.lines);
    EXPECT_EQ(t.before.size(), c.before);
    EXPECT_EQ(t.marked, c.marked);
    EXPECT_EQ(t.empty, c.empty);
    EXPECT_EQ(t.cutShort, c.cutShort);
    EXPECT_EQ(t.badLines, c.bad);
  }
}

// FNV-1a (64 bits) of the record of the town `name` in a DATA.VLD, as 16 hex digits: the
// fingerprint a zone line carries, taken from the file's own bytes.
std::string PrintIn(const std::vector<std::uint8_t>& atlas, std::string_view name) {
  for (std::size_t at = 56; at + 56 <= atlas.size(); at += 56) {
    if (atlas[at + 2] != name.size() || std::string(atlas.begin() + static_cast<long>(at) + 3,
                                                    atlas.begin() + static_cast<long>(at) + 3 +
                                                        static_cast<long>(name.size())) != name)
      continue;
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < 56; ++i) h = (h ^ atlas[at + i]) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
  }
  return "(no town " + std::string(name) + ")";
}

// The warning boxes a run shows, as "text@pause".
struct SpyClock : pc::Clock {
  vt::HeadlessPc* pc = nullptr;
  std::vector<std::string> seen;
  void Delay(int ms) override {
    std::string text = pc->Text(2, 3, 46);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    seen.push_back(text + "@" + std::to_string(ms));
  }
};

struct Zones : ::testing::Test {
  vt::HeadlessPc pc;
  SpyClock spy;
  vd::Program p{vd::Devices{pc.crt, pc.keys, spy, pc.bgi, pc.printer, pc.disk}};
  void SetUp() override {
    spy.pc = &pc;
    p.g.MonitorType = 'C';
    p.g.VersionText = "Version 2.5";
    vd::TownTable t;
    t.TownCount = 3;
    t.Towns[1] = kSydney;
    t.Towns[2] = kCairo;
    t.Towns[3] = kLeeds;
    vt::WriteBytes(pc.folder / "DATA.VLD", vd::SerializeAtlas(t));
    vt::WriteBytes(pc.folder / "ZONES.VLD", Bytes("# from a test\r\nSYDNEY\tAustralia/Sydney\n"
                                                  "bad line\nCAIRO\tEurope/Paris\n"
                                                  "CAIRO\tAfrica/Cairo\nNOWHERE\tUTC\n"));
  }
  static std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
  std::string ZoneOf(std::string_view name) {
    vd::LoadAtlas(p);
    for (int i = 1; i <= p.atlas.TownCount; ++i)
      if (p.atlas.Towns[static_cast<std::size_t>(i)].Name.str() == name)
        return p.atlas.Towns[static_cast<std::size_t>(i)].Zone;
    return "(no town)";
  }
  // A zone line for the town as DATA.VLD holds it now.
  std::string Line(std::string_view town, std::string_view zone) const {
    return std::string(town) + "\t" + std::string(zone) + "\t" +
           PrintIn(vt::ReadBytes(pc.folder / "DATA.VLD"), town);
  }
  std::string Expected(const std::vector<std::string>& lines) const {
    std::string s =
        "#ZONES.VLD 2\r\n"
        "# Time zones of the towns of DATA.VLD: the town's name, a tab, its zone in the "
        "time-zone database, a tab, the fingerprint of the town's record\r\n";
    for (const auto& l : lines) s += l + "\r\n";
    return s + "#end\r\n";
  }
  // What the one-town read of the command line says of the files.
  std::vector<std::string> OneTownMessages(std::string_view name, std::string* zone = nullptr) {
    vd::AtlasImage image;
    std::optional<vd::TownRecord> town;
    EXPECT_EQ(vd::FindAtlasTown(p.disk, name, image, town), 0);
    if (zone != nullptr) *zone = town ? town->Zone : "(no town)";
    return vd::AtlasDamageMessages(image);
  }
};

TEST_F(Zones, ReadByNameLastLineWinsDamagedLinesLeftOutAndSaid) {
  EXPECT_EQ(ZoneOf("SYDNEY"), "Australia/Sydney");
  EXPECT_EQ(spy.seen, std::vector<std::string>{"ZONES.VLD damaged: 1 bad line left out@3000"});
  EXPECT_EQ(ZoneOf("CAIRO"), "Africa/Cairo");
  EXPECT_EQ(ZoneOf("LEEDS"), "");
  // Place selection takes the zone with the town, and drops it for a place not in the atlas.
  vd::CopyTownToState(p, "sydney");
  EXPECT_EQ(p.g.PlaceZone, "Australia/Sydney");
  vd::CopyTownToState(p, "LEEDS");
  EXPECT_EQ(p.g.PlaceZone, "");
  vd::CopyTownToState(p, "CAIRO");
  vd::CopyTownToState(p, "ATLANTIS");
  EXPECT_EQ(p.g.PlaceZone, "");
}

TEST_F(Zones, OneTownAloneIsTheLastOfItsNameWithTheLastLineOfTheName) {
  vd::TownTable t;
  t.TownCount = 4;
  t.Towns[1] = kSydney;
  t.Towns[2] = kCairo;
  t.Towns[3] = kLeeds;
  t.Towns[4] = kCairo;
  vt::WriteBytes(pc.folder / "DATA.VLD", vd::SerializeAtlas(t));
  vt::WriteBytes(pc.folder / "ZONES.VLD",
                 Bytes("SYDNEY\tAustralia/Sydney\nCAIRO\tEurope/Paris\nCAIROX\tUTC\n"
                       "CAIRO\tAfrica/Cairo\nCAIRO\tbad zone\nCAIR\tUTC\n"));
  vd::AtlasImage image;
  std::optional<vd::TownRecord> town;
  ASSERT_EQ(vd::FindAtlasTown(p.disk, "CAIRO", image, town), 0);
  ASSERT_TRUE(town.has_value());
  EXPECT_EQ(town->Zone, "Africa/Cairo");
  EXPECT_EQ(town->Latitude.Value(), kCairo.Latitude.Value());
  EXPECT_FALSE(image.damaged);
  EXPECT_EQ(image.townsTaken, 2) << "the sound records of the name";
  // The whole table gives each CAIRO its own line, in order.
  vd::LoadAtlas(p);
  EXPECT_EQ(p.atlas.Towns[2].Zone, "Europe/Paris");
  EXPECT_EQ(p.atlas.Towns[4].Zone, "Africa/Cairo");
  vd::CopyTownToState(p, "cairo");
  EXPECT_EQ(p.g.PlaceZone, "Africa/Cairo");
  // Names are matched whole: no town CAIROX or CAIR, and a town without a line has no zone.
  ASSERT_EQ(vd::FindAtlasTown(p.disk, "CAIROX", image, town), 0);
  EXPECT_FALSE(town.has_value());
  ASSERT_EQ(vd::FindAtlasTown(p.disk, "LEEDS", image, town), 0);
  ASSERT_TRUE(town.has_value());
  EXPECT_EQ(town->Zone, "");
}

TEST_F(Zones, NoFileNoZonesAndNoneWritten) {
  fs::remove(pc.folder / "ZONES.VLD");
  EXPECT_EQ(ZoneOf("SYDNEY"), "");
  vd::SaveAtlas(p, *std::make_unique<vd::TownTable>(p.atlas));
  EXPECT_FALSE(fs::exists(pc.folder / "ZONES.VLD"));
}

TEST_F(Zones, EditsKeepAZoneOnlyWithItsPlaceAndClock) {
  // Change SYDNEY's height only (Enter through the coordinates): the zone stays.
  pc.keys.Text("3").Text("sydney").Enter().Enter().Enter();
  for (int i = 0; i < 9; ++i) pc.keys.Enter();
  pc.keys.Text("58").Enter().Enter().Space().Text("X");
  const auto damaged = vt::ReadBytes(pc.folder / "ZONES.VLD");
  vd::AtlasMenu(p);
  EXPECT_EQ(vt::ReadBytes(pc.folder / "ZONES.BAK"), damaged) << "its bad line kept";
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"),
            Expected({Line("SYDNEY", "Australia/Sydney"), Line("CAIRO", "Africa/Cairo")}));
  // Rename it: the zone goes with the record.
  pc.keys.Text("3").Text("sydney").Enter().Text("Sydney NSW").Enter().Enter();
  for (int i = 0; i < 11; ++i) pc.keys.Enter();
  pc.keys.Space().Text("X");
  vd::AtlasMenu(p);
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"),
            Expected({Line("SYDNEY NSW", "Australia/Sydney"), Line("CAIRO", "Africa/Cairo")}));
  // New summer answer for CAIRO: it becomes the user's own town.
  pc.keys.Text("3").Text("cairo").Enter().Enter().Enter();
  for (int i = 0; i < 10; ++i) pc.keys.Enter();
  pc.keys.Text("n").Space().Text("X");
  vd::AtlasMenu(p);
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"), Expected({Line("SYDNEY NSW", "Australia/Sydney")}));
  EXPECT_EQ(ZoneOf("CAIRO"), "");
  // Delete the zoned town: the last town moves into its slot without a zone of its own.
  pc.keys.Text("2").Text("sydney nsw").Enter().Space().Text("X");
  vd::AtlasMenu(p);
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"), Expected({}));
  EXPECT_EQ(ZoneOf("LEEDS"), "");
  // A town added in the freed slot has no zone either.
  pc.keys.Text("1").Text("Sydney").Enter().Text("au").Enter();
  pc.keys.Text("s33").Enter().Text("52").Enter().Text("e151").Enter().Text("13").Enter();
  pc.keys.Text("e150").Enter().Text("0").Enter().Text("10").Enter().Text("y");
  pc.keys.Space().Text("X");
  vd::AtlasMenu(p);
  EXPECT_EQ(ZoneOf("SYDNEY"), "");
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"), Expected({}));
}

// Each kind of damage is said when the atlas is loaded and when the command line reads one town,
// and a save keeps the file as ZONES.BAK before it writes a sound one; a ZONES.VLD that is no file
// stops the save, and one that cannot be read cannot be kept, so nothing is saved.
TEST_F(Zones, EachFaultIsSaidAndADamagedFileKeptAsZonesBak) {
  const auto atlasBefore = vt::ReadBytes(pc.folder / "DATA.VLD");
  const std::string sydney = Line("SYDNEY", "Australia/Sydney");
  const std::string head = Expected({}).substr(0, Expected({}).find("#end"));
  const std::string big = head + std::string((1 << 20) + 10, '#');
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string message;
    enum { kKept, kRefused, kNotKept } save;
    bool sydneyRead = false;  // its line came before the damage
  } cases[] = {
      {"empty", [](const fs::path& f) { vt::WriteBytes(f, {}); },
       "ZONES.VLD is empty, no zones read", Case::kKept},
      {"cut at a line end",
       [&](const fs::path& f) { vt::WriteBytes(f, Bytes(head + sydney + "\r\n")); },
       "ZONES.VLD damaged: cut short", Case::kKept, true},
      {"cut in a line",
       [&](const fs::path& f) { vt::WriteBytes(f, Bytes(head + sydney.substr(0, 12))); },
       "ZONES.VLD damaged: cut short", Case::kKept},
      {"random bytes",
       [](const fs::path& f) {
         vt::WriteBytes(f, {0x9c, 0x01, 0x13, 'z', '\t', 'q', 0x80, '\n', 0x02, 0x03, '\n'});
       },
       "ZONES.VLD damaged: 2 bad lines left out", Case::kKept},
      {"a line past the end",
       [&](const fs::path& f) { vt::WriteBytes(f, Bytes(head + sydney + "\r\n#end\r\nx\r\n")); },
       "ZONES.VLD damaged: 1 bad line left out", Case::kKept, true},
      {"larger than 1 MB", [&](const fs::path& f) { vt::WriteBytes(f, Bytes(big)); },
       "ZONES.VLD damaged: larger than 1 MB", Case::kKept},
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
       "ZONES.VLD is a named pipe, not a file", Case::kRefused},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); },
       "ZONES.VLD is a folder, not a file", Case::kRefused},
      {"a file without read permission",
       [&](const fs::path& f) {
         vt::WriteBytes(f, Bytes(head + sydney + "\r\n#end\r\n"));
         fs::permissions(f, fs::perms::owner_write);
       },
       "No permission to read ZONES.VLD", Case::kNotKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.save == Case::kNotKept && geteuid() == 0) continue;  // root reads it all the same
    const fs::path file = pc.folder / "ZONES.VLD";
    fs::remove_all(file);
    fs::remove_all(pc.folder / "ZONES.BAK");
    vt::WriteBytes(pc.folder / "DATA.VLD", atlasBefore);
    c.make(file);
    const bool regular = fs::is_regular_file(file);
    const auto bytes = regular && c.save == Case::kKept ? vt::ReadBytes(file) : Bytes("");
    spy.seen.clear();
    vd::LoadAtlas(p);
    EXPECT_EQ(spy.seen, std::vector<std::string>{c.message + "@3000"});
    const std::string zone = c.sydneyRead ? "Australia/Sydney" : "";
    EXPECT_EQ(p.atlas.Towns[1].Zone, zone);
    std::string oneTown;
    EXPECT_EQ(OneTownMessages("SYDNEY", &oneTown), std::vector<std::string>{c.message});
    EXPECT_EQ(oneTown, zone);

    const auto loaded = std::make_unique<vd::TownTable>(p.atlas);
    p.atlas.Towns[1].Height = 11;  // an edit that changes DATA.VLD
    spy.seen.clear();
    vd::SaveAtlas(p, *loaded);
    if (c.save == Case::kKept) {
      EXPECT_EQ(p.g.LastIoResult, 0);
      EXPECT_EQ(vt::ReadBytes(pc.folder / "ZONES.BAK"), bytes);
      EXPECT_EQ(spy.seen, std::vector<std::string>{"Damaged ZONES.VLD kept as ZONES.BAK@2000"});
      EXPECT_EQ(Text(file), c.sydneyRead ? Expected({Line("SYDNEY", zone)}) : Expected({}));
      EXPECT_EQ(OneTownMessages("SYDNEY", &oneTown), std::vector<std::string>{});
      EXPECT_EQ(oneTown, zone);
    } else {
      EXPECT_NE(p.g.LastIoResult, 0);
      EXPECT_EQ(vt::ReadBytes(pc.folder / "DATA.VLD"), atlasBefore) << "nothing saved";
      EXPECT_FALSE(fs::exists(pc.folder / "ZONES.BAK"));
      if (c.save == Case::kRefused)
        EXPECT_EQ(spy.seen, (std::vector<std::string>{c.message + "@3000",
                                                      "Unable to write data to disk@3000"}));
      else
        EXPECT_EQ(spy.seen,
                  std::vector<std::string>{"Unable to write ZONES.BAK, nothing saved@3000"});
      fs::remove_all(file);
    }
  }
}

// A command about one town reads, of a file of the marked form, only its town's lines and the
// file's own frame (mark, end line, what follows it): a bad line of another town is said by the
// table, which every such command about that town would also say, not by this one.
TEST_F(Zones, OneTownReadsItsOwnLinesAndTheFilesFrame) {
  const std::string sydney = Line("SYDNEY", "Australia/Sydney"),
                    cairo = Line("CAIRO", "Africa/Cairo");
  const std::string badLeeds =
      "LEEDS\tnot a zone\t" + PrintIn(vt::ReadBytes(pc.folder / "DATA.VLD"), "LEEDS");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string tail;  // after the end line
    std::vector<std::string> table, sydneySays, leedsSays;
    bool cairoSays = false;  // the table's message
  } cases[] = {
      {"another town's bad line",
       {sydney, badLeeds, cairo},
       "",
       {"ZONES.VLD damaged: 1 bad line left out"},
       {},
       {"ZONES.VLD damaged: 1 bad line left out"}},
      {"a line of the older form",
       {"SYDNEY\tAustralia/Sydney", cairo},
       "",
       {"ZONES.VLD damaged: 1 bad line left out"},
       {"ZONES.VLD damaged: 1 bad line left out"},
       {}},
      {"a line after the end",
       {sydney, cairo},
       "LEEDS\tUTC\r\n",
       {"ZONES.VLD damaged: 1 bad line left out"},
       {"ZONES.VLD damaged: 1 bad line left out"},
       {"ZONES.VLD damaged: 1 bad line left out"},
       true},
      {"a long comment and a long line of another town",
       {"#" + std::string(9000, '-'), sydney, "LEEDS\t" + std::string(5000, 'x'), cairo},
       "",
       {"ZONES.VLD damaged: 1 bad line left out"},
       {},
       {"ZONES.VLD damaged: 1 bad line left out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::WriteBytes(pc.folder / "ZONES.VLD", Bytes(Expected(c.lines) + c.tail));
    spy.seen.clear();
    vd::LoadAtlas(p);
    std::vector<std::string> table;
    for (const std::string& seen : spy.seen) table.push_back(seen.substr(0, seen.rfind('@')));
    EXPECT_EQ(table, c.table);
    std::string zone;
    EXPECT_EQ(OneTownMessages("SYDNEY", &zone), c.sydneySays);
    EXPECT_EQ(zone, p.atlas.Towns[1].Zone);
    EXPECT_EQ(OneTownMessages("CAIRO", &zone), c.cairoSays ? c.table : std::vector<std::string>{});
    EXPECT_EQ(zone, "Africa/Cairo");
    EXPECT_EQ(OneTownMessages("LEEDS", &zone), c.leedsSays);
    EXPECT_EQ(zone, "");
  }
}

// ZONES.VLD is read from the disk a few kilobytes at a time: whatever the file, lines across
// those pieces and lines longer than one of them, the table gets what the file's whole text
// gives, and one town the zone the table gives it.
TEST_F(Zones, ReadInPiecesAsTheWholeText) {
  const auto atlas = vt::ReadBytes(pc.folder / "DATA.VLD");
  std::mt19937 rng(static_cast<unsigned>(vt::TestSeed(4096, "zones in pieces")));
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::string names[] = {"SYDNEY", "CAIRO", "LEEDS"};
  const std::string zones[] = {"Australia/Sydney", "Africa/Cairo", "Europe/London", "UTC"};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string file = pick(4) != 0 ? "#ZONES.VLD 2\r\n" : "";
    const std::size_t count = pick(40);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& name = names[pick(3)];
      std::string line;
      switch (pick(10)) {
        case 0:
          line = "#" + std::string(pick(2 * vd::kZoneFilePiece), '=');
          break;
        case 1:
          line = name + "\t" + std::string(pick(vd::kZoneFilePiece + 2000), 'z');
          break;
        case 2:
          line = name + "\t" + zones[pick(4)];
          break;
        case 3:
          line = name + "\t" + zones[pick(4)] + "\t0123456789abcdef";
          break;
        case 4:
          line = pick(2) ? "#before" : "#end";
          break;
        case 5:
          // A blank, or a line of a town that is not in the atlas beginning as this one does.
          line = pick(2) ? "" : name.substr(0, 1 + pick(name.size())) + "X\t" + zones[pick(4)];
          break;
        case 6: {
          // A line of a whole piece whose first 64 bytes alone would be a sound line of the town.
          const std::size_t zone = 64 - name.size() - 2 - 16;
          line = name + "\t" + std::string(zone, 'Z') + "\t" + PrintIn(atlas, name) +
                 std::string(vd::kZoneFilePiece - 64 + pick(2), 'x');
          break;
        }
        default:
          line = name + "\t" + zones[pick(4)] + "\t" + PrintIn(atlas, name);
      }
      file += line + (pick(3) ? "\r\n" : "\n");
    }
    if (pick(3) == 0) file.resize(pick(file.size() + 1));
    vt::WriteBytes(pc.folder / "ZONES.VLD", Bytes(file));

    vd::TownTable fromDisk;
    vd::AtlasImage image;
    ASSERT_EQ(vd::ReadAtlasTable(p.disk, fromDisk, image), 0);
    vd::TownTable fromText = fromDisk;
    vd::ZoneFileCheck check;
    check.result = pc::io::kOk;
    const vd::ZoneFileText text = vd::ParseZoneFile(file);
    check.empty = text.empty;
    check.cutShort = text.cutShort;
    check.badLines = text.badLines;
    vd::ApplyZoneFile(text, fromText, check);
    EXPECT_EQ(vd::ZoneFileMessages(image.zones), vd::ZoneFileMessages(check));
    // A file of the older form has every line checked for one town too, so it is said alike.
    const bool olderForm = !text.marked;
    for (int i = 1; i <= 3; ++i) {
      const vd::TownRecord& town = fromDisk.Towns[static_cast<std::size_t>(i)];
      EXPECT_EQ(town.Zone, fromText.Towns[static_cast<std::size_t>(i)].Zone) << town.Name.str();
      std::string zone;
      const std::vector<std::string> said = OneTownMessages(town.Name.str(), &zone);
      EXPECT_EQ(zone, town.Zone) << town.Name.str();
      if (olderForm) {
        // Out of step is said of the town alone: the table's list of such towns, cut to it.
        vd::ZoneFileCheck alone = image.zones;
        const bool stray = std::find(alone.outOfStep.begin(), alone.outOfStep.end(),
                                     town.Name.str()) != alone.outOfStep.end();
        alone.outOfStep.clear();
        if (stray) alone.outOfStep.push_back(town.Name.str());
        EXPECT_EQ(said, vd::ZoneFileMessages(alone)) << town.Name.str();
      }
    }
  }
}

// A line written for another record of the town (DATA.VLD changed without its zones) gives it no
// zone and is said; the lines a save in progress keeps for the atlas it replaces are used for
// their own records and pass without a word otherwise.
TEST_F(Zones, AZoneOfAnotherRecordIsOutOfStepAndNotUsed) {
  const std::string cairo = Line("CAIRO", "Africa/Cairo"), leeds = Line("LEEDS", "Europe/London");
  const std::string sydney = Line("SYDNEY", "Australia/Sydney");
  const std::string otherSydney = "SYDNEY\tAustralia/Sydney\t0123456789abcdef";
  const auto write = [&](const std::vector<std::string>& lines) {
    vt::WriteBytes(pc.folder / "ZONES.VLD", Bytes(Expected(lines)));
  };

  write({otherSydney, cairo});
  spy.seen.clear();
  EXPECT_EQ(ZoneOf("SYDNEY"), "");
  EXPECT_EQ(ZoneOf("CAIRO"), "Africa/Cairo");
  EXPECT_EQ(spy.seen.front(), "ZONES.VLD out of step for SYDNEY@3000");
  std::string zone;
  EXPECT_EQ(OneTownMessages("SYDNEY", &zone),
            std::vector<std::string>{"ZONES.VLD out of step for SYDNEY"});
  EXPECT_EQ(zone, "");
  EXPECT_EQ(OneTownMessages("CAIRO", &zone), std::vector<std::string>{});
  EXPECT_EQ(zone, "Africa/Cairo");

  write({otherSydney, "CAIRO\tAfrica/Cairo\tfedcba9876543210", leeds});
  spy.seen.clear();
  vd::LoadAtlas(p);
  EXPECT_EQ(spy.seen, std::vector<std::string>{"ZONES.VLD out of step for 2 towns@3000"});
  EXPECT_EQ(p.atlas.Towns[3].Zone, "Europe/London");
  // A save drops the lines of other records, keeping the file as it was in ZONES.BAK.
  const auto loaded = std::make_unique<vd::TownTable>(p.atlas);
  spy.seen.clear();
  vd::SaveAtlas(p, *loaded);
  EXPECT_EQ(spy.seen, std::vector<std::string>{"Out-of-step ZONES.VLD kept as ZONES.BAK@2000"});
  EXPECT_EQ(Text(pc.folder / "ZONES.VLD"), Expected({leeds}));

  // The file as a save leaves it between its steps: each town finds the line of its record.
  write({cairo, "#before", otherSydney, sydney, "LEEDS\tEurope/London\t0000000000000000"});
  spy.seen.clear();
  EXPECT_EQ(ZoneOf("SYDNEY"), "Australia/Sydney");
  EXPECT_EQ(ZoneOf("LEEDS"), "");
  EXPECT_EQ(spy.seen, std::vector<std::string>{});
  EXPECT_EQ(OneTownMessages("SYDNEY", &zone), std::vector<std::string>{});
  EXPECT_EQ(zone, "Australia/Sydney");
}

}  // namespace
