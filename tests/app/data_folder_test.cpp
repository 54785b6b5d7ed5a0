// Which folder the program and the command line use, and the seeding of the user's folder from
// the installed data: the current folder when it holds an atlas, else $VALDRUNE_HOME, else the
// user's data folder; the installed files go in only where nothing of that name is.

#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/command_line.h"
#include "app/main_program.h"
#include "pc/text_out.h"
#include "support/headless_pc.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(VALDRUNE_SOURCE_DIR) / "data";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A current folder, a home for the user's folder and an installed data folder.
class DataFolders : public ::testing::Test {
 protected:
  DataFolders() {
    fs::create_directories(installed);
    for (const char* f : {"DATA.VLD", "ZONES.VLD", "worldmap.vld"})
      fs::copy_file(kData / f, installed / f);
    fs::create_directories(current);
  }
  vd::DataFolderPlaces Places() const {
    vd::DataFolderPlaces p;
    p.Current = current;
    p.UserData = root / "home" / ".local" / "share" / "valdrune";
    p.Installed = {root / "nothing-here", installed};
    return p;
  }
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  vt::ScratchFolder root;
  fs::path current = root / "work";
  fs::path installed = root / "usr" / "share" / "valdrune";
};

TEST_F(DataFolders, TheCurrentFolderWhenItHoldsAnAtlasInAnyCase) {
  Write(current / "data.vld", "x");
  const vd::DataFolder chosen = vd::ChooseDataFolder(Places(), vd::DataUse::kReadWrite);
  EXPECT_EQ(chosen.Folder, current);
  EXPECT_TRUE(chosen.AtlasFound);
  EXPECT_EQ(chosen.Problem, "");
  EXPECT_FALSE(fs::exists(Places().UserData)) << "the user's folder is not made";
  // Something of that name that is no file still makes the folder the user's: the loaders say
  // what is wrong with it, rather than another folder's atlas being taken in silence.
  fs::remove(current / "data.vld");
  fs::create_directory(current / "DATA.VLD");
  EXPECT_EQ(vd::ChooseDataFolder(Places(), vd::DataUse::kReadOnly).Folder, current);
  fs::remove(current / "DATA.VLD");
  EXPECT_NE(vd::ChooseDataFolder(Places(), vd::DataUse::kReadOnly).Folder, current);
}

TEST_F(DataFolders, TheUsersFolderIsMadeAndSeededOnce) {
  const vd::DataFolderPlaces places = Places();
  const vd::DataFolder chosen = vd::ChooseDataFolder(places, vd::DataUse::kReadOnly);
  EXPECT_EQ(chosen.Folder, places.UserData);
  EXPECT_TRUE(chosen.AtlasFound);
  EXPECT_EQ(chosen.Problem, "");
  EXPECT_EQ(Names(places.UserData),
            (std::vector<std::string>{"DATA.VLD", "DEFAULTS.VLD", "ZONES.VLD", "worldmap.vld"}))
      << "no temporary file is left";
  for (const char* f : {"DATA.VLD", "ZONES.VLD", "worldmap.vld"})
    EXPECT_EQ(Read(places.UserData / f), Read(installed / f)) << f;
  struct stat st {};
  ASSERT_EQ(::stat(places.UserData.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_empty(current));

  // The user's own files are never replaced, even when one of them is gone.
  Write(places.UserData / "DATA.VLD", "mine");
  fs::remove(places.UserData / "worldmap.vld");
  fs::remove(places.UserData / "ZONES.VLD");
  fs::remove(places.UserData / "DEFAULTS.VLD");
  vd::ChooseDataFolder(places, vd::DataUse::kReadWrite);
  EXPECT_EQ(Read(places.UserData / "DATA.VLD"), "mine");
  EXPECT_FALSE(fs::exists(places.UserData / "ZONES.VLD")) << "zones only with their atlas";
  EXPECT_FALSE(fs::exists(places.UserData / "DEFAULTS.VLD"))
      << "a folder with an atlas is the user's: its first start creates the defaults";
  EXPECT_EQ(Read(places.UserData / "worldmap.vld"), Read(installed / "worldmap.vld"));
}

// The seeded DEFAULTS.VLD is byte for byte the file the program creates on its first start in
// an empty folder, and with it the program starts at its menu, with no pause.
TEST_F(DataFolders, ANewFolderGetsTheDefaultsTheFirstStartWouldCreate) {
  const vd::DataFolderPlaces places = Places();
  ASSERT_EQ(vd::ChooseDataFolder(places, vd::DataUse::kReadWrite).Problem, "");
  const std::string seeded = Read(places.UserData / "DEFAULTS.VLD");
  ASSERT_EQ(seeded.size(), 108u);

  vt::HeadlessPc created;
  created.keys.Text("x");
  EXPECT_EQ(vd::MainProgram(created.program), 0);
  EXPECT_EQ(Read(created.folder.Path() / "DEFAULTS.VLD"), seeded);

  vt::HeadlessPc seededStart;
  for (const char* f : {"DEFAULTS.VLD", "DATA.VLD", "ZONES.VLD"})
    fs::copy_file(places.UserData / f, seededStart.folder.Path() / f);
  seededStart.keys.Text("x");
  EXPECT_EQ(vd::MainProgram(seededStart.program), 0);
  // The closing notice's 5 s is the only pause: no "not present ... creating" screens.
  EXPECT_EQ(seededStart.clock.delays, (std::vector<int>{5000}));

  // A defaults file already there (a run killed after writing it) is kept.
  fs::remove(places.UserData / "DATA.VLD");
  Write(places.UserData / "DEFAULTS.VLD", "mine");
  vd::ChooseDataFolder(places, vd::DataUse::kReadOnly);
  EXPECT_EQ(Read(places.UserData / "DEFAULTS.VLD"), "mine");
  EXPECT_TRUE(fs::exists(places.UserData / "DATA.VLD"));
}

TEST_F(DataFolders, ValdruneHomeComesBeforeTheUsersFolder) {
  vd::DataFolderPlaces places = Places();
  places.ValdruneHome = root / "elsewhere" / "prayer";
  const vd::DataFolder chosen = vd::ChooseDataFolder(places, vd::DataUse::kReadOnly);
  EXPECT_EQ(chosen.Folder, places.ValdruneHome);
  EXPECT_TRUE(fs::exists(places.ValdruneHome / "DATA.VLD"));
  EXPECT_FALSE(fs::exists(places.UserData));
}

TEST_F(DataFolders, NothingInstalled) {
  vd::DataFolderPlaces places = Places();
  places.Installed = {root / "nothing-here"};
  // The command line makes nothing it could not fill ...
  const vd::DataFolder readOnly = vd::ChooseDataFolder(places, vd::DataUse::kReadOnly);
  EXPECT_FALSE(readOnly.AtlasFound);
  EXPECT_FALSE(fs::exists(places.UserData));
  EXPECT_EQ(readOnly.Looked,
            (std::vector<fs::path>{current, places.UserData, root / "nothing-here"}));
  // ... the program makes its folder, where it will create the atlas as on a first start.
  const vd::DataFolder program = vd::ChooseDataFolder(places, vd::DataUse::kReadWrite);
  EXPECT_EQ(program.Folder, places.UserData);
  EXPECT_TRUE(fs::is_directory(places.UserData));
  EXPECT_FALSE(program.AtlasFound);
  // Nowhere of the user's own: the current folder, as on DOS.
  places.UserData.clear();
  EXPECT_EQ(vd::ChooseDataFolder(places, vd::DataUse::kReadWrite).Folder, current);
}

TEST_F(DataFolders, AUsersFolderThatCannotBeMade) {
  vd::DataFolderPlaces places = Places();
  fs::create_directories(places.UserData.parent_path());
  Write(places.UserData, "a file where the folder should be");
  const vd::DataFolder program = vd::ChooseDataFolder(places, vd::DataUse::kReadWrite);
  EXPECT_NE(program.Problem.find("cannot make the data folder " + places.UserData.string()),
            std::string::npos)
      << program.Problem;
  // The command line says so and reads the installed data where it is.
  const vd::DataFolder readOnly = vd::ChooseDataFolder(places, vd::DataUse::kReadOnly);
  EXPECT_FALSE(readOnly.Problem.empty());
  EXPECT_EQ(readOnly.Folder, installed);
  EXPECT_TRUE(readOnly.AtlasFound);
}

TEST_F(DataFolders, TheCommandLineReadsTheChosenFolder) {
  vd::CommandContext context(Places());
  pc::StringOut out, err;
  EXPECT_EQ(vd::RunCommandLine({"towns", "LAHORE"}, context, out, err), 0) << err.str();
  EXPECT_EQ(out.str().rfind("LAHORE\tPAKISTAN\t", 0), 0u) << out.str();
  EXPECT_TRUE(fs::is_empty(current));

  // Nothing anywhere: the towns command and a town say where the atlas was looked for.
  vd::DataFolderPlaces none = Places();
  none.Installed = {root / "nothing-here"};
  none.UserData = root / "other-home";
  pc::StringOut out2, err2;
  EXPECT_EQ(vd::RunCommandLine({"day", "LAHORE"}, vd::CommandContext(none), out2, err2), 2);
  EXPECT_EQ(err2.str(), "valdrune: unknown town \"LAHORE\": no atlas found (DATA.VLD is not in " +
                            current.string() + ", " + none.UserData.string() + " or " +
                            (root / "nothing-here").string() +
                            "); only the built-in GREENWICH is known\n");
  // --help reads no folder and makes none.
  pc::StringOut out3, err3;
  EXPECT_EQ(vd::RunCommandLine({"--help"}, vd::CommandContext(Places()), out3, err3), 0);
  EXPECT_EQ(vd::RunCommandLine({"day", "--help"}, vd::CommandContext(none), out3, err3), 0);
  EXPECT_FALSE(fs::exists(none.UserData));
}

}  // namespace

namespace {

// The user's folders from the environment's values, as the file-system library joins and makes
// absolute paths: VALDRUNE_HOME absolute, XDG_DATA_HOME/valdrune when absolute, else
// HOME/.local/share/valdrune; with or without a slash at the end, at the root, relative.
TEST(UserDataPlaces, AsTheLibraryJoinsThePaths) {
  const fs::path current = fs::current_path();
  struct Case {
    std::string valdruneHome, xdg, home;
  } cases[] = {
      {"", "", ""},
      {"/srv/v", "/x/data", "/home/u"},
      {"/srv/v/", "/x/data/", "/home/u/"},
      {"rel/v", "relative", "/home/u"},
      {"v", "", "home"},
      {"/", "/", "/"},
      {"//", "//", "//"},
      {"./v/../w", "/a/./b/../c", "/h/./i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valdruneHome + "|" + c.xdg + "|" + c.home);
    const vd::DataFolderPlaces got = vd::UserDataPlaces(current, c.valdruneHome, c.xdg, c.home);
    const fs::path xdg(c.xdg);
    const fs::path expectedUser = xdg.is_absolute() ? xdg / "valdrune"
                                  : c.home.empty()
                                      ? fs::path()
                                      : fs::path(c.home) / ".local" / "share" / "valdrune";
    EXPECT_EQ(got.UserData.native(), expectedUser.native());
    EXPECT_EQ(got.ValdruneHome.native(),
              c.valdruneHome.empty() ? "" : fs::absolute(c.valdruneHome).native());
    EXPECT_EQ(got.Current, current);
  }
}

// The installed data is looked for beside the running binary's folder, in share/valdrune.
TEST(DataFolderPlacesOf, TheInstalledDataBesideTheBinarysFolder) {
  const vd::DataFolderPlaces got = vd::DataFolderPlacesOf(fs::current_path());
  const fs::path binary = fs::read_symlink("/proc/self/exe");
  ASSERT_EQ(vd::RunningBinary(), binary);
  ASSERT_FALSE(got.Installed.empty());
  EXPECT_EQ(got.Installed.front(),
            (binary.parent_path() / ".." / "share" / "valdrune").lexically_normal());
}

}  // namespace
