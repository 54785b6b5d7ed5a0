#include "pc/disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pc/exit.h"
#include "support/headless_pc.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Record(std::size_t size, std::uint8_t fill) {
  return Bytes(size, fill);
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

int RuntimeCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const pc::RuntimeError& e) {
    EXPECT_EQ(e.text, pc::RuntimeErrorText(e.code));
    return e.code;
  }
  return 0;
}

class DiskTest : public ::testing::Test {
 protected:
  vt::ScratchFolder folder;
  pc::Disk disk{folder.Path()};
};

TEST_F(DiskTest, RecordsWrittenAreReadBackInOrder) {
  {
    pc::RecordFile f;
    ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 4), 0);
    for (std::uint8_t i = 0; i < 3; ++i) f.Write(Record(4, i));
    EXPECT_EQ(f.FileSize(), 3);
    f.Close();
  }
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), (Bytes{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
  pc::RecordFile f;
  ASSERT_EQ(disk.Reset(f, "DATA.VLD", 4), 0);
  EXPECT_EQ(f.FileSize(), 3);
  std::array<std::uint8_t, 4> r{};
  f.Seek(2);
  f.Read(r);
  EXPECT_EQ(r[0], 2);
  EXPECT_TRUE(f.Eof());
  // Reading past the last record is the run-time read error.
  EXPECT_EQ(RuntimeCode([&] { f.Read(r); }), pc::io::kDiskReadError);
  f.Close();
}

TEST_F(DiskTest, APartialRecordAtTheEndIsNotARecord) {
  vt::WriteBytes(folder / "DEFAULTS.VLD", Bytes(110, 7));
  pc::RecordFile f;
  ASSERT_EQ(disk.Reset(f, "DEFAULTS.VLD", 108), 0);
  EXPECT_EQ(f.FileSize(), 1);
  EXPECT_EQ(f.ByteSize(), 110);
  std::array<std::uint8_t, 108> r{};
  f.Read(r);
  EXPECT_EQ(RuntimeCode([&] { f.Read(r); }), pc::io::kDiskReadError);
}

TEST_F(DiskTest, MisuseOfAFileIsARuntimeError) {
  pc::RecordFile f;
  std::array<std::uint8_t, 2> r{};
  EXPECT_EQ(RuntimeCode([&] { f.Read(r); }), pc::io::kFileNotOpen);
  EXPECT_EQ(RuntimeCode([&] { f.Close(); }), pc::io::kFileNotOpen);
  vt::WriteBytes(folder / "X", Bytes(4, 1));
  ASSERT_EQ(disk.Reset(f, "X", 2), 0);
  // A file opened for reading is never changed in place.
  EXPECT_EQ(RuntimeCode([&] { f.Write(r); }), pc::io::kFileNotOpenForOutput);
  EXPECT_EQ(RuntimeCode([&] { f.Seek(3); }), pc::io::kDiskReadError);
  f.Close();
  EXPECT_EQ(RuntimeCode([&] { f.Close(); }), pc::io::kFileNotOpen);
  EXPECT_EQ(pc::RuntimeErrorText(101), "disk write error");
}

TEST_F(DiskTest, OpenAndCreateReportDosResultCodes) {
  fs::create_directory(folder / "SUB");
  vt::WriteBytes(folder / "PLAIN", Bytes(1, 0));
  struct Case {
    const char* name;
    int reset, rewrite;
  } cases[] = {
      {"MISSING.VLD", 2, 0},
      {"SUB", 5, 5},  // a folder is neither read nor replaced
      {"", 3, 3},
      {".", 3, 3},
      {"..", 3, 3},
      {"SUB/DATA.VLD", 3, 3},
      {"..\\DATA.VLD", 3, 3},
      {"A..B", 3, 3},
      {"PLAIN/X", 3, 3},
  };
  for (const auto& c : cases) {
    pc::RecordFile f;
    EXPECT_EQ(disk.Reset(f, c.name, 8), c.reset) << c.name;
    EXPECT_FALSE(f.IsOpen() && c.reset != 0);
    pc::RecordFile g;
    EXPECT_EQ(disk.Rewrite(g, c.name, 8), c.rewrite) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(folder / "SUB"));
  // A folder that does not exist, or is a file.
  pc::Disk gone(folder / "NOWHERE");
  pc::RecordFile f;
  EXPECT_EQ(gone.Reset(f, "DATA.VLD", 8), 2);
  EXPECT_EQ(gone.Rewrite(f, "DATA.VLD", 8), 3);
  pc::Disk file_as_folder(folder / "PLAIN");
  EXPECT_EQ(file_as_folder.Rewrite(f, "DATA.VLD", 8), 3);
}

TEST_F(DiskTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  vt::WriteBytes(folder / "DATA.VLD", Bytes{1, 2, 3, 4});
  {
    pc::RecordFile f;
    ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 2), 0);
    f.Write(Record(2, 9));
    EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), (Bytes{1, 2, 3, 4}));
    // Abandoned without Close (as when an error unwinds past it): nothing changes, nothing stays.
  }
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"DATA.VLD"});
  pc::RecordFile f;
  ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 2), 0);
  f.Write(Record(2, 9));
  f.Close();
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), (Bytes{9, 9}));
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"DATA.VLD"});
}

TEST_F(DiskTest, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsRefused) {
  vt::WriteBytes(folder / "DATA.VLD", Bytes{1});
  fs::permissions(folder / "DATA.VLD",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  pc::RecordFile f;
  ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 1), 0);
  f.Write(Bytes{2});
  f.Close();
  EXPECT_EQ(fs::status(folder / "DATA.VLD").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Read-only, as the DOS attribute: refused even where the user could write it (root).
  fs::permissions(folder / "DATA.VLD", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(disk.Rewrite(f, "DATA.VLD", 1), pc::io::kAccessDenied);
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), Bytes{2});
  ASSERT_EQ(disk.Reset(f, "DATA.VLD", 1), 0);  // still readable
}

TEST_F(DiskTest, NamesMatchWhateverTheCaseOfTheirLetters) {
  vt::WriteBytes(folder / "data.vld", Bytes{5, 5});
  pc::RecordFile f;
  ASSERT_EQ(disk.Reset(f, "DATA.VLD", 2), 0);
  f.Close();
  ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 2), 0);
  f.Write(Bytes{6, 6});
  f.Close();
  EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"data.vld"});
  EXPECT_EQ(vt::ReadBytes(folder / "data.vld"), (Bytes{6, 6}));
  // Of names that differ only in case the first in name order is taken, whatever the order of
  // the folder's entries; a name with no file at all stands for itself.
  vt::WriteBytes(folder / "dATA.vld", Bytes{8});
  vt::WriteBytes(folder / "Data.vld", Bytes{9});
  EXPECT_EQ(disk.Resolve("DATA.VLD"), folder / "Data.vld");
  EXPECT_EQ(disk.Resolve("DEFAULTS.VLD"), folder / "DEFAULTS.VLD");
  // An exact match wins over one that differs in case.
  vt::WriteBytes(folder / "DATA.VLD", Bytes{7, 7});
  EXPECT_EQ(disk.Resolve("DATA.VLD"), folder / "DATA.VLD");
}

TEST_F(DiskTest, ALinkedFileIsReplacedWhereItIsAndTheLinkStays) {
  vt::ScratchFolder elsewhere;
  vt::WriteBytes(elsewhere / "defaults.real", Bytes{1});
  fs::create_symlink(elsewhere / "defaults.real", folder / "DEFAULTS.VLD");
  pc::RecordFile f;
  ASSERT_EQ(disk.Rewrite(f, "DEFAULTS.VLD", 1), 0);
  f.Write(Bytes{2});
  f.Close();
  EXPECT_TRUE(fs::is_symlink(folder / "DEFAULTS.VLD"));
  EXPECT_EQ(vt::ReadBytes(elsewhere / "defaults.real"), Bytes{2});
  EXPECT_EQ(FolderEntries(elsewhere.Path()), std::vector<std::string>{"defaults.real"});
}

TEST_F(DiskTest, TextFilesEndLinesInCrLfAndReplaceTheOldFile) {
  vt::WriteBytes(folder / "StAlba5.MAR", Bytes(100, 'x'));
  pc::TextFile t;
  ASSERT_EQ(disk.RewriteText(t, "StAlba5.MAR"), 0);
  t.WriteLn("Fajr  5:07");
  t.Write("end");
  EXPECT_EQ(vt::ReadBytes(folder / "StAlba5.MAR").size(), 100u);
  EXPECT_TRUE(t.Close());
  const Bytes b = vt::ReadBytes(folder / "StAlba5.MAR");
  EXPECT_EQ(std::string(b.begin(), b.end()), "Fajr  5:07\r\nend");
  EXPECT_EQ(disk.RewriteText(t, "a/b"), 3);
  EXPECT_FALSE(t.IsOpen());
}

TEST_F(DiskTest, TextLinesAreReadWithAnyLineEnd) {
  std::string text = "*\r\nx-5.5y36\nx1y2\rlast";
  text += "\r\n" + std::string(300, 'a') + "b\r\n" + "after\x1Ahidden\r\n";
  vt::WriteBytes(folder / "worldmap.vld", Bytes(text.begin(), text.end()));
  pc::TextReader r;
  ASSERT_EQ(disk.ResetText(r, "WORLDMAP.VLD"), 0);
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "*");
  EXPECT_EQ(lines[1], "x-5.5y36");
  EXPECT_EQ(lines[2], "x1y2");
  EXPECT_EQ(lines[3], "last");
  EXPECT_EQ(lines[4], std::string(255, 'a'));  // the rest of a long line is skipped
  EXPECT_EQ(lines[5], "after");                // Ctrl-Z ends the file
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(disk.ResetText(r, "nothing.vld"), 2);
}

TEST_F(DiskTest, TextLinesAcrossTheReadBuffersEdge) {
  // The reader takes the file 64 KB at a time: a CR LF split by the edge is one line end, and a
  // line longer than a buffer keeps its first characters.
  constexpr std::size_t kBuffer = 64 * 1024;
  std::string text(kBuffer - 1, 'x');
  text += "\r\nnext\r";
  text += std::string(2 * kBuffer, 'y') + "\nz";
  vt::WriteBytes(folder / "worldmap.vld", Bytes(text.begin(), text.end()));
  pc::TextReader r;
  ASSERT_EQ(disk.ResetText(r, "worldmap.vld"), 0);
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(lines[2], std::string(255, 'y'));
  EXPECT_EQ(lines[3], "z");
}

// A write that the disk refuses (here: the process may not grow a file beyond 100 bytes) is the
// run-time write error for a record file and a failed Close for a text file (the reports warn
// about it themselves); either way the old file survives it.
TEST_F(DiskTest, AFailedWriteIsRuntimeError101AndKeepsTheOldFile) {
  vt::WriteBytes(folder / "DATA.VLD", Bytes(10, 1));
  vt::WriteBytes(folder / "REPORT.TXT", Bytes(10, 2));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{100, 100};
    setrlimit(RLIMIT_FSIZE, &lim);
    int result = 0;
    pc::RecordFile f;
    if (disk.Rewrite(f, "DATA.VLD", 56) != 0) _exit(10);
    f.Write(Record(56, 3));
    f.Write(Record(56, 3));
    try {
      f.Close();
    } catch (const pc::RuntimeError& e) {
      if (e.code == 101) result |= 1;
    }
    pc::TextFile t;
    if (disk.RewriteText(t, "REPORT.TXT") != 0) _exit(11);
    for (int i = 0; i < 20000; ++i) t.WriteLn("a line of the report");
    if (t.Failed() && !t.Close()) result |= 2;
    _exit(result);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), Bytes(10, 1));
  EXPECT_EQ(vt::ReadBytes(folder / "REPORT.TXT"), Bytes(10, 2));
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"DATA.VLD", "REPORT.TXT"}));
}

// A save killed part way leaves its temporary file beside the real one; the next save of that name
// removes it once the process that made it is gone, and leaves a live process's file alone.
TEST_F(DiskTest, TemporaryFilesOfEndedRunsAreRemovedByTheNextSave) {
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string stale = ".DATA.VLD." + std::to_string(dead) + "-1.tmp";
  const std::string live = ".DATA.VLD." + std::to_string(getppid()) + "-1.tmp";
  const std::string other = ".DEFAULTS.VLD." + std::to_string(dead) + "-1.tmp";
  for (const std::string& name : {stale, live, other}) vt::WriteBytes(folder / name, Bytes(3, 9));
  pc::RecordFile f;
  ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 56), 0);
  f.Write(Record(56, 1));
  f.Close();
  std::vector<std::string> want{other, live, "DATA.VLD"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(FolderEntries(folder.Path()), want) << "only the ended run's file of this name goes";
}

}  // namespace

namespace {

// Runs `action` in a child that is killed after 5 s, so a read that blocks fails the test instead
// of hanging it. Returns the child's exit code, or -1 when it had to be stopped.
int WithinFiveSeconds(const std::function<int()>& action) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    _exit(action());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Anything but a regular file under a name is refused, at once (a named pipe with no writer would
// block a plain open for ever), with a line that says what it is; it is not replaced either.
TEST_F(DiskTest, AnythingButARegularFileIsRefusedAtOnceAndNamed) {
  ASSERT_EQ(mkfifo((folder / "DEFAULTS.VLD").c_str(), 0644), 0);
  fs::create_directory(folder / "DATA.VLD");
  fs::create_symlink("/dev/zero", folder / "worldmap.vld");
  struct Case {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"DEFAULTS.VLD", "DEFAULTS.VLD is a named pipe, not a file"},
      {"DATA.VLD", "DATA.VLD is a folder, not a file"},
      {"worldmap.vld", "worldmap.vld is a device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int code = WithinFiveSeconds([&] {
      pc::RecordFile f;
      pc::TextReader t;
      return (disk.Reset(f, c.name, 1) == pc::io::kAccessDenied ? 1 : 0) |
             (disk.ResetText(t, c.name) == pc::io::kAccessDenied ? 2 : 0);
    });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(disk.ReadRefusal(c.name), c.refusal);
    pc::RecordFile g;
    EXPECT_EQ(disk.Rewrite(g, c.name, 1), pc::io::kAccessDenied);
  }
  EXPECT_EQ(fs::status(folder / "DEFAULTS.VLD").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(folder / "worldmap.vld"));
  // A file that is there and readable, or one that is missing, has nothing to say.
  vt::WriteBytes(folder / "PLAIN", Bytes{1});
  EXPECT_EQ(disk.ReadRefusal("PLAIN"), "");
  EXPECT_EQ(disk.ReadRefusal("MISSING"), "");
  if (geteuid() != 0) {
    fs::permissions(folder / "PLAIN", fs::perms::none);
    EXPECT_EQ(disk.ReadRefusal("PLAIN"), "No permission to read PLAIN");
  }
}

TEST_F(DiskTest, ATextFileIsReadUpToItsLimit) {
  vt::WriteBytes(folder / "worldmap.vld", {'a', '\n', 'b', 'b', '\n', 'c', '\n'});
  pc::TextReader t;
  ASSERT_EQ(disk.ResetText(t, "worldmap.vld", 4), 0);
  std::string line;
  std::vector<std::string> lines;
  while (t.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "bb"}));
}

// The copy of a damaged file is whole before it replaces an older copy, and nothing else is left.
TEST_F(DiskTest, KeepCopyMakesAWholeCopyThatReplacesAnOlderOne) {
  Bytes content(200000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
  vt::WriteBytes(folder / "DATA.VLD", content);
  vt::WriteBytes(folder / "DATA.BAK", Bytes{1, 2, 3});
  EXPECT_EQ(disk.KeepCopy("DATA.VLD", "DATA.BAK"), 0);
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.BAK"), content);
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.VLD"), content);
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"DATA.BAK", "DATA.VLD"}));
  EXPECT_EQ(disk.KeepCopy("MISSING", "MISSING.BAK"), pc::io::kFileNotFound);
  // A read-only copy is not replaced, as no read-only file is.
  fs::permissions(folder / "DATA.BAK", fs::perms::owner_read);
  vt::WriteBytes(folder / "DATA.VLD", Bytes{9});
  EXPECT_EQ(disk.KeepCopy("DATA.VLD", "DATA.BAK"), pc::io::kAccessDenied);
  EXPECT_EQ(vt::ReadBytes(folder / "DATA.BAK"), content);
}

// The folder's lock keeps out a second holder until the first lets go, also across a file being
// replaced by rename in between.
TEST_F(DiskTest, TheFolderLockKeepsASecondHolderWaiting) {
  std::atomic<bool> second{false};
  std::thread other;
  {
    const pc::FolderLock first = disk.LockFolder();
    ASSERT_TRUE(first.Held());
    pc::RecordFile f;
    ASSERT_EQ(disk.Rewrite(f, "DATA.VLD", 1), 0);
    f.Write(Bytes{1});
    f.Close();
    other = std::thread([&] {
      const pc::FolderLock lock = pc::Disk(folder.Path()).LockFolder();
      second = lock.Held();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(second) << "the second lock was taken while the first was held";
  }
  other.join();
  EXPECT_TRUE(second);
  // A folder that is gone gives a lock that is not held, at once.
  EXPECT_FALSE(pc::Disk(folder / "NOWHERE").LockFolder().Held());
}

}  // namespace
