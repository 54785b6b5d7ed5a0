// Building the printer dumps of a full 640 x 480 screen, and drawing into the framebuffer.

#include <benchmark/benchmark.h>

#include "gfxprint/dumps.h"
#include "pc/bgi.h"

namespace {

vd::PixelRaster Picture() {
  vd::PixelRaster r(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((x ^ y) % 7 == 0) r.Set(x, y, 1 + (x + y) % 15);
  return r;
}

void BM_EpsonPortrait(benchmark::State& state) {
  const auto pic = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(vd::EpsonBytes(pic, 1, 0));
  state.SetBytesProcessed(state.iterations() * 38764);
}
BENCHMARK(BM_EpsonPortrait);

void BM_EpsonLandscape(benchmark::State& state) {
  const auto pic = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(vd::EpsonBytes(pic, 0, 1));
}
BENCHMARK(BM_EpsonLandscape);

void BM_LaserJetPortrait(benchmark::State& state) {
  const auto pic = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(vd::LaserJetBytes(pic, 0));
}
BENCHMARK(BM_LaserJetPortrait);

void BM_LaserJetLandscape(benchmark::State& state) {
  const auto pic = Picture();
  for (auto _ : state) benchmark::DoNotOptimize(vd::LaserJetBytes(pic, 1));
}
BENCHMARK(BM_LaserJetLandscape);

pc::Bgi Started() {
  pc::Bgi g;
  g.registerbgidriver(pc::kEgaVgaDriverImage);
  int d = pc::DETECT, m = 0;
  g.initgraph(d, m, "");
  return g;
}

// A full screen of lines and text, about what the graph draws.
void BM_DrawLinesAndText(benchmark::State& state) {
  pc::Bgi g = Started();
  for (auto _ : state) {
    g.cleardevice();
    g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
    for (int i = 0; i <= 12; ++i) {
      g.line(20, 10 + i * 35, 625, 10 + i * 35);
      g.line(20 + i * 46, 439, 20 + i * 46, 10);
    }
    g.setlinestyle(pc::SOLID_LINE, 0, pc::NORM_WIDTH);
    for (int i = 0; i < 432; ++i) g.circle(20 + i, 10 + i % 400, 2);
    for (int r = 0; r < 60; ++r) g.outtextxy(0, r * 8, "[P]rintout, [B]&W Display, SPACE BAR");
    benchmark::DoNotOptimize(g.Pixels().data());
  }
}
BENCHMARK(BM_DrawLinesAndText);

}  // namespace
