// valdrune day / month on standard output: they agree line for line with what the interactive
// program saves, and every argument is checked before anything is computed.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "settings/defaults_file.h"
#include "support/headless_pc.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
  int code;
  std::string out, err;
};

Result Valdrune(const std::vector<std::string>& args, const fs::path& folder) {
  std::ostringstream out, err;
  const int code = vd::RunCommandLine(args, folder, out, err);
  return {code, out.str(), err.str()};
}

// The script's keys come only when the program asks for one: none is waiting while the month
// run looks for an Esc between days.
class AskedKeys : public pc::Keyboard {
 public:
  explicit AskedKeys(vt::ScriptKeyboard& keys) : keys_(keys) {}
  int ReadKey() override { return keys_.ReadKey(); }
  bool KeyPressed() override { return false; }

 private:
  vt::ScriptKeyboard& keys_;
};

class CommandLine : public ::testing::Test {
 protected:
  CommandLine()
      : asked(pc.keys), p(vd::Devices{pc.crt, asked, pc.clock, pc.bgi, pc.printer, pc.disk}) {
    fs::copy_file(fs::path(VALDRUNE_SOURCE_DIR) / "data" / "DATA.VLD", pc.folder / "DATA.VLD");
  }
  void WriteDefaults(int fajr, int asr, int isha) {
    vd::DefaultsRecord r = vd::BuiltInDefaults();
    r.FajrOption = static_cast<std::uint8_t>(fajr);
    r.AsrOption = static_cast<std::uint8_t>(asr);
    r.IshaOption = static_cast<std::uint8_t>(isha);
    const vd::DefaultsImage image = vd::EncodeDefaults(r);
    vt::WriteBytes(pc.folder / "DEFAULTS.VLD",
                   std::vector<std::uint8_t>(image.begin(), image.end()));
  }
  // The interactive program from start-up to exit, saving the report of one menu choice.
  std::string Interactive(std::string_view keys, const std::string& file) {
    pc.keys.Text(keys).Text("x");
    EXPECT_EQ(vd::MainProgram(p), 0);
    EXPECT_EQ(pc.keys.Remaining(), 0u);
    return ReadText(pc.folder / file);
  }
  vt::HeadlessPc pc;
  AskedKeys asked;
  vd::Program p;
};

TEST_F(CommandLine, DayAgreesWithTheSavedOneDayReport) {
  const std::string saved = Interactive("1\r1995\r12\r15\rD ", "GREENW15.DEC");
  ASSERT_FALSE(saved.empty());
  const Result r = Valdrune({"day", "GREENWICH", "1995-12-15"}, pc.folder.Path());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, saved);
}

TEST_F(CommandLine, DayAgreesWithAllOptionsThree) {
  WriteDefaults(3, 3, 3);
  const std::string saved = Interactive("1\r2000\r6\r21\rD ", "GREENW21.JUN");
  const Result r = Valdrune({"day", "greenwich", "2000-06-21"}, pc.folder.Path());
  // The name is printed as typed; the rest is the same report.
  std::string want = saved;
  want.replace(want.find("GREENWICH"), 9, "greenwich");
  EXPECT_EQ(r.out, want);
  EXPECT_NE(r.out.find("Fajr (1/7 rule)"), std::string::npos);
  EXPECT_NE(r.out.find("One Hour Added for Summer Time"), std::string::npos);
}

TEST_F(CommandLine, MonthAgreesWithTheSavedTable) {
  const std::string saved = Interactive("2\r1995\r3\rDN ", "GREENW.MAR");
  ASSERT_NE(saved.find("NOTES:"), std::string::npos);
  const Result r = Valdrune({"month", "GREENWICH", "1995-03"}, pc.folder.Path());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, saved);
  EXPECT_NE(r.out.find("* : one hour added for Summer Time"), std::string::npos);
}

TEST_F(CommandLine, MonthAgreesWithNarrowOptionsAndALeapFebruary) {
  WriteDefaults(2, 1, 2);
  const std::string saved = Interactive("2\r2000\r2\rDN ", "GREENW.FEB");
  const Result r = Valdrune({"month", "GREENWICH", "2000-02"}, pc.folder.Path());
  EXPECT_EQ(r.out, saved);
  EXPECT_NE(r.out.find("\n     29    Tue"), std::string::npos);
}

TEST_F(CommandLine, CoordinatesWithDefaultsForTheRest) {
  const Result r = Valdrune({"day", "51.5,-0.116667,0,20", "1995-12-15"}, pc.folder.Path());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Start of prayer times at 51:30N 0:07W on Fri 15 December 1995 :-"),
            std::string::npos);
  EXPECT_NE(r.out.find("   Sunrise................ 7:58\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("Height ASL: 20m"), std::string::npos);

  // The zone is the longitude's multiple of 15 toward zero; no height, no summer time.
  const Result ny = Valdrune({"month", "40.7,-74", "1995-07"}, pc.folder.Path());
  ASSERT_EQ(ny.code, 0) << ny.err;
  EXPECT_NE(ny.out.find("Reference Longitude 60:00W"), std::string::npos) << ny.out;
  EXPECT_NE(ny.out.find("Time zone: -4.0 hrs"), std::string::npos);
  EXPECT_EQ(ny.out.find("Summer Time:"), std::string::npos);
  const Result summer = Valdrune({"month", "40.7,-74,-75,10,1", "1995-07"}, pc.folder.Path());
  EXPECT_NE(summer.out.find("Summer Time:   starts  26/3/1995"), std::string::npos);
  EXPECT_NE(summer.out.find(" 1*   Sat"), std::string::npos);
}

TEST_F(CommandLine, NothingIsCreatedInTheFolder) {
  EXPECT_EQ(Valdrune({"month", "GREENWICH", "1995-12"}, pc.folder.Path()).code, 0);
  EXPECT_FALSE(fs::exists(pc.folder / "DEFAULTS.VLD"));
  vt::ScratchFolder empty;
  EXPECT_EQ(Valdrune({"day", "10,20", "2000-01-01"}, empty.Path()).code, 0);
  EXPECT_TRUE(fs::is_empty(empty.Path()));
  const Result town = Valdrune({"day", "GREENWICH", "2000-01-01"}, empty.Path());
  EXPECT_EQ(town.code, 2) << "no atlas, no towns";
}

TEST_F(CommandLine, HelpAndVersion) {
  const Result help = Valdrune({"--help"}, pc.folder.Path());
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("valdrune day PLACE YYYY-MM-DD"), std::string::npos);
  EXPECT_NE(help.out.find("valdrune month PLACE YYYY-MM"), std::string::npos);
  const Result version = Valdrune({"--version"}, pc.folder.Path());
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "Valdrune Version 2.5\n");
}

TEST_F(CommandLine, EveryBadArgumentIsAOneLineUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"--help", "x"},
      {"--version", "x"},
      {"day"},
      {"day", "GREENWICH"},
      {"day", "GREENWICH", "1995-12-15", "extra"},
      {"day", "GREENWICH", "1995-12-32"},
      {"day", "GREENWICH", "1995-02-29"},
      {"day", "GREENWICH", "1995-12-00"},
      {"day", "GREENWICH", "1899-12-31"},
      {"day", "GREENWICH", "2301-01-01"},
      {"day", "GREENWICH", "95-12-15"},
      {"day", "GREENWICH", "1995-1-15"},
      {"day", "GREENWICH", "1995-12"},
      {"day", "GREENWICH", "1995/12/15"},
      {"day", "GREENWICH", "+995-12-15"},
      {"month", "GREENWICH", "1995-13"},
      {"month", "GREENWICH", "1995-00"},
      {"month", "GREENWICH", "1995-12-01"},
      {"day", "NOWHERE", "1995-12-15"},
      {"day", "", "1995-12-15"},
      {"day", "GREENWICHGREENWICH", "1995-12-15"},
      {"day", "GREEN\nWICH", "1995-12-15"},
      {"day", "91,0", "1995-12-15"},
      {"day", "-90.5,0", "1995-12-15"},
      {"day", "0,181", "1995-12-15"},
      {"day", "0,0,-180.1", "1995-12-15"},
      {"day", "1e1,0", "1995-12-15"},
      {"day", "51.5", "1995-12-15"},
      {"day", "51.5,", "1995-12-15"},
      {"day", "51.5,,0", "1995-12-15"},
      {"day", "+-5,0", "1995-12-15"},
      {"day", "5..1,0", "1995-12-15"},
      {"day", "5.1.2,0", "1995-12-15"},
      {"day", "0x10,0", "1995-12-15"},
      {"day", "51.5,0,0,10000", "1995-12-15"},
      {"day", "51.5,0,0,-1", "1995-12-15"},
      {"day", "51.5,0,0,1.5", "1995-12-15"},
      {"day", "51.5,0,0,10,2", "1995-12-15"},
      {"day", "51.5,0,0,10,1,9", "1995-12-15"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    const Result r = Valdrune(args, pc.folder.Path());
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    ASSERT_FALSE(r.err.empty()) << shown;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
    EXPECT_EQ(r.err.rfind("valdrune: ", 0), 0u) << shown;
  }
}

TEST_F(CommandLine, ControlCharactersAreNotEchoed) {
  const Result r = Valdrune({"\x1b[2Jx"}, pc.folder.Path());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

TEST_F(CommandLine, ValidEdgesOfTheRanges) {
  const std::vector<std::vector<std::string>> cases = {
      {"day", "GREENWICH", "1996-02-29"},
      {"day", "GREENWICH", "1900-01-01"},
      {"day", "GREENWICH", "2300-12-31"},
      {"day", "90,180", "2000-06-21"},
      {"day", "-90,-180,-180,9999,1", "2000-06-21"},
      {"day", "+51.5,.5", "2000-06-21"},
      {"month", "0,0", "2000-02"},
  };
  for (const auto& args : cases) {
    const Result r = Valdrune(args, pc.folder.Path());
    EXPECT_EQ(r.code, 0) << args[1] << " " << args[2] << ": " << r.err;
    EXPECT_FALSE(r.out.empty());
  }
}

}  // namespace

namespace {

TEST_F(CommandLine, QiblaPrintsTheBearingAndDistanceLines) {
  struct Case {
    const char* place;
    const char* bearing;
    const char* miles;
  } cases[] = {
      {"51.5,-0.1666666667", "118:56", "2978 statute miles (4793 km)"},
      {"40.7166666667,-74", "58:29", "6399 statute miles (10299 km)"},
      {"-33.8666666667,151.2166666667", "277:30", "8220 statute miles (13228 km)"},
  };
  for (const Case& c : cases) {
    const Result r = Valdrune({"qibla", c.place}, pc.folder.Path());
    ASSERT_EQ(r.code, 0) << c.place << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              std::string("Qibla Direction (Bearing from North)    ") + c.bearing)
        << c.place;
    EXPECT_NE(r.out.find(c.miles), std::string::npos) << r.out;
  }
  const Result makkah = Valdrune({"qibla", "21.4211111,39.8247500"}, pc.folder.Path());
  EXPECT_EQ(makkah.out, "Qibla Direction (Bearing from North)    ??:??\n");
  const Result town = Valdrune({"qibla", "greenwich"}, pc.folder.Path());
  EXPECT_EQ(town.code, 0);
  EXPECT_NE(town.out.find("2583 nautical miles"), std::string::npos) << town.out;
}

}  // namespace

namespace {

// The command line reads the folder with the program's own loaders: file names in any letter
// case, and the same words for a damaged atlas as the program's warning.
TEST_F(CommandLine, ReadsTheFolderAsTheProgramDoes) {
  vt::ScratchFolder lower;
  fs::copy_file(fs::path(VALDRUNE_SOURCE_DIR) / "data" / "DATA.VLD", lower / "data.vld");
  {
    const vd::DefaultsRecord r = [] {
      vd::DefaultsRecord d = vd::BuiltInDefaults();
      d.IshaOption = 3;
      return d;
    }();
    const vd::DefaultsImage image = vd::EncodeDefaults(r);
    vt::WriteBytes(lower / "defaults.vld", std::vector<std::uint8_t>(image.begin(), image.end()));
  }
  const Result day = Valdrune({"day", "GREENWICH", "1995-12-15"}, lower.Path());
  ASSERT_EQ(day.code, 0) << day.err;
  EXPECT_EQ(day.err, "");
  EXPECT_NE(day.out.find("   Isha (1/7 rule)........"), std::string::npos)
      << "defaults.vld was not read";

  // Three towns declared, the file cut after the second: the program's own message.
  std::string atlas = ReadText(fs::path(VALDRUNE_SOURCE_DIR) / "data" / "DATA.VLD");
  atlas.resize(3 * 56);
  atlas[0] = 3;
  atlas[1] = 0;
  vt::ScratchFolder cut;
  vt::WriteBytes(cut / "DATA.VLD", std::vector<std::uint8_t>(atlas.begin(), atlas.end()));
  const Result damaged = Valdrune({"day", "GREENWICH", "1995-12-15"}, cut.Path());
  EXPECT_EQ(damaged.code, 0);
  EXPECT_EQ(damaged.err, "valdrune: DATA.VLD damaged: 1 of 3 towns missing\n");

  // A folder under the atlas's name cannot be read: said, not taken for a missing file.
  vt::ScratchFolder odd;
  fs::create_directory(odd / "DATA.VLD");
  const Result unreadable = Valdrune({"day", "10,20", "1995-12-15"}, odd.Path());
  EXPECT_EQ(unreadable.code, 0);
  EXPECT_EQ(unreadable.err, "valdrune: Unable to read DATA.VLD, no towns loaded\n");
}

}  // namespace
