// A save killed at any instant leaves the old file or the new one, byte for byte. The save driver
// saves in a loop through the program's own save code; it is killed with SIGKILL at random
// moments, many times over. The moments come from a seed that is printed; VALDRUNE_SEED=N repeats
// them. (tests/e2e/kill_saves.sh does the same to the program itself on a terminal.)
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "crash_contents.h"
#include "support/headless_pc.h"
#include "support/seed.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

#ifdef VALDRUNE_SAVE_DRIVER
constexpr const char* kDriver = VALDRUNE_SAVE_DRIVER;
#else
constexpr const char* kDriver = "";
#endif

pid_t StartDriver(const fs::path& folder, const char* mode) {
  const std::string dir = folder.string();
  char* argv[] = {const_cast<char*>(kDriver), const_cast<char*>(dir.c_str()),
                  const_cast<char*>(mode), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, kDriver, nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

struct Outcome {
  int old_content = 0, new_content = 0, torn = 0;
};

// Lets the driver run for a random while, kills it, and sorts what is left.
Outcome KillWhileSaving(const fs::path& file, const char* mode, const Bytes& first,
                        const Bytes& second, int rounds) {
  const fs::path folder = file.parent_path();
  // How long a few saves take here, so that the kills land before, during and after them.
  const auto t0 = std::chrono::steady_clock::now();
  {
    const pid_t pid = StartDriver(folder, mode);
    EXPECT_GT(pid, 0);
    while (vt::ReadBytes(file) != second) {
      if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(10)) {
        ADD_FAILURE() << "the driver saved nothing in 10 s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  const auto first_save = std::chrono::steady_clock::now() - t0;
  const auto span_us = std::max<long>(
      2000, 3 * std::chrono::duration_cast<std::chrono::microseconds>(first_save).count());

  const std::uint64_t seed = vt::TestSeed(20260222, std::string("crash test ") + mode);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  std::uniform_int_distribution<long> wait_us(0, span_us);
  Outcome out;
  for (int i = 0; i < rounds; ++i) {
    vt::WriteBytes(file, first);
    const pid_t pid = StartDriver(folder, mode);
    if (pid <= 0) {
      ADD_FAILURE() << "cannot start " << kDriver;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the driver stopped by itself: " << status;
    const Bytes now = vt::ReadBytes(file);
    if (now == first) {
      ++out.old_content;
    } else if (now == second) {
      ++out.new_content;
    } else {
      ++out.torn;
      ADD_FAILURE() << "round " << i << ": the file is neither: " << now.size() << " bytes";
    }
  }
  return out;
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(kDriver).empty() || !fs::exists(kDriver)) GTEST_SKIP() << "no save driver";
  }
  vt::ScratchFolder folder;
};

TEST_F(CrashTest, DefaultsFileIsAlwaysTheOldOrTheNewOne) {
  const Outcome o =
      KillWhileSaving(folder / "DEFAULTS.VLD", "defaults", crash::DefaultsContent(false),
                      crash::DefaultsContent(true), 150);
  EXPECT_EQ(o.torn, 0);
  // Both ends were reached: some kills came before a save was complete, some after.
  EXPECT_GT(o.old_content, 0);
  EXPECT_GT(o.new_content, 0);
}

TEST_F(CrashTest, ReportFileIsAlwaysTheOldOrTheNewOne) {
  const Outcome o = KillWhileSaving(folder / crash::kReportFileName, "report",
                                    crash::ReportContent(false), crash::ReportContent(true), 150);
  EXPECT_EQ(o.torn, 0);
  EXPECT_GT(o.old_content, 0);
  EXPECT_GT(o.new_content, 0);
}

TEST_F(CrashTest, RecordFileIsAlwaysTheOldOrTheNewOne) {
  const Outcome o = KillWhileSaving(folder / crash::kRecordFileName, "records",
                                    crash::RecordContent(false), crash::RecordContent(true), 150);
  EXPECT_EQ(o.torn, 0);
  EXPECT_GT(o.old_content, 0);
  EXPECT_GT(o.new_content, 0);
}

}  // namespace
