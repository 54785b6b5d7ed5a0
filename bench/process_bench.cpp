// Whole processes, as a script or a status bar runs them: the program as users run it (installed
// with `cmake --install --strip` into a scratch prefix, its data seeded from there into a scratch
// user folder) beside Debian's ipraytime (package itools) doing the same work, for GREENWICH (no
// zone) and CAIRO (its zone's clock). Each benchmark is one pair: every iteration runs both, in
// turns (valdrune first, then ipraytime first), so that a busy moment of the machine falls on both
// alike, and reports the medians of each (valdrune_ms, ipraytime_ms) and the median of the pairs'
// ratios (ratio = valdrune / ipraytime); the time column is valdrune's.
//   warm: the files already in the page cache, as for a command run again;
//   cold: each run after its program's files are evicted from the page cache with
//         posix_fadvise(POSIX_FADV_DONTNEED) (the binary; for ipraytime also the libraries of
//         its own, libitl, not the C library every program keeps in memory), so that it pays for
//         reading them from the disk, as the first start of the day does.
// Run it on one core, e.g.  taskset -c 2 bench/process_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Program {
  std::vector<std::string> Argv;
  int ExitCode = 0;                // ipraytime --help exits with 10
  std::vector<fs::path> OwnFiles;  // what a cold run evicts first
};

// Runs argv in `folder` with `env`, its output thrown away; its wall time, or nothing when it
// could not be run or did not exit with `exit_code`.
std::optional<double> RunOnce(const std::vector<std::string>& argv, int exit_code,
                              const fs::path& folder, const std::vector<std::string>& env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return std::nullopt;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != exit_code) return std::nullopt;
  return seconds;
}

// The standard output of a command (for ldd), empty when it fails.
std::string OutputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

void Evict(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

// Pages of the file in the page cache.
long ResidentPages(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  long resident = -1;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    void* map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (map != MAP_FAILED) {
      const long page = sysconf(_SC_PAGESIZE);
      std::vector<unsigned char> in((static_cast<std::size_t>(st.st_size) + page - 1) / page);
      if (mincore(map, static_cast<std::size_t>(st.st_size), in.data()) == 0)
        resident = static_cast<long>(
            std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
      munmap(map, static_cast<std::size_t>(st.st_size));
    }
  }
  close(fd);
  return resident;
}

// The scratch prefix the program is installed into, its user folder and the environment; made
// once, removed at exit.
struct Scratch {
  fs::path Root, Binary, Folder;
  std::vector<std::string> Env;
  std::vector<fs::path> IpraytimeFiles;
  std::string Error;
  bool Evicts = false;

  Scratch() {
    Root = fs::temp_directory_path() / ("valdrune-process-bench-" + std::to_string(getpid()));
    Folder = Root / "run";
    fs::create_directories(Folder);
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).substr(0, 14) != "VALDRUNE_HOME=") Env.emplace_back(*e);
    Env.push_back("VALDRUNE_HOME=" + (Root / "home").string());
    const std::vector<std::string> install{VALDRUNE_CMAKE, "--install",   VALDRUNE_BUILD_DIR,
                                           "--prefix",     Root.string(), "--strip"};
    Binary = Root / "bin" / "valdrune";
    if (!RunOnce(install, 0, Folder, Env) || !fs::exists(Binary)) {
      Error = "cannot install the program: cmake --install " VALDRUNE_BUILD_DIR " failed";
      return;
    }
    // ipraytime's own files: the binary and its libraries but the C runtime's.
    const std::string ipraytime = OutputOf("command -v ipraytime");
    if (!ipraytime.empty()) {
      IpraytimeFiles.emplace_back(ipraytime.substr(0, ipraytime.find('\n')));
      std::istringstream lines(OutputOf("ldd " + IpraytimeFiles.front().string()));
      for (std::string line; std::getline(lines, line);) {
        const std::size_t arrow = line.find("=> /");
        if (arrow == std::string::npos) continue;
        const std::string path = line.substr(arrow + 3, line.find(" (", arrow) - arrow - 3);
        const std::string name = fs::path(path).filename().string();
        if (name.rfind("libc.so", 0) != 0 && name.rfind("libm.so", 0) != 0)
          IpraytimeFiles.emplace_back(path);
      }
    }
    // The program's first start seeds the user folder; then a check that eviction works here.
    RunOnce({Binary.string(), "--version"}, 0, Folder, Env);
    Evict(Binary);
    Evicts = ResidentPages(Binary) == 0;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_Pair(benchmark::State& state, std::vector<std::string> valdrune_args,
             std::vector<std::string> ipraytime_args, int ipraytime_exit, bool cold) {
  Scratch& s = TheScratch();
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  if (cold && !s.Evicts) {
    state.SkipWithError("posix_fadvise does not evict the binary's pages here: no cold runs");
    return;
  }
  valdrune_args.insert(valdrune_args.begin(), s.Binary.string());
  ipraytime_args.insert(ipraytime_args.begin(), "ipraytime");
  const Program programs[2] = {{valdrune_args, 0, {s.Binary}},
                               {ipraytime_args, ipraytime_exit, s.IpraytimeFiles}};
  for (const Program& p : programs) {
    if (!RunOnce(p.Argv, p.ExitCode, s.Folder, s.Env)) {
      state.SkipWithError(("cannot run " + p.Argv[0] + " " + p.Argv[1]).c_str());
      return;
    }
  }
  std::vector<double> times[2], ratios;
  int turn = 0;
  for (auto _ : state) {
    double t[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const int i = (turn + k) % 2;
      if (cold)
        for (const fs::path& f : programs[i].OwnFiles) Evict(f);
      t[i] = RunOnce(programs[i].Argv, programs[i].ExitCode, s.Folder, s.Env).value_or(0);
    }
    turn ^= 1;
    state.SetIterationTime(t[0]);
    times[0].push_back(t[0]);
    times[1].push_back(t[1]);
    if (t[1] > 0) ratios.push_back(t[0] / t[1]);
  }
  state.counters["valdrune_ms"] = Median(times[0]) * 1e3;
  state.counters["ipraytime_ms"] = Median(times[1]) * 1e3;
  state.counters["ratio"] = Median(ratios);
}

// GREENWICH is 51:32 N 0:00 on UT in December; CAIRO 30:03 N 31:15 E on UT+2.
const std::vector<std::string> kGreenwich = {"--latitude", "51.5333",   "--longitude",
                                             "0",          "--utcdiff", "0"};
const std::vector<std::string> kCairo = {"--latitude", "30.05",     "--longitude",
                                         "31.25",      "--utcdiff", "2"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Pair {
  const char* Name;
  std::vector<std::string> Valdrune, Ipraytime;
  int IpraytimeExit = 0;
};

const bool kRegistered = [] {
  const Pair pairs[] = {
      {"day_GREENWICH",
       {"day", "GREENWICH", "2026-12-22"},
       Join({"--date", "20261222"}, kGreenwich)},
      {"day_CAIRO", {"day", "CAIRO", "2026-12-22"}, Join({"--date", "20261222"}, kCairo)},
      {"month_GREENWICH",
       {"month", "GREENWICH", "2026-12"},
       Join({"--date", "20261201", "--month", "12"}, kGreenwich)},
      {"month_CAIRO",
       {"month", "CAIRO", "2026-12"},
       Join({"--date", "20261201", "--month", "12"}, kCairo)},
      {"year_CAIRO", {"year", "CAIRO", "2026"}, Join({"--year", "2026"}, kCairo)},
      {"year_CAIRO_csv",
       {"year", "CAIRO", "2026", "--format", "csv"},
       Join({"--year", "2026"}, kCairo)},
      // What a status bar runs every few seconds: the next prayer of today, beside ipraytime's
      // today.
      {"next_CAIRO", {"next", "CAIRO"}, kCairo},
      // The floor: a start that computes nothing (ipraytime has no --version; --help exits 10).
      {"version", {"--version"}, {"--help"}, 10},
  };
  for (const Pair& p : pairs)
    for (const bool cold : {false, true})
      benchmark::RegisterBenchmark((std::string(p.Name) + (cold ? "/cold" : "/warm")).c_str(),
                                   BM_Pair, p.Valdrune, p.Ipraytime, p.IpraytimeExit, cold)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
