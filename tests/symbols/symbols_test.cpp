#include "term/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pc/bgi.h"
#include "support/block_symbols.h"
#include "support/seed.h"
#include "symbols/chafa_cells.h"
#include "term/colours.h"

namespace {

using term::ColourMode;
using term::IndexedImage;
using term::Size;
using term::SymbolStyle;

pc::Bgi Vga() {
  pc::Bgi g;
  g.registerbgidriver(pc::kEgaVgaDriverImage);
  int driver = pc::DETECT, mode = 0;
  g.initgraph(driver, mode, "");
  return g;
}

term::Frame Symbols(const pc::Bgi& g, int cols, int rows, SymbolStyle style = {}, Size cell = {}) {
  const std::vector<pc::DrawnChar> text = g.DrawnText();
  return term::SymbolFrame(IndexedImage{g.Width(), g.Height(), g.Pixels()}, g.PaletteRgb(), cols,
                           rows, text, cell, style, symbols::ChafaCells);
}

using vt::QuadrantsOf;
using vt::ShownAt;

// Row r of the frame as a person reads it: '#' for a symbol showing anything but black, a blank
// for black only, the character of a word.
std::string RowText(const term::Frame& f, int r) {
  std::string s;
  for (int c = 0; c < f.width; ++c) {
    const term::TermCell& cell = f.At(c, r);
    if (QuadrantsOf(cell.ch) < 0) {
      s += cell.ch < 128 ? static_cast<char>(cell.ch) : '?';
      continue;
    }
    bool lit = false;
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t shown = ShownAt(cell, q);
      lit |= shown != term::TermIndexed(0) && shown != term::TermRgb(0);
    }
    s += lit ? '#' : ' ';
  }
  return s;
}

std::string Dump(const term::Frame& f) {
  std::string s;
  for (int r = 0; r < f.height; ++r) s += RowText(f, r) + "\n";
  return s;
}

struct Found {
  int row = -1, col = -1;  // terminal row and column, 0-based
};
Found Find(const term::Frame& f, const std::string& text) {
  for (int r = 0; r < f.height; ++r) {
    const std::size_t at = RowText(f, r).find(text);
    if (at != std::string::npos) return {f.top + r, f.left + static_cast<int>(at)};
  }
  return {};
}

TEST(Symbols, CellsOfTwoColoursComeOutExactly) {
  // Each cell of an 8 x 3 picture holds two colours in one of the patterns quadrants can show,
  // each quadrant a 4 x 4 pixel square: chafa must pick exactly that symbol and those colours.
  std::mt19937 rng(static_cast<unsigned>(vt::TestSeed(27, "Symbols.CellsOfTwoColours")));
  const int cols = 8, rows = 3;
  std::vector<std::uint8_t> px(64 * 24);
  std::vector<std::array<int, 4>> want(cols * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int a = static_cast<int>(rng() % 16);
      const int b = (a + 1 + static_cast<int>(rng() % 15)) % 16;
      const unsigned mask = rng() % 16;
      for (int q = 0; q < 4; ++q) {
        const int colour = (mask >> q & 1) ? a : b;
        want[r * cols + c][q] = colour;
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x)
            px[(8 * r + 4 * (q / 2) + y) * 64 + 8 * c + 4 * (q % 2) + x] =
                static_cast<std::uint8_t>(colour);
      }
    }
  for (const ColourMode mode : {ColourMode::kDirect, ColourMode::kAnsi16}) {
    const term::Frame f = term::SymbolFrame(IndexedImage{64, 24, px}, term::kVgaRgb, cols, rows, {},
                                            {}, SymbolStyle{mode}, symbols::ChafaCells);
    ASSERT_EQ(f.width, cols);
    ASSERT_EQ(f.height, rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        for (int q = 0; q < 4; ++q) {
          const int dos = want[r * cols + c][q];
          const std::uint32_t expected = mode == ColourMode::kDirect
                                             ? term::TermRgb(term::kVgaRgb[dos])
                                             : term::TermIndexed(term::kDosToAnsi[dos]);
          EXPECT_EQ(ShownAt(f.At(c, r), q), expected)
              << "mode " << int(mode) << " cell " << c << "," << r << " quadrant " << q
              << " colour " << dos << " symbol U+" << std::hex << int(f.At(c, r).ch);
        }
  }
}

TEST(Symbols, ACellOfThreeColoursShowsTwoOfThemNotAMix) {
  // One cell: light red, light green twice, yellow; each a 4 x 4 square of an 8 x 8 picture.
  std::vector<std::uint8_t> px(8 * 8);
  const int quadrant[4] = {12, 10, 10, 14};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      px[y * 8 + x] = static_cast<std::uint8_t>(quadrant[(y / 4) * 2 + x / 4]);
  const term::Frame f = term::SymbolFrame(IndexedImage{8, 8, px}, term::kVgaRgb, 1, 1, {}, {8, 8},
                                          SymbolStyle{ColourMode::kDirect}, symbols::ChafaCells);
  ASSERT_EQ(f.cells.size(), 1u);
  for (int q = 0; q < 4; ++q) {
    const std::uint32_t shown = ShownAt(f.cells[0], q);
    EXPECT_TRUE(shown == term::TermRgb(0xFF5555) || shown == term::TermRgb(0x55FF55) ||
                shown == term::TermRgb(0xFFFF55))
        << q << ": " << std::hex << shown;
  }
  // The commonest stays where it was.
  EXPECT_EQ(ShownAt(f.cells[0], 1), term::TermRgb(0x55FF55));
  EXPECT_EQ(ShownAt(f.cells[0], 2), term::TermRgb(0x55FF55));
}

TEST(Symbols, HalfBlocksForTheLinuxConsole) {
  std::vector<std::uint8_t> px(8 * 6, 0);
  for (int x = 0; x < 8; ++x) px[x] = 12;  // the top pixel row of the top cells
  const term::Frame f = term::SymbolFrame(
      IndexedImage{8, 6, px}, term::kVgaRgb, 8, 3, {}, {},
      SymbolStyle{ColourMode::kAnsi16, term::SymbolSet::kHalfBlocks}, symbols::ChafaCells);
  for (const term::TermCell& cell : f.cells)
    EXPECT_TRUE(cell.ch == U' ' || cell.ch == U'\u2580' || cell.ch == U'\u2584' ||
                cell.ch == U'\u2588')
        << std::hex << int(cell.ch);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(ShownAt(f.At(c, 0), 0), term::TermIndexed(9));  // red
}

TEST(Symbols, PictureKeepsItsShapeOnTheTerminalsCells) {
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
    const term::Frame f = term::SymbolFrame(IndexedImage{640, 480, px}, term::kVgaRgb, c.cols,
                                            c.rows, {}, c.cell, {}, symbols::ChafaCells);
    EXPECT_EQ(f.width, c.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.height, c.height) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.left, c.left) << c.cols << "x" << c.rows;
    EXPECT_EQ(f.top, c.top) << c.cols << "x" << c.rows;
    for (const term::TermCell& cell : f.cells)
      ASSERT_EQ(ShownAt(cell, 0), term::TermIndexed(4)) << c.cols << "x" << c.rows;  // blue
  }
}

// The year graph's scale as the graph draws it on a 640 x 480 screen: dotted hour lines every
// 2 hours from 24 at the top to 0 at the bottom of a solid frame, each number written with its
// top on its line.
pc::Bgi HourScale() {
  pc::Bgi g = Vga();
  const int height = 429, right = 20 + 560 + 560 / 12;
  g.setcolor(2);
  g.rectangle(20, 10, right, 10 + height);
  for (int i = 0; i <= 12; ++i) {
    const int y = 10 + static_cast<int>(std::nearbyint(i * height / 12.0));
    g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
    g.line(20, y, right, y);
    g.outtextxy(2, y, std::to_string(24 - 2 * i));
  }
  g.setlinestyle(pc::SOLID_LINE, 0, pc::NORM_WIDTH);
  // The caption as the graph writes it: the name, then latitude and longitude apart.
  g.outtextxy(20, 0, "GREENWICH");
  g.outtextxy(20 + 72 + 50 - 8, 0, "51:32N");
  g.outtextxy(20 + 112 + 90, 0, "0:00");
  return g;
}

TEST(Symbols, EachHourNumberSitsOnTheRowOfItsLine) {
  const pc::Bgi g = HourScale();
  for (auto [cols, rows] : {std::pair{80, 24}, std::pair{80, 25}, std::pair{120, 40},
                            std::pair{200, 60}, std::pair{300, 90}}) {
    const term::Frame f = Symbols(g, cols, rows);
    const std::string dump = Dump(f);
    int last_row = -1;
    for (int i = 0; i <= 12; ++i) {
      const std::string number = std::to_string(24 - 2 * i);
      // The number in the left margin, below the one before it.
      const int col = term::CellOfPixel(2, 640, f.width);
      int row = -1;
      for (int r = last_row + 1; r < f.height && row < 0; ++r) {
        const std::string text = RowText(f, r) + " ";
        if (text.compare(static_cast<std::size_t>(col), number.size(), number) == 0 &&
            !std::isdigit(static_cast<unsigned char>(text[col + number.size()])))
          row = r;
      }
      ASSERT_GE(row, 0) << number << " at " << cols << "x" << rows << "\n" << dump;
      last_row = row;
      // Its line runs along the same row: the row is lit (or written on, the caption over the
      // frame's top) across at least half of the plot (a dotted line may show as dots).
      const std::string text = RowText(f, row);
      const int from = term::CellOfPixel(24, 640, f.width) + 2, to = f.width - 2;
      int lit = 0;
      for (int c = from; c < to; ++c) lit += text[static_cast<std::size_t>(c)] != ' ';
      EXPECT_GE(lit * 2, to - from)
          << number << " at " << cols << "x" << rows << " row " << row << "\n"
          << dump;
    }
  }
}

TEST(Symbols, DottedLinesAreFaintAndSolidOnesAreNot) {
  pc::Bgi g = Vga();
  g.setcolor(10);
  g.line(0, 100, 639, 100);
  g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
  g.line(0, 300, 639, 300);
  g.line(320, 0, 320, 479);
  const IndexedImage image{g.Width(), g.Height(), g.Pixels()};
  const std::vector<bool> dotted = term::DottedPixels(image);
  EXPECT_FALSE(dotted[100 * 640 + 50]);
  EXPECT_TRUE(dotted[300 * 640 + 48]);
  EXPECT_TRUE(dotted[300 * 640 + 49]);
  EXPECT_TRUE(dotted[200 * 640 + 320]);
  // Not the bends of an outline: a staircase, and two dots two apart.
  pc::Bgi stairs = Vga();
  for (int k = 0; k < 20; ++k) stairs.putpixel(100 + 2 * k, 100 + k, 15);
  stairs.putpixel(200, 200, 15);
  stairs.putpixel(204, 200, 15);
  stairs.putpixel(205, 200, 15);
  const std::vector<bool> none =
      term::DottedPixels(IndexedImage{stairs.Width(), stairs.Height(), stairs.Pixels()});
  EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
  for (const ColourMode mode : {ColourMode::kDirect, ColourMode::kAnsi256, ColourMode::kAnsi16}) {
    const term::Frame f = Symbols(g, 80, 25, SymbolStyle{mode});
    const int solid_row = term::CellOfPixel(100, 480, f.height);
    const int dotted_row = term::CellOfPixel(300, 480, f.height);
    const std::uint32_t bright = term::TermColourOf(0x55FF55, mode);
    const std::uint32_t faint =
        mode == ColourMode::kAnsi16 ? term::TermIndexed(2) : term::TermColourOf(0x2A7F2A, mode);
    int solid_lit = 0, dotted_lit = 0;
    for (int c = 0; c < f.width; ++c) {
      for (int q = 0; q < 4; ++q) {
        solid_lit += ShownAt(f.At(c, solid_row), q) == bright;
        const std::uint32_t shown = ShownAt(f.At(c, dotted_row), q);
        dotted_lit += shown == faint;
        if (c != term::CellOfPixel(320, 640, f.width)) {
          EXPECT_NE(shown, bright) << "mode " << int(mode) << " column " << c;
        }
      }
    }
    EXPECT_GE(solid_lit, 2 * (f.width - 2)) << int(mode);
    // On 16 colours every other dot: at most half of the samples of the line show it.
    if (mode == ColourMode::kAnsi16) {
      EXPECT_LE(dotted_lit, f.width + 2) << Dump(f);
    } else {
      EXPECT_GE(dotted_lit, 2 * (f.width - 2)) << int(mode);
    }
    EXPECT_GE(dotted_lit, f.width / 2) << int(mode);
  }
}

TEST(Symbols, OnEightColoursABrightAreaReadsAsOneColour) {
  // Bright areas beside each other and on black: a background cannot be bright on 8 colours, so
  // a cell must never show a bright top over a dim bottom of the same colour.
  pc::Bgi g = Vga();
  g.setfillstyle(pc::SOLID_FILL, 14);
  g.bar(0, 0, 319, 239);
  g.setfillstyle(pc::SOLID_FILL, 9);
  g.bar(320, 0, 639, 239);
  g.setfillstyle(pc::SOLID_FILL, 15);
  g.bar(100, 300, 500, 400);
  g.setcolor(11);
  g.circle(320, 350, 100);
  const term::Frame f = Symbols(g, 80, 25, SymbolStyle{ColourMode::kAnsi8});
  for (int r = 0; r < f.height; ++r)
    for (int c = 0; c < f.width; ++c) {
      const term::TermCell& cell = f.At(c, r);
      EXPECT_LT(cell.bg & 0xFF, 8u) << c << "," << r;
      if (QuadrantsOf(cell.ch) > 0 && QuadrantsOf(cell.ch) < 15 && cell.fg != cell.bg) {
        EXPECT_NE(cell.fg & 7, cell.bg & 7) << "two tones of one colour at " << c << "," << r;
      }
    }
  // Inside the areas every quadrant shows the area's bright colour.
  const term::TermCell& yellow = f.At(10, 5);
  const term::TermCell& blue = f.At(55, 5);
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(ShownAt(yellow, q), term::TermIndexed(11));
    EXPECT_EQ(ShownAt(blue, q), term::TermIndexed(12));
  }
}

TEST(Symbols, ADrawnWordShowsAsCharactersInItsColour) {
  for (auto [cols, rows] : {std::pair{80, 25}, std::pair{120, 40}, std::pair{200, 60}}) {
    pc::Bgi g = Vga();
    g.setcolor(2);
    g.line(0, 240, 639, 240);  // the picture itself stays symbols
    g.setcolor(12);
    g.outtextxy(10, 421, "QIBLA");
    const term::Frame f = Symbols(g, cols, rows, SymbolStyle{ColourMode::kDirect});
    const Found at = Find(f, "QIBLA");
    ASSERT_GE(at.row, 0) << cols << "x" << rows << "\n" << Dump(f);
    for (int i = 0; i < 5; ++i) {
      const term::TermCell& cell = f.At(at.col - f.left + i, at.row - f.top);
      EXPECT_EQ(cell.fg, term::TermRgb(0xFF5555));
      EXPECT_EQ(cell.bg, term::TermRgb(0));
    }
    // Where the word falls: the cell of its first pixel.
    EXPECT_EQ(at.col, f.left + term::CellOfPixel(10, 640, f.width)) << cols << "x" << rows;
    EXPECT_EQ(at.row, f.top + term::CellOfPixel(421, 480, f.height)) << cols << "x" << rows;
    // Its glyphs are not drawn as symbols too; the line is.
    int red = 0, green = 0;
    for (const term::TermCell& cell : f.cells)
      if (QuadrantsOf(cell.ch) >= 0)
        for (int q = 0; q < 4; ++q) {
          red += ShownAt(cell, q) == term::TermRgb(0xFF5555);
          green += ShownAt(cell, q) == term::TermRgb(0x00AA00);
        }
    EXPECT_EQ(red, 0) << cols << "x" << rows;
    EXPECT_GE(green, 2 * (f.width - 10)) << cols << "x" << rows;
  }
}

TEST(Symbols, AWordLeavesTheMarkBeforeItInSight) {
  // A place's mark and its name 5 pixels to the right, as the map draws them: at 80 x 25 both
  // fall in one cell, and the name moves on by a cell rather than hide the mark.
  pc::Bgi g = Vga();
  g.setcolor(13);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) g.putpixel(300 + dx, 200 + dy, 13);
  g.outtextxy(305, 200, "GREENWICH");
  const term::Frame f = Symbols(g, 80, 25, SymbolStyle{ColourMode::kAnsi16});
  const Found at = Find(f, "GREENWICH");
  ASSERT_GE(at.row, 0) << Dump(f);
  const int mark_col = f.left + term::CellOfPixel(302, 640, f.width);
  EXPECT_GT(at.col, mark_col);
  bool shown = false;
  for (int r = 0; r < f.height; ++r)
    for (int q = 0; q < 4; ++q)
      shown |= ShownAt(f.At(mark_col - f.left, r), q) == term::TermIndexed(13);
  EXPECT_TRUE(shown) << Dump(f);
}

TEST(Symbols, WordsOfOneLineAndNearbyLinesDoNotRunTogether) {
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
  const term::Frame f = Symbols(g, 80, 25);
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

TEST(Symbols, WordsGoWithThePixelsUnderThem) {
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
  const term::Frame f = Symbols(g, 200, 60);
  EXPECT_EQ(Find(f, "CAIRO").row, -1);
  EXPECT_NE(Find(f, "GIZA").row, -1);
  EXPECT_EQ(Find(f, "LUXOR").row, -1);
}

TEST(Symbols, BlackOnWhiteShowsTheWordsBlackOnTheWhiteBackground) {
  pc::Bgi g = Vga();
  g.setcolor(14);
  g.outtextxy(1, 471, "SPACE:Menu");
  g.setbkcolor(15);
  for (int i = 1; i <= 15; ++i) g.setpalette(i, 0);
  for (const ColourMode mode : {ColourMode::kDirect, ColourMode::kAnsi16}) {
    const term::Frame f = Symbols(g, 80, 25, SymbolStyle{mode});
    const Found at = Find(f, "SPACE:Menu");
    ASSERT_GE(at.row, 0);
    const term::TermCell& cell = f.At(at.col - f.left, at.row - f.top);
    EXPECT_EQ(cell.fg, term::TermColourOf(0x000000, mode));
    EXPECT_EQ(cell.bg, term::TermColourOf(0xFFFFFF, mode));
    // The picture's background is white too; beside the picture the frame stays black.
    EXPECT_EQ(ShownAt(f.At(40, 10), 0), term::TermColourOf(0xFFFFFF, mode));
  }
}

TEST(Symbols, TerminalColoursOfThePalette) {
  EXPECT_EQ(term::TermColourOf(0xAA5500, ColourMode::kDirect), term::TermRgb(0xAA5500));
  // VGA brown is DOS 6, ANSI 3; light blue DOS 9, ANSI 12.
  EXPECT_EQ(term::TermColourOf(0xAA5500, ColourMode::kAnsi16), term::TermIndexed(3));
  EXPECT_EQ(term::TermColourOf(0x5555FF, ColourMode::kAnsi8), term::TermIndexed(12));
  // The xterm cube: levels 0, 95, 135, 175, 215, 255; greys 8 + 10 k from 232.
  EXPECT_EQ(term::TermColourOf(0xAA5500, ColourMode::kAnsi256),
            term::TermIndexed(16 + 36 * 3 + 6 * 1 + 0));
  EXPECT_EQ(term::TermColourOf(0x555555, ColourMode::kAnsi256), term::TermIndexed(232 + 8));
  EXPECT_EQ(term::TermColourOf(0xFFFFFF, ColourMode::kAnsi256), term::TermIndexed(231));
  for (int dos = 0; dos < 16; ++dos) EXPECT_LT(term::FaintDos(dos), 9) << dos;
  EXPECT_EQ(term::FaintDos(15), 7);
  EXPECT_EQ(term::FaintDos(7), 8);
  EXPECT_EQ(term::FaintDos(2), 2);
}

}  // namespace
