// The real graphics screens (the year graph and the Qibla globe of GREENWICH, drawn by the
// program's own code from the shipped atlas and map) as the terminal's symbol pictures show
// them and as PNG files save them.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "app/screen_picture.h"
#include "gfxprint/png_file.h"
#include "pc/bgi.h"
#include "pc/keyboard.h"
#include "shell/program.h"
#include "support/block_symbols.h"
#include "support/greenwich_screens.h"
#include "support/png_decode.h"
#include "symbols/chafa_cells.h"
#include "term/colours.h"
#include "term/symbols.h"

namespace {

enum class Screen { kGraph, kGlobe };

pc::Bgi Draw(Screen screen) {
  const std::optional<pc::Bgi> shot = vd::FirstGraphicsScreen(
      std::filesystem::path(VALDRUNE_SOURCE_DIR) / "data",
      screen == Screen::kGraph ? std::deque<int>{pc::key::kEnter, pc::key::kSpace}
                               : std::deque<int>{pc::key::kSpace},
      [screen](vd::Program& p) { vt::DrawGreenwichScreen(p, screen == Screen::kGraph); });
  EXPECT_TRUE(shot.has_value()) << "the screen was not drawn";
  return shot ? *shot : pc::Bgi();
}

TEST(ScreenPictures, OnEightColoursACellOfOneColourShowsItInOneTone) {
  for (const Screen screen : {Screen::kGraph, Screen::kGlobe}) {
    const pc::Bgi g = Draw(screen);
    const term::Frame f = term::SymbolFrame(
        term::IndexedImage{g.Width(), g.Height(), g.Pixels()}, g.PaletteRgb(), 80, 25, {}, {},
        term::SymbolStyle{term::ColourMode::kAnsi8}, symbols::ChafaCells);
    // The screen's colours under each cell of the picture.
    std::vector<std::set<int>> colours(static_cast<std::size_t>(f.width) * f.height);
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x) {
        const int c = g.Pixels()[static_cast<std::size_t>(y) * g.Width() + x];
        if (c != 0)
          colours[static_cast<std::size_t>(term::CellOfPixel(y, g.Height(), f.height)) * f.width +
                  term::CellOfPixel(x, g.Width(), f.width)]
              .insert(c);
      }
    int checked = 0;
    for (int r = 0; r < f.height; ++r)
      for (int c = 0; c < f.width; ++c) {
        const std::set<int>& under = colours[static_cast<std::size_t>(r) * f.width + c];
        const term::TermCell& cell = f.At(c, r);
        const int mask = vt::QuadrantsOf(cell.ch);
        if (under.size() != 1 || mask < 0) continue;
        const std::uint32_t want = term::TermIndexed(term::kDosToAnsi[*under.begin()]);
        const std::uint32_t faint =
            term::TermIndexed(term::kDosToAnsi[term::FaintDos(*under.begin())]);
        for (int q = 0; q < 4; ++q) {
          const std::uint32_t shown = vt::ShownAt(cell, q);
          EXPECT_TRUE(shown == want || shown == faint || shown == term::TermIndexed(0))
              << (screen == Screen::kGraph ? "graph" : "globe") << " cell " << c << "," << r
              << " of colour " << *under.begin() << " shows " << (shown & 0xFF);
        }
        ++checked;
      }
    EXPECT_GT(checked, 200);
  }
}

TEST(ScreenPictures, ThePngIsTheScreen) {
  for (const Screen screen : {Screen::kGraph, Screen::kGlobe}) {
    const pc::Bgi g = Draw(screen);
    const vt::DecodedPng png = vt::DecodePng(vd::ScreenPng(g));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, g.Width());
    ASSERT_EQ(png.height, g.Height());
    int differing = 0;
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x)
        differing +=
            png.At(x, y) != g.PaletteRgb()[g.Pixels()[static_cast<std::size_t>(y) * g.Width() + x]];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
