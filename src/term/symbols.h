#pragma once
// The graphics screen as character symbols, for terminals without pictures. The picture is first
// shrunk to a few samples a cell (keeping one-pixel lines), then chafa picks for each cell the
// block symbol and the two colours nearest to it among the colours the terminal has (in a
// program of its own, valdrune-symbols, so that nothing of chafa runs in the command line's). The
// words the screen drew are written as characters, so they stay readable at any size (at 80 x 25 a
// glyph is smaller than a cell, and as blocks it would be a bar), each on the row of cells where
// its pixels' top row falls: a word drawn on a line shares the line's row.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/bgi.h"
#include "term/picture.h"
#include "term/renderer.h"

namespace term {

// The block symbols a terminal's font is sure to have: the half blocks of code page 437 (the
// Linux console), or the quadrants of Unicode's block elements (every other terminal font).
enum class SymbolSet { kHalfBlocks, kQuadrants };

struct SymbolStyle {
  ColourMode colours = ColourMode::kAnsi16;
  SymbolSet symbols = SymbolSet::kQuadrants;
};

// What the cells of a symbol picture are drawn from: the picture shrunk to sample_w x sample_h
// samples a cell, each sample the index of its colour in input, the RGB handed over for it.
struct SymbolRequest {
  int cols = 0, rows = 0;
  int sample_w = 2, sample_h = 2;
  ColourMode colours = ColourMode::kAnsi16;
  SymbolSet symbols = SymbolSet::kQuadrants;
  std::array<std::uint32_t, 32> input{};
  std::vector<std::uint8_t> samples;  // (cols * sample_w) x (rows * sample_h), row-major, 0..31
};

// Each cell's symbol and two colours in the terminal's own terms, row-major.
struct SymbolCells {
  std::vector<char32_t> chars;
  std::vector<std::uint32_t> fg, bg;
};

// Picks the cells (chafa does, in the program valdrune-symbols: symbols/chafa_cells).
using CellDrawer = std::function<SymbolCells(const SymbolRequest&)>;

// The request and the cells as bytes, for the pipe to the program that draws them. Decoding
// refuses bytes of the wrong size or out of range.
std::string EncodeSymbolRequest(const SymbolRequest& request);
std::optional<SymbolRequest> DecodeSymbolRequest(std::string_view bytes);
std::string EncodeSymbolCells(const SymbolCells& cells);
std::optional<SymbolCells> DecodeSymbolCells(std::string_view bytes, std::size_t count);

// On the pipe each request and each reply is framed: its length as a 32-bit little-endian word,
// then its bytes. Framed puts the length before body; Le32 reads such a word from the first four
// of bytes (there must be four).
std::string Framed(std::string_view body);
std::uint32_t Le32(std::string_view bytes);

// The 4:3 picture centred on a terminal of cols x rows. cell: a cell's size in pixels when the
// terminal told it, else {} (cells taken as 1:2). text: the characters drawn on the screen that
// still show; each word is written from the cell of its first character, in its colour on the
// picture's background, and its glyphs are left out of the symbols. Words that would run into
// each other move apart (along their line, or to the row above or below), and a word may run
// into the black surround when the picture is narrower than it. Dotted lines (grids) are drawn
// faint, so that what is plotted on them stands out. Every colour of the frame is in the
// terminal's own terms (TermIndexed, TermRgb) for style.colours. draw picks the cells; without
// one, or when it fails, the picture's cells stay blank and only the words show.
Frame SymbolFrame(const IndexedImage& image, const Palette& palette, int cols, int rows,
                  std::span<const pc::DrawnChar> text, Size cell, SymbolStyle style,
                  const CellDrawer& draw);

// The cells (cols x rows, centred) the picture covers in SymbolFrame.
struct CellRect {
  int left = 0, top = 0, width = 0, height = 0;
};
CellRect SymbolPictureCells(int cols, int rows, Size cell);

// Which of `cells` cells (0-based) shows pixel `pixel` of `source` pixels, as SymbolFrame scales.
int CellOfPixel(int pixel, int source, int cells);

// Pixels of dotted lines along a row or a column, as the BGI draws DOTTED_LINE (two pixels on,
// two off, again and again). One flag per pixel.
std::vector<bool> DottedPixels(const IndexedImage& image);

// A DOS colour as the faint form of itself on 8 and 16 colours: bright colours go dark, light
// grey goes dark grey, the dark ones stay.
int FaintDos(int dos);

// The palette colour rgb in the terminal's own terms for a colour mode: direct RGB, the nearest
// of the xterm cube and greys (16..255), or the ANSI number of the nearest DOS colour.
std::uint32_t TermColourOf(std::uint32_t rgb, ColourMode mode);

}  // namespace term
