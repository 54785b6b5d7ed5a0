// The long monkey run, started by hand (make monkey-long). Settings come from the environment:
//   KEYS     keys to type (10000000)
//   VALDRUNE_SEED  the random stream (1); a finding names its seed and key so it can be replayed
//   START    shipped, empty or both (both: half the keys from each)
//   PRINTER  ready, notready or both (both)
//   DAMAGE   1: damage the program's files before some starts (0)
// Prints progress and the figures; exit code 1 when something was found.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "monkey/monkey.h"
#include "support/seed.h"

namespace {

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}

}  // namespace

int main() {
  const std::uint64_t keys = std::stoull(Env("KEYS", "10000000"));
  const std::uint64_t seed = vt::TestSeed(1, "monkey-long");
  const std::string start = Env("START", "both");
  const std::string printer = Env("PRINTER", "both");
  const std::filesystem::path data = Env("DATA_DIR", VALDRUNE_SOURCE_DIR "/data");

  monkey::Options o;
  o.seed = seed;
  o.printer = printer == "ready"      ? monkey::PrinterMode::kReady
              : printer == "notready" ? monkey::PrinterMode::kNotReady
                                      : monkey::PrinterMode::kBoth;
  o.reportEvery = 100000;
  o.log = &std::cout;
  o.watchdogSeconds = 300;
  o.damageFiles = Env("DAMAGE", "0") == "1";

  int found = 0;
  std::uint64_t total = 0;
  for (const bool shipped : {true, false}) {
    if ((start == "shipped" && !shipped) || (start == "empty" && shipped)) continue;
    o.keys = start == "both" ? keys / 2 : keys;
    o.shippedData = shipped ? data : std::filesystem::path();
    if (!shipped) o.seed = seed + 1;
    std::cout << "start: " << (shipped ? "shipped atlas and map" : "empty folder") << ", seed "
              << o.seed << ", " << o.keys << " keys" << std::endl;
    const monkey::Report r = monkey::Run(o);
    total += r.keys;
    std::cout << "keys " << r.keys << ", program starts " << r.runs << ", ended by the user "
              << r.exits << ", keys on graphics screens " << r.graphics
              << ", runs that saved a file " << r.saves << ", starts on a damaged file "
              << r.damaged << ", printer jobs " << r.rawJobs << " dumps and " << r.textJobs
              << " timetables, findings " << r.findings.size() << "\nkeys on the menu "
              << r.activityKeys[0] << "; in activities 1..7:";
    for (int a = 1; a <= 7; ++a) std::cout << " " << r.activityKeys[static_cast<std::size_t>(a)];
    std::cout << std::endl;
    if (std::getenv("SHOW_LAST") != nullptr) std::cout << r.lastScreen;
    for (const std::string& f : r.findings) std::cout << "FINDING:\n" << f << std::endl;
    found += static_cast<int>(r.findings.size());
  }
  std::cout << "total keys " << total << ", findings " << found << std::endl;
  return found == 0 ? 0 : 1;
}
