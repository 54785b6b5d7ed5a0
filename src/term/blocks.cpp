#include "term/blocks.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "pc/font8x8.h"
#include "term/cp437.h"

namespace term {
namespace {

constexpr int kGlyphPx = 8;  // the graphics font's characters are 8 x 8 pixels

bool BlankGlyph(unsigned char ch) {
  const pc::Glyph8x8& g = pc::kFont8x8[ch];
  return std::all_of(g.begin(), g.end(), [](std::uint8_t bits) { return bits == 0; });
}

// Characters side by side on one pixel row: a word, or words with the blanks between them.
struct Run {
  int y = 0;  // pixel row of its characters' tops
  std::vector<pc::DrawnChar> chars;
  int col = 0, row = 0;  // terminal cell of its first character
  int Len() const { return static_cast<int>(chars.size()); }
  int End() const { return col + Len(); }
};

// In reading order, without blanks at either end; runs of blanks alone are left out.
std::vector<Run> Runs(std::span<const pc::DrawnChar> text) {
  std::vector<pc::DrawnChar> sorted(text.begin(), text.end());
  std::sort(sorted.begin(), sorted.end(), [](const pc::DrawnChar& a, const pc::DrawnChar& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<Run> runs;
  for (const pc::DrawnChar& c : sorted) {
    if (runs.empty() || runs.back().y != c.y || runs.back().chars.back().x + kGlyphPx != c.x)
      runs.push_back(Run{c.y, {}});
    runs.back().chars.push_back(c);
  }
  const auto shows = [](const pc::DrawnChar& c) { return !BlankGlyph(c.ch); };
  std::vector<Run> words;
  for (Run& r : runs) {
    const auto first = std::find_if(r.chars.begin(), r.chars.end(), shows);
    if (first == r.chars.end()) continue;
    const auto last = std::find_if(r.chars.rbegin(), r.chars.rend(), shows).base();
    r.chars = std::vector<pc::DrawnChar>(first, last);
    words.push_back(std::move(r));
  }
  return words;
}

struct CellRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Columns in common, or touching: two words with no blank between would read as one.
bool SideBySide(const Run& a, const Run& b) {
  return a.col <= b.End() && b.col <= a.End();
}

// Puts each run in the cell under the middle of its first character, then moves runs apart.
void Layout(std::vector<Run>& runs, const CellRect& pic, const IndexedImage& image, int cols,
            int rows) {
  for (Run& r : runs) {
    if (r.Len() > cols) r.chars.resize(static_cast<std::size_t>(cols));
    const int x = r.chars.front().x + kGlyphPx / 2, y = r.y + kGlyphPx / 2;
    r.col = std::clamp(pic.left + x * pic.width / image.width, 0, cols - r.Len());
    r.row = std::clamp(pic.top + y * pic.height / image.height, 0, rows - 1);
  }
  // Along a line: in order, a blank apart, inside the terminal.
  for (std::size_t i = 0; i < runs.size();) {
    std::size_t j = i + 1;
    while (j < runs.size() && runs[j].y == runs[i].y) ++j;
    for (std::size_t k = i + 1; k < j; ++k)
      runs[k].col = std::max(runs[k].col, runs[k - 1].End() + 1);
    int limit = cols;
    for (std::size_t k = j; k-- > i;) {
      runs[k].col = std::max(0, std::min(runs[k].col, limit - runs[k].Len()));
      limit = runs[k].col - 1;
    }
    i = j;
  }
  // Lines that fall on one row (a cell is taller than a line of text at small sizes): the lower
  // moves down, then back up from the bottom edge, so lines keep their order.
  for (std::size_t i = 0; i < runs.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (runs[j].y < runs[i].y && runs[j].row >= runs[i].row && SideBySide(runs[i], runs[j]))
        runs[i].row = runs[j].row + 1;
  for (std::size_t i = runs.size(); i-- > 0;) {
    runs[i].row = std::min(runs[i].row, rows - 1);
    for (std::size_t j = i + 1; j < runs.size(); ++j)
      if (runs[j].y > runs[i].y && runs[j].row <= runs[i].row && SideBySide(runs[i], runs[j]))
        runs[i].row = runs[j].row - 1;
    runs[i].row = std::max(runs[i].row, 0);
  }
}

// A palette entry that shows black, for the surround inside the frame (entry 0 is the picture's
// background, white after the black-on-white switch).
std::uint8_t BlackEntry(const Palette& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (palette[i] == 0) return static_cast<std::uint8_t>(i);
  return 0;
}

}  // namespace

Frame BlocksFrame(const IndexedImage& image, const Palette& palette, int cols, int rows,
                  std::span<const pc::DrawnChar> text, Size cell) {
  Frame f;
  f.term_cols = cols;
  f.term_rows = rows;
  f.palette = palette;
  const bool told = cell.w > 0 && cell.h > 0;
  const int cw = told ? cell.w : 1, ch = told ? cell.h : 2;
  const Size fit = FitFourByThree(cols * cw, rows * ch);
  const CellRect pic{0, 0, std::min(cols, (fit.w + cw / 2) / cw),
                     std::min(rows, (fit.h + ch / 2) / ch)};
  if (pic.width <= 0 || pic.height <= 0 || image.width <= 0 || image.height <= 0) return f;
  const CellRect at{(cols - pic.width) / 2, (rows - pic.height) / 2, pic.width, pic.height};

  std::vector<Run> words = Runs(text);
  Layout(words, at, image, cols, rows);
  int left = at.left, top = at.top, right = at.left + at.width, bottom = at.top + at.height;
  for (const Run& r : words) {
    left = std::min(left, r.col);
    right = std::max(right, r.End());
    top = std::min(top, r.row);
    bottom = std::max(bottom, r.row + 1);
  }
  f.left = left;
  f.top = top;
  f.width = right - left;
  f.height = bottom - top;

  // The glyphs leave the picture: their words are written as characters instead.
  std::vector<std::uint8_t> bare;
  IndexedImage source = image;
  if (!text.empty() &&
      image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height) {
    bare.assign(image.pixels.begin(), image.pixels.end());
    for (const pc::DrawnChar& c : text) {
      if (c.x < 0 || c.y < 0 || c.x + kGlyphPx > image.width || c.y + kGlyphPx > image.height)
        continue;
      const pc::Glyph8x8& g = pc::kFont8x8[c.ch];
      for (int r = 0; r < kGlyphPx; ++r) {
        std::uint8_t* row = bare.data() + static_cast<std::size_t>(c.y + r) * image.width + c.x;
        for (unsigned bits = g[static_cast<std::size_t>(r)]; bits != 0; bits &= bits - 1) {
          std::uint8_t& p = row[kGlyphPx - 1 - std::countr_zero(bits)];
          if (p == c.colour) p = 0;
        }
      }
    }
    source.pixels = bare;
  }
  const std::vector<std::uint8_t> px = ScaleIndexed(source, at.width, at.height * 2);

  f.cells.assign(static_cast<std::size_t>(f.width) * f.height,
                 TermCell{U' ', 7, BlackEntry(palette)});
  for (int r = 0; r < at.height; ++r)
    for (int c = 0; c < at.width; ++c)
      f.At(at.left - left + c, at.top - top + r) =
          TermCell{U'\u2580', px[static_cast<std::size_t>(2 * r) * at.width + c],
                   px[static_cast<std::size_t>(2 * r + 1) * at.width + c]};
  for (const Run& w : words)
    for (int i = 0; i < w.Len(); ++i) {
      const pc::DrawnChar& c = w.chars[static_cast<std::size_t>(i)];
      f.At(w.col - left + i, w.row - top) =
          TermCell{kCp437[c.ch], static_cast<std::uint8_t>(c.colour & 15), 0};
    }
  return f;
}

}  // namespace term
