// Bytes and time to encode one 640 x 480 graphics screen for the terminal: sixel (at the size
// shown on an 80 x 25 terminal of 10 x 20 pixel cells), kitty (PNG, scaled by the terminal) and
// Unicode half blocks on 80 x 25 cells (including the renderer's full repaint).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "term/blocks.h"
#include "term/colours.h"
#include "term/picture.h"
#include "term/renderer.h"

namespace {

// Something like the prayer-time graph: a dark screen, a frame, a grid, curves and some text.
std::vector<std::uint8_t> GraphLikeScreen() {
  constexpr int w = 640, h = 480;
  std::vector<std::uint8_t> px(w * h, 0);
  auto set = [&](int x, int y, int c) {
    if (x >= 0 && x < w && y >= 0 && y < h) px[y * w + x] = static_cast<std::uint8_t>(c);
  };
  for (int x = 40; x < 620; ++x) set(x, 40, 15), set(x, 440, 15);
  for (int y = 40; y <= 440; ++y) set(40, y, 15), set(619, y, 15);
  for (int gx = 40; gx < 620; gx += 48)
    for (int y = 40; y < 440; y += 2) set(gx, y, 7);
  for (int curve = 0; curve < 9; ++curve)
    for (int x = 41; x < 619; ++x)
      set(x, 80 + curve * 40 + static_cast<int>(25 * std::sin(x / 92.0 + curve)), 1 + curve);
  for (int i = 0; i < 60; ++i)  // glyph-like specks along the axes
    for (int k = 0; k < 8; ++k) set(44 + i * 9 + (k % 3), 450 + k, 14);
  return px;
}

const std::vector<std::uint8_t>& Screen() {
  static const std::vector<std::uint8_t> px = GraphLikeScreen();
  return px;
}

void BM_Sixel(benchmark::State& state) {
  const term::IndexedImage image{640, 480, Screen()};
  const term::Placement at = term::PlacePicture(80, 25, 10, 20);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto scaled = term::ScaleIndexed(image, at.pixels.w, at.pixels.h);
    const std::string out =
        term::EncodeSixel(term::IndexedImage{at.pixels.w, at.pixels.h, scaled}, term::kVgaRgb);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SixelNative(benchmark::State& state) {
  const term::IndexedImage image{640, 480, Screen()};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = term::EncodeSixel(image, term::kVgaRgb);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Kitty(benchmark::State& state) {
  const term::IndexedImage image{640, 480, Screen()};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = term::EncodeKitty(image, term::kVgaRgb, 64, 24);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Blocks(benchmark::State& state, term::ColourMode mode) {
  const term::IndexedImage image{640, 480, Screen()};
  std::size_t bytes = 0;
  for (auto _ : state) {
    term::CellRenderer renderer(mode);
    const std::string out = renderer.Render(term::BlocksFrame(image, term::kVgaRgb, 80, 25));
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Sixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixelNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kitty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blocks, ansi16, term::ColourMode::kAnsi16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Blocks, direct, term::ColourMode::kDirect)->Unit(benchmark::kMillisecond);

}  // namespace
