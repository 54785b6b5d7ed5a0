// Whole processes, as a script runs them: `valdrune day` and `valdrune month` beside Debian's
// ipraytime (package itools) doing the same work, for GREENWICH (no zone) and CAIRO (its zone's
// clock). Each iteration starts the program, waits for it and counts the wall time; run with
//   bench/process_bench --benchmark_repetitions=25 --benchmark_enable_random_interleaving=true
// so that the pairs take turns and a busy moment of the machine falls on both alike. The program
// is the build's own valdrune, run in a scratch folder holding the shipped atlas.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The scratch folder with DATA.VLD and ZONES.VLD, made once.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("valdrune-process-bench-" + std::to_string(getpid()));
    fs::create_directories(f);
    for (const char* name : {"DATA.VLD", "ZONES.VLD"})
      fs::copy_file(fs::path(VALDRUNE_SOURCE_DIR) / "data" / name, f / name,
                    fs::copy_options::overwrite_existing);
    return f;
  }();
  return folder;
}

// Runs argv in the folder with its output thrown away; false when it could not be run or failed.
bool RunOnce(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, Folder().c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Process(benchmark::State& state, std::vector<std::string> argv) {
  if (!RunOnce(argv)) {
    state.SkipWithError(("cannot run " + argv[0]).c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RunOnce(argv);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

const std::string kValdrune = VALDRUNE_BINARY;

// GREENWICH is 51:32 N 0:00 on UT in December; CAIRO 30:03 N 31:15 E on UT+2.
BENCHMARK_CAPTURE(BM_Process, day_GREENWICH_valdrune,
                  std::vector<std::string>{kValdrune, "day", "GREENWICH", "2026-12-22"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, day_GREENWICH_ipraytime,
                  std::vector<std::string>{"ipraytime", "--date", "20261222", "--latitude",
                                           "51.5333", "--longitude", "0", "--utcdiff", "0"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, month_GREENWICH_valdrune,
                  std::vector<std::string>{kValdrune, "month", "GREENWICH", "2026-12"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, month_GREENWICH_ipraytime,
                  std::vector<std::string>{"ipraytime", "--date", "20261201", "--month", "12",
                                           "--latitude", "51.5333", "--longitude", "0", "--utcdiff",
                                           "0"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, day_CAIRO_valdrune,
                  std::vector<std::string>{kValdrune, "day", "CAIRO", "2026-12-22"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, day_CAIRO_ipraytime,
                  std::vector<std::string>{"ipraytime", "--date", "20261222", "--latitude", "30.05",
                                           "--longitude", "31.25", "--utcdiff", "2"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, month_CAIRO_valdrune,
                  std::vector<std::string>{kValdrune, "month", "CAIRO", "2026-12"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Process, month_CAIRO_ipraytime,
                  std::vector<std::string>{"ipraytime", "--date", "20261201", "--month", "12",
                                           "--latitude", "30.05", "--longitude", "31.25",
                                           "--utcdiff", "2"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
