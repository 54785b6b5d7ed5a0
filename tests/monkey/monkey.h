#pragma once
// The monkey: the whole program on a headless PC, fed a seeded random stream of keys that leans
// toward the keys the screen in front of it uses. Each time the program ends it starts again on
// the same folder, as a user would. After every run the atlas and the defaults must still read
// cleanly and nothing may have been written outside the working folder.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace monkey {

enum class PrinterMode { kReady, kNotReady, kBoth };

struct Options {
  std::uint64_t seed = 1;
  std::uint64_t keys = 20000;
  // Start with the shipped DATA.VLD and worldmap.vld copied from data/ in this folder; empty:
  // start from an empty folder.
  std::filesystem::path shippedData;
  PrinterMode printer = PrinterMode::kBoth;
  // Before some program starts, damage DATA.VLD, DEFAULTS.VLD or worldmap.vld. The program must
  // cope, and must leave such a file as it is or write a sound one.
  bool damageFiles = false;
  // Progress lines every so many keys (0: none).
  std::uint64_t reportEvery = 0;
  std::ostream* log = nullptr;
  // A run that consumes no key for this long (wall clock) is taken for a hang in a loop that
  // neither reads the keyboard nor pauses: the process reports and aborts.
  int watchdogSeconds = 300;
};

struct Report {
  std::uint64_t keys = 0;      // keys consumed
  std::uint64_t runs = 0;      // program starts
  std::uint64_t exits = 0;     // runs that ended by the closing notice or a halt
  std::uint64_t graphics = 0;  // keys read while the graphics screen was up
  std::uint64_t damaged = 0;   // program starts on a file the monkey damaged
  std::uint64_t saves = 0;     // runs after which DATA.VLD or DEFAULTS.VLD had changed
  std::uint64_t rawJobs = 0;   // graphics dumps that reached the printer
  std::uint64_t textJobs = 0;  // timetables printed
  // Keys read inside each main-menu activity 1..7 (0: on the menu itself).
  std::array<std::uint64_t, 9> activityKeys{};
  std::string lastScreen;             // the screen when the keys ran out
  std::vector<std::string> findings;  // empty when all went well; else what, where and the screen
};

Report Run(const Options& options);

}  // namespace monkey
