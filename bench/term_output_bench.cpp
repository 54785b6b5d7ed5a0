// Bytes sent to the terminal when the main menu's highlight moves by one item, and the time the
// renderer takes for it. The target is well under 300 bytes per move.

#include <benchmark/benchmark.h>

#include "app/main_program.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/host_printer.h"
#include "pc/keyboard.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "term/renderer.h"
#include "term/screen.h"

namespace {

struct NoKeys : pc::Keyboard {
  int ReadKey() override { return pc::key::kEnter; }
  bool KeyPressed() override { return false; }
};
struct NoClock : pc::Clock {
  void Delay(int) override {}
};

// The menu with the highlight on item 2, and on item 3 after one Down.
std::pair<pc::Crt, pc::Crt> MenuScreens() {
  pc::Crt crt;
  NoKeys keys;
  NoClock clock;
  pc::Bgi bgi;
  const auto printer = pc::MakeFilePrinter("/dev/null");
  pc::Disk disk(".");
  vd::Program p(vd::Devices{crt, keys, clock, bgi, *printer, disk});
  p.g.MonitorType = 'C';
  p.g.VersionText = "Version 2.5";
  p.g.MenuCreditLine = "   Prayer times and Qibla, anywhere on Earth";
  crt.TextBackground(1);
  crt.TextColor(15);
  vd::DrawMainMenu(p, 2, true);
  vd::DrawMainMenu(p, 2, false);  // the menu redraws its items after every key
  pc::Crt before = crt;
  vd::DrawMainMenu(p, 3, false);
  return {before, crt};
}

void BM_MenuHighlightMove(benchmark::State& state, term::ColourMode mode) {
  const auto [before, after] = MenuScreens();
  const term::Frame a = term::TextFrame(before, 80, 25);
  const term::Frame b = term::TextFrame(after, 80, 25);
  term::CellRenderer renderer(mode);
  renderer.Render(a);
  std::size_t bytes = 0, moves = 0;
  bool at_b = false;
  for (auto _ : state) {
    const std::string out = renderer.Render(at_b ? a : b);
    at_b = !at_b;
    bytes += out.size();
    ++moves;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_move"] = static_cast<double>(bytes) / static_cast<double>(moves);
}

void BM_MenuFirstPaint(benchmark::State& state, term::ColourMode mode) {
  const term::Frame a = term::TextFrame(MenuScreens().first, 80, 25);
  std::size_t bytes = 0;
  for (auto _ : state) {
    term::CellRenderer renderer(mode);
    const std::string out = renderer.Render(a);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(BM_MenuHighlightMove, direct, term::ColourMode::kDirect);
BENCHMARK_CAPTURE(BM_MenuHighlightMove, ansi16, term::ColourMode::kAnsi16);
BENCHMARK_CAPTURE(BM_MenuHighlightMove, ansi8, term::ColourMode::kAnsi8);
BENCHMARK_CAPTURE(BM_MenuFirstPaint, direct, term::ColourMode::kDirect);
BENCHMARK_CAPTURE(BM_MenuFirstPaint, ansi16, term::ColourMode::kAnsi16);

}  // namespace
