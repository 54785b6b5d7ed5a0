// Short fixed-seed monkey runs of the whole program: from the shipped atlas and from an empty
// folder, with the printer ready, not ready, and going on and off, and with the program's files
// damaged between some of the starts. VALDRUNE_SEED gives every case that seed instead.
#include "monkey/monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/seed.h"

namespace {

struct Case {
  const char* name;
  bool shipped;
  monkey::PrinterMode printer;
  std::uint64_t seed;
  std::uint64_t keys;
  bool damage = false;
};

class MonkeyRun : public testing::TestWithParam<Case> {};

TEST_P(MonkeyRun, NeverCrashesHangsOrDamagesAFile) {
  const Case& c = GetParam();
  monkey::Options o;
  o.seed = vt::TestSeed(c.seed, std::string("monkey ") + c.name);
  RecordProperty("seed", std::to_string(o.seed));
  o.keys = c.keys;
  if (c.shipped) o.shippedData = std::filesystem::path(VALDRUNE_SOURCE_DIR) / "data";
  o.printer = c.printer;
  o.watchdogSeconds = 120;
  o.damageFiles = c.damage;
  const monkey::Report r = monkey::Run(o);
  for (const std::string& f : r.findings) ADD_FAILURE() << f;
  EXPECT_GE(r.keys, c.keys);
  // The run went through restarts and the graphics screens, not only the menu.
  EXPECT_GT(r.runs, 1u);
  EXPECT_GT(r.graphics, 0u);
  EXPECT_GT(r.saves, 0u);
  if (c.damage) {
    EXPECT_GT(r.damaged, 0u) << "of " << r.runs << " starts";
  }
}

using monkey::PrinterMode;
INSTANTIATE_TEST_SUITE_P(
    FixedSeeds, MonkeyRun,
    testing::Values(Case{"ShippedPrinterReady", true, PrinterMode::kReady, 1, 20000},
                    Case{"ShippedPrinterNotReady", true, PrinterMode::kNotReady, 2, 20000},
                    Case{"EmptyFolderPrinterReady", false, PrinterMode::kReady, 3, 20000},
                    Case{"EmptyFolderPrinterOnAndOff", false, PrinterMode::kBoth, 4, 20000},
                    Case{"ShippedFilesDamagedNowAndThen", true, PrinterMode::kBoth, 5, 20000,
                         true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
