// Bytes and time to encode the real graphics screens for the terminal: the year graph of
// GREENWICH and its Qibla globe, drawn by the program's own code on a PC nobody watches. Sixel at
// the size shown on an 80 x 25 terminal of 10 x 20 pixel cells (the screen's own 640 x 480) and
// on a 200 x 60 xterm (13 x 27 cells, within its 1000 x 1000 limit); kitty (PNG, scaled by the
// terminal); block symbols through chafa with the screen's words on 80 x 25 and 200 x 60 cells
// (including the renderer's full repaint); and chafa's own sixel and kitty encoders on the same
// pictures, against which ours were measured.

#include <benchmark/benchmark.h>
#include <chafa.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screen_picture.h"
#include "pc/bgi.h"
#include "pc/crt.h"
#include "pc/keyboard.h"
#include "shell/program.h"
#include "support/greenwich_screens.h"
#include "symbols/chafa_cells.h"
#include "term/colours.h"
#include "term/picture.h"
#include "term/renderer.h"
#include "term/symbol_helper.h"
#include "term/symbols.h"

namespace {

enum class Screen { kGraph, kGlobe };

// The screen drawn for GREENWICH from the shipped atlas and world map.
pc::Bgi Draw(Screen screen) {
  std::string text;  // the text screen, for the message when no graphics screen came up
  const std::optional<pc::Bgi> shot = vd::FirstGraphicsScreen(
      std::filesystem::path(VALDRUNE_SOURCE_DIR) / "data",
      screen == Screen::kGraph ? std::deque<int>{pc::key::kEnter, pc::key::kSpace}
                               : std::deque<int>{pc::key::kSpace},
      [screen, &text](vd::Program& p) {
        vt::DrawGreenwichScreen(p, screen == Screen::kGraph);
        for (int r = 1; r <= pc::Crt::kRows; ++r) {
          for (int c = 1; c <= pc::Crt::kCols; ++c) text += static_cast<char>(p.crt.At(c, r).ch);
          text += '\n';
        }
      });
  if (!shot) throw std::runtime_error("the screen was not drawn; the text screen shows:\n" + text);
  return *shot;
}

const pc::Bgi& Shot(Screen screen) {
  static const pc::Bgi graph = Draw(Screen::kGraph), globe = Draw(Screen::kGlobe);
  return screen == Screen::kGraph ? graph : globe;
}

term::IndexedImage Image(const pc::Bgi& g) {
  return term::IndexedImage{g.Width(), g.Height(), g.Pixels()};
}

void Sixel(benchmark::State& state, Screen screen, const term::Placement& at) {
  const pc::Bgi& g = Shot(screen);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto scaled = term::ScaleIndexed(Image(g), at.pixels.w, at.pixels.h);
    const std::string out =
        term::EncodeSixel(term::IndexedImage{at.pixels.w, at.pixels.h, scaled}, g.PaletteRgb());
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The same pictures through chafa's own encoders, for comparison: the screen handed to it as
// RGBA at the size it is shown (chafa would otherwise smooth the one-pixel lines away), chafa
// choosing the palette and writing the sixel or kitty sequence.
std::string ChafaPicture(const pc::Bgi& g, const term::Placement& at, ChafaPixelMode mode,
                         ChafaTermInfo* info) {
  const auto scaled = term::ScaleIndexed(Image(g), at.pixels.w, at.pixels.h);
  const auto palette = g.PaletteRgb();
  std::vector<std::uint8_t> rgba(scaled.size() * 4);
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    const std::uint32_t rgb = palette[scaled[i] & 15];
    rgba[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(rgb);
    rgba[4 * i + 3] = 0xFF;
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, mode);
  chafa_canvas_config_set_geometry(config, at.cols, at.rows);
  chafa_canvas_config_set_cell_geometry(config, at.pixels.w / at.cols, at.pixels.h / at.rows);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), at.pixels.w,
                               at.pixels.h, at.pixels.w * 4);
  GString* out = chafa_canvas_print(canvas, info);
  std::string bytes(out->str, out->len);
  g_string_free(out, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return bytes;
}

ChafaTermInfo* TermInfo(const char* term) {
  const char* env[] = {term, nullptr};
  return chafa_term_db_detect(chafa_term_db_get_default(), const_cast<gchar**>(env));
}

void ChafaEncoder(benchmark::State& state, Screen screen, const term::Placement& at,
                  ChafaPixelMode mode) {
  const pc::Bgi& g = Shot(screen);
  ChafaTermInfo* info =
      TermInfo(mode == CHAFA_PIXEL_MODE_SIXELS ? "TERM=mlterm" : "TERM=xterm-kitty");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = ChafaPicture(g, at, mode, info);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  chafa_term_info_unref(info);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ChafaSixel(benchmark::State& state, Screen screen) {
  ChafaEncoder(state, screen, term::PlacePicture(80, 25, 10, 20), CHAFA_PIXEL_MODE_SIXELS);
}

void BM_ChafaSixelLarge(benchmark::State& state, Screen screen) {
  ChafaEncoder(state, screen, term::PlacePicture(200, 60, 13, 27, {1000, 1000}),
               CHAFA_PIXEL_MODE_SIXELS);
}

// Kitty at the screen's own size, as the kitty encoder sends it (the terminal scales).
void BM_ChafaKitty(benchmark::State& state, Screen screen) {
  ChafaEncoder(state, screen, term::Placement{0, 0, 64, 24, {640, 480}}, CHAFA_PIXEL_MODE_KITTY);
}

void BM_Sixel(benchmark::State& state, Screen screen) {
  Sixel(state, screen, term::PlacePicture(80, 25, 10, 20));
}

void BM_SixelLarge(benchmark::State& state, Screen screen) {
  Sixel(state, screen, term::PlacePicture(200, 60, 13, 27, {1000, 1000}));
}

void BM_Kitty(benchmark::State& state, Screen screen) {
  const pc::Bgi& g = Shot(screen);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = term::EncodeKitty(Image(g), g.PaletteRgb(), 64, 24);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Symbols(benchmark::State& state, Screen screen, term::ColourMode mode, int cols, int rows) {
  const pc::Bgi& g = Shot(screen);
  std::size_t bytes = 0;
  for (auto _ : state) {
    term::CellRenderer renderer(mode);
    const std::vector<pc::DrawnChar> text = g.DrawnText();
    const std::string out =
        renderer.Render(term::SymbolFrame(Image(g), g.PaletteRgb(), cols, rows, text, {},
                                          term::SymbolStyle{mode}, symbols::ChafaCells));
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// As the terminal draws them: the cells from the program valdrune-symbols beside valdrune, over
// its socket (started once, before the loop).
void BM_SymbolsThroughHelper(benchmark::State& state, Screen screen) {
  const pc::Bgi& g = Shot(screen);
  const std::string binary = VALDRUNE_BINARY;
  term::SymbolHelper helper(binary.substr(0, binary.rfind('/')) + "/valdrune-symbols");
  const auto draw = [&helper](const term::SymbolRequest& r) { return helper.Draw(r); };
  const std::vector<pc::DrawnChar> text = g.DrawnText();
  term::SymbolFrame(Image(g), g.PaletteRgb(), 80, 25, text, {}, {}, draw);
  std::size_t cells = 0;
  for (auto _ : state) {
    const term::Frame f = term::SymbolFrame(Image(g), g.PaletteRgb(), 80, 25, text, {},
                                            term::SymbolStyle{term::ColourMode::kAnsi16}, draw);
    cells = f.cells.size();
    benchmark::DoNotOptimize(f.cells.data());
  }
  state.counters["cells"] = static_cast<double>(cells);
}

void BM_Symbols(benchmark::State& state, Screen screen, term::ColourMode mode) {
  Symbols(state, screen, mode, 80, 25);
}

void BM_SymbolsLarge(benchmark::State& state, Screen screen) {
  Symbols(state, screen, term::ColourMode::kAnsi16, 200, 60);
}

BENCHMARK_CAPTURE(BM_Sixel, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sixel, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SixelLarge, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SixelLarge, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaSixel, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaSixel, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaSixelLarge, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaSixelLarge, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kitty, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaKitty, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChafaKitty, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, graph_ansi16, Screen::kGraph, term::ColourMode::kAnsi16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, graph_direct, Screen::kGraph, term::ColourMode::kDirect)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, globe_ansi16, Screen::kGlobe, term::ColourMode::kAnsi16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, globe_direct, Screen::kGlobe, term::ColourMode::kDirect)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, globe_ansi256, Screen::kGlobe, term::ColourMode::kAnsi256)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Symbols, globe_ansi8, Screen::kGlobe, term::ColourMode::kAnsi8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SymbolsThroughHelper, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SymbolsLarge, graph, Screen::kGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SymbolsLarge, globe, Screen::kGlobe)->Unit(benchmark::kMillisecond);

}  // namespace
