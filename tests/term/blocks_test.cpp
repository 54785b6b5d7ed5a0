#include "term/blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bgi.h"

namespace {

using term::IndexedImage;
using term::Size;

pc::Bgi Vga() {
  pc::Bgi g;
  g.registerbgidriver(pc::kEgaVgaDriverImage);
  int driver = pc::DETECT, mode = 0;
  g.initgraph(driver, mode, "");
  return g;
}

term::Frame Blocks(const pc::Bgi& g, int cols, int rows, Size cell = {}) {
  const std::vector<pc::DrawnChar> text = g.DrawnText();
  return term::BlocksFrame(IndexedImage{g.Width(), g.Height(), g.Pixels()}, g.PaletteRgb(), cols,
                           rows, text, cell);
}

// Row r of the frame as a person reads it: '#' for a half block showing a colour, a blank for one
// of background only, '?' beyond ASCII.
std::string RowText(const term::Frame& f, int r) {
  std::string s;
  for (int c = 0; c < f.width; ++c) {
    const term::TermCell& cell = f.At(c, r);
    if (cell.ch == U'\u2580')
      s += cell.fg == 0 && cell.bg == 0 ? ' ' : '#';
    else
      s += cell.ch < 128 ? static_cast<char>(cell.ch) : '?';
  }
  return s;
}

// The terminal row (0-based) and column where text shows, or -1.
struct Found {
  int row = -1, col = -1;
};
Found Find(const term::Frame& f, const std::string& text) {
  for (int r = 0; r < f.height; ++r) {
    const std::size_t at = RowText(f, r).find(text);
    if (at != std::string::npos) return {f.top + r, f.left + static_cast<int>(at)};
  }
  return {};
}

std::string Dump(const term::Frame& f) {
  std::string s;
  for (int r = 0; r < f.height; ++r) s += RowText(f, r) + "\n";
  return s;
}

TEST(Blocks, TwoPixelRowsPerCell) {
  // 8 x 6 pixels into an 8 x 3 terminal: exactly one pixel per half cell.
  std::vector<std::uint8_t> px(8 * 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) px[y * 8 + x] = static_cast<std::uint8_t>((x + y) % 16);
  term::Palette pal = term::kVgaRgb;
  pal[3] = 0x112233;
  const term::Frame f = term::BlocksFrame(IndexedImage{8, 6, px}, pal, 8, 3);
  ASSERT_EQ(f.width, 8);
  ASSERT_EQ(f.height, 3);
  EXPECT_EQ(f.palette, pal);
  EXPECT_FALSE(f.cursor_visible);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(f.At(c, r).ch, U'\u2580');
      EXPECT_EQ(f.At(c, r).fg, (c + 2 * r) % 16);
      EXPECT_EQ(f.At(c, r).bg, (c + 2 * r + 1) % 16);
    }
}

TEST(Blocks, PictureKeepsItsShapeOnTheTerminalsCells) {
  struct Case {
    int cols, rows;
    Size cell;
    int width, height, left, top;
  };
  const Case cases[] = {
      {80, 25, {}, 66, 25, 7, 0},           // not told: cells taken as 1:2
      {200, 60, {}, 160, 60, 20, 0},        //
      {80, 25, {13, 27}, 69, 25, 5, 0},     // xterm's cells are wider than half their height
      {200, 60, {13, 27}, 166, 60, 17, 0},  //
      {80, 25, {10, 20}, 67, 25, 6, 0},     // 1:2 told: the width rounded, not cut
      {80, 60, {8, 16}, 80, 30, 0, 15},     // a tall terminal
  };
  const std::vector<std::uint8_t> px(640 * 480, 1);  // all blue
  for (const Case& c : cases) {
    const term::Frame f =
        term::BlocksFrame(IndexedImage{640, 480, px}, term::kVgaRgb, c.cols, c.rows, {}, c.cell);
    EXPECT_EQ(f.width, c.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.height, c.height) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.left, c.left) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.top, c.top) << c.cols << "x" << c.rows;
    // In pixels the picture is 4:3 within a cell's rounding.
    const double cw = c.cell.w ? c.cell.w : 1, ch = c.cell.w ? c.cell.h : 2;
    EXPECT_NEAR(f.width * cw / (f.height * ch), 4.0 / 3, 4.0 / 3 * 1.2 / f.width);
  }
}

TEST(Blocks, ADrawnWordShowsAsCharactersInItsColour) {
  for (auto [cols, rows] : {std::pair{80, 25}, std::pair{120, 40}, std::pair{200, 60}}) {
    pc::Bgi g = Vga();
    g.setcolor(2);
    g.line(0, 240, 639, 240);  // the picture itself stays blocks
    g.setcolor(12);
    g.outtextxy(10, 421, "QIBLA");
    const term::Frame f = Blocks(g, cols, rows);
    const Found at = Find(f, "QIBLA");
    ASSERT_GE(at.row, 0) << cols << "x" << rows << "\n" << Dump(f);
    for (int i = 0; i < 5; ++i) {
      const term::TermCell& cell = f.At(at.col - f.left + i, at.row - f.top);
      EXPECT_EQ(cell.fg, 12);
      EXPECT_EQ(cell.bg, 0);
    }
    // Where the word falls: its first letter under the glyph's middle, its line's row.
    EXPECT_EQ(at.col, f.left + 14 * f.width / 640) << cols << "x" << rows;
    EXPECT_EQ(at.row, f.top + 425 * f.height / 480) << cols << "x" << rows;
    // Its glyphs are not drawn as blocks too; the line is.
    int red = 0, green = 0;
    for (const term::TermCell& cell : f.cells)
      if (cell.ch == U'\u2580') {
        red += (cell.fg == 12) + (cell.bg == 12);
        green += (cell.fg == 2) + (cell.bg == 2);
      }
    EXPECT_EQ(red, 0) << cols << "x" << rows;
    EXPECT_GE(green, f.width - 10) << cols << "x" << rows;
  }
}

TEST(Blocks, WordsOfOneLineAndNearbyLinesDoNotRunTogether) {
  // The bottom of the globe screen at 80 x 25: four lines 16 pixels apart in three rows of cells,
  // two labels close together on one line, and a key line as wide as the screen.
  pc::Bgi g = Vga();
  g.setcolor(12);
  g.outtextxy(408, 421, "DISTANCE TO MAKKAH:");
  g.outtextxy(10, 421, "QIBLA");
  g.outtextxy(10, 437, "DIRECTION:");
  g.setcolor(14);
  g.outtextxy(352, 437, "2973 statute miles (4784 km)");
  g.outtextxy(352, 453, "2583 nautical miles");
  g.outtextxy(20, 0, "LONDON");
  g.outtextxy(20 + 48 + 8, 0, "51:30N");  // one blank's width apart
  g.setcolor(15);
  const std::string keys =
      "[P]rint, [S]phere/Flat, [L]abel, [G]lass, \x18\x1A\x19\x1B, "
      "[C]entre, [N]o Tilt, SPACE:Menu";
  g.outtextxy(1, 471, keys);
  const term::Frame f = Blocks(g, 80, 25);
  const std::string dump = Dump(f);
  const Found distance = Find(f, "DISTANCE TO MAKKAH:"), statute = Find(f, "2973 statute miles"),
              nautical = Find(f, "2583 nautical miles"), qibla = Find(f, "QIBLA"),
              direction = Find(f, "DIRECTION:"), key = Find(f, "SPACE:Menu"),
              name = Find(f, "LONDON 51:30N");
  for (const Found& at : {distance, statute, nautical, qibla, direction, key, name})
    ASSERT_GE(at.row, 0) << dump;
  EXPECT_LT(distance.row, statute.row) << dump;
  EXPECT_LT(statute.row, nautical.row) << dump;
  EXPECT_LT(nautical.row, key.row) << dump;
  EXPECT_LT(qibla.row, direction.row) << dump;
  EXPECT_LT(direction.row, key.row) << dump;
  EXPECT_EQ(key.row, 24) << dump;
  EXPECT_EQ(name.row, 0) << dump;
  // The key line is longer than the picture is wide: it runs into the surround, whole.
  EXPECT_EQ(f.left, 1);
  EXPECT_EQ(f.width, 79);
  EXPECT_NE(Find(f, "[P]rint, [S]phere/Flat").row, -1) << dump;
}

TEST(Blocks, WordsGoWithThePixelsUnderThem) {
  pc::Bgi g = Vga();
  g.setcolor(13);
  g.outtextxy(100, 100, "CAIRO");
  g.outtextxy(100, 200, "GIZA");
  g.outtextxy(100, 300, "LUXOR");
  // A line across one word, a fill over another, and the third left alone.
  g.setcolor(14);
  g.line(100, 103, 140, 103);
  g.setfillstyle(pc::EMPTY_FILL, 0);
  g.bar(100, 300, 140, 307);
  const term::Frame f = Blocks(g, 200, 60);
  EXPECT_EQ(Find(f, "CAIRO").row, -1);
  EXPECT_NE(Find(f, "GIZA").row, -1);
  EXPECT_EQ(Find(f, "LUXOR").row, -1);
}

TEST(Blocks, BlackOnWhiteShowsTheWordsBlackOnTheWhiteBackground) {
  pc::Bgi g = Vga();
  g.setcolor(14);
  const std::string keys =
      "[P]rint, [S]phere/Flat, [L]abel, [G]lass, \x18\x1A\x19\x1B, "
      "[C]entre, [N]o Tilt, SPACE:Menu";
  g.outtextxy(1, 471, keys);
  g.setbkcolor(15);
  for (int i = 1; i <= 15; ++i) g.setpalette(i, 0);
  const term::Frame f = Blocks(g, 80, 25);
  const auto pal = f.palette;
  const Found at = Find(f, "SPACE:Menu");
  ASSERT_GE(at.row, 0);
  const term::TermCell& cell = f.At(at.col - f.left, at.row - f.top);
  EXPECT_EQ(pal[cell.fg], 0x000000u);
  EXPECT_EQ(pal[cell.bg], 0xFFFFFFu);
  // Beside the picture the frame stays black, like the rest of the surround.
  const term::TermCell& outside = f.At(0, 0);
  EXPECT_EQ(outside.ch, U' ');
  EXPECT_EQ(pal[outside.bg], 0x000000u);
}

}  // namespace
