#include "term/symbols.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "pc/font8x8.h"
#include "pc/pixel_scale.h"
#include "term/cp437.h"

namespace term {
namespace {

// The ANSI colours as chafa knows them (ANSI order), so that the DOS colours handed to it in
// these terms come back as exactly their own ANSI numbers.
constexpr Palette kChafaAnsiRgb = {0x000000, 0x800000, 0x007000, 0x707000, 0x000070, 0x700070,
                                   0x007070, 0xC0C0C0, 0x404040, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr int kGlyphPx = 8;  // the graphics font's characters are 8 x 8 pixels

// Samples a cell is shrunk to: as many as the symbol set can show exactly in two colours.
struct Samples {
  int w, h;
};
constexpr Samples SamplesOf(SymbolSet set) {
  return set == SymbolSet::kHalfBlocks ? Samples{1, 2} : Samples{2, 2};
}

// Source span [start, end) of each of n target pixels over s source pixels; at least one
// source pixel when enlarging (pc::SourceSpan). The one mapping both the shrinking and the words'
// cells use.
struct Spans {
  std::vector<int> start, end;
  Spans(int s, int n) : start(static_cast<std::size_t>(std::max(n, 0))), end(start.size()) {
    for (int i = 0; i < n; ++i) {
      const pc::PixelSpan span = pc::SourceSpan(i, s, n);
      start[i] = span.start;
      end[i] = span.end;
    }
  }
  // The first target pixel whose span holds source pixel p.
  int First(int p) const {
    const auto it = std::upper_bound(end.begin(), end.end(), p);
    return it == end.end() ? static_cast<int>(end.size()) - 1 : static_cast<int>(it - end.begin());
  }
};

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

// Columns in common, or touching: two words with no blank between would read as one.
bool SideBySide(const Run& a, const Run& b) {
  return a.col <= b.End() && b.col <= a.End();
}

// True when the picture holds solid (not dotted) pixels in its cell left of a word's first
// character, on the character's rows: a place's mark just before its name.
bool MarkBefore(const Run& r, const Spans& columns, int cell, const IndexedImage& image,
                const std::vector<bool>& dotted) {
  const int x0 = columns.start[static_cast<std::size_t>(cell)], x1 = r.chars.front().x;
  for (int y = std::max(r.y, 0); y < std::min(r.y + kGlyphPx, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * image.width + x;
      if (image.pixels[at] != 0 && !dotted[at]) return true;
    }
  return false;
}

// Puts each run in the cell of its first character's top left pixel (a label drawn on a line
// then shares the line's row), or the next when that would hide a mark before it, then moves
// runs apart. image: the picture without its words.
void Layout(std::vector<Run>& runs, const CellRect& pic, const IndexedImage& image,
            const std::vector<bool>& dotted, int cols, int rows) {
  const Spans columns(image.width, pic.width);
  for (Run& r : runs) {
    if (r.Len() > cols) r.chars.resize(static_cast<std::size_t>(cols));
    int cell = CellOfPixel(r.chars.front().x, image.width, pic.width);
    if (cell + 1 < pic.width && MarkBefore(r, columns, cell, image, dotted)) ++cell;
    r.col = std::clamp(pic.left + cell, 0, cols - r.Len());
    r.row = std::clamp(pic.top + CellOfPixel(r.y, image.height, pic.height), 0, rows - 1);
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
  // Lines that fall on one row (a cell is taller than a line of text at small sizes): where the
  // two only touch at their ends, the one on the right moves right a little, so that words keep
  // the rows of the lines they name; otherwise the lower moves down, then back up from the bottom
  // edge, so lines keep their order.
  constexpr int kNudge = 2;
  for (std::size_t i = 0; i < runs.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      if (!(runs[j].y < runs[i].y && runs[j].row == runs[i].row && SideBySide(runs[i], runs[j])))
        continue;
      const Run& l = runs[i].col < runs[j].col ? runs[i] : runs[j];
      const Run& r = runs[i].col < runs[j].col ? runs[j] : runs[i];
      const int need = l.End() + 1 - r.col, y = r.y, from = r.col;
      // The right one moves with the words after it on its line, all or none.
      int end = 0;
      for (const Run& o : runs)
        if (o.y == y && o.col >= from) end = std::max(end, o.End());
      if (need > kNudge || end + need > cols) continue;
      for (Run& o : runs)
        if (o.y == y && o.col >= from) o.col += need;
    }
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

// The picture without the glyphs of its words, which are written as characters instead.
std::vector<std::uint8_t> WithoutWords(const IndexedImage& image,
                                       std::span<const pc::DrawnChar> text) {
  std::vector<std::uint8_t> bare(image.pixels.begin(), image.pixels.end());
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
  return bare;
}

// A sample of the shrunk picture: its colour and whether only dotted lines gave it.
struct Sample {
  std::uint8_t colour = 0;
  bool faint = false;
};

// Shrinks (or enlarges) to w x h samples. Each keeps the commonest non-background colour under
// it, so one-pixel lines survive; a colour of solid pixels wins over one of dotted lines only,
// so a grid gives way to what is plotted on it.
std::vector<Sample> Shrink(const IndexedImage& src, const std::vector<bool>& dotted, int w, int h) {
  std::vector<Sample> out(static_cast<std::size_t>(w) * h);
  const Spans xs(src.width, w), ys(src.height, h);
  std::vector<std::array<std::uint16_t, 32>> counts(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (auto& c : counts) c.fill(0);
    for (int sy = ys.start[y]; sy < ys.end[y]; ++sy) {
      const std::size_t base = static_cast<std::size_t>(sy) * src.width;
      for (int i = 0; i < w; ++i)
        for (int sx = xs.start[i]; sx < xs.end[i]; ++sx) {
          const std::size_t at = base + static_cast<std::size_t>(sx);
          ++counts[i][(src.pixels[at] & 15) + (dotted[at] ? 16 : 0)];
        }
    }
    for (int i = 0; i < w; ++i) {
      Sample s;
      for (const bool faint : {false, true}) {
        const int best =
            pc::CommonestColour(std::span<const std::uint16_t, 16>(&counts[i][faint ? 16 : 0], 16));
        if (best != 0) {
          s = Sample{static_cast<std::uint8_t>(best), faint};
          break;
        }
      }
      out[static_cast<std::size_t>(y) * w + i] = s;
    }
  }
  return out;
}

// A cell shows two colours. Where its samples hold more, the two commonest stay (a colour before
// the background, a solid one before a faint one) and the others take the commonest: colours of
// the picture, never a mix of them.
void TwoColoursACell(std::vector<Sample>& samples, const Samples& per_cell, int cols) {
  const int sw = cols * per_cell.w;
  const int rows = sw > 0 ? static_cast<int>(samples.size()) / sw / per_cell.h : 0;
  const auto rank = [](const Sample& s) { return (s.colour != 0 ? 2 : 0) + (s.faint ? 0 : 1); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      std::array<Sample*, 4> cell{};
      int n = 0;
      for (int y = 0; y < per_cell.h; ++y)
        for (int x = 0; x < per_cell.w; ++x)
          cell[n++] =
              &samples[static_cast<std::size_t>(r * per_cell.h + y) * sw + c * per_cell.w + x];
      struct Kind {
        Sample s;
        int count;
      };
      std::array<Kind, 4> kinds{};
      int k = 0;
      for (int i = 0; i < n; ++i) {
        int j = 0;
        while (j < k &&
               !(kinds[j].s.colour == cell[i]->colour && kinds[j].s.faint == cell[i]->faint))
          ++j;
        if (j == k) kinds[k++] = Kind{*cell[i], 0};
        ++kinds[j].count;
      }
      if (k <= 2) continue;
      // The two best, by count, then rank.
      const auto better = [&](const Kind& a, const Kind& b) {
        return a.count != b.count ? a.count > b.count : rank(a.s) > rank(b.s);
      };
      for (int first = 0; first < 2; ++first)
        for (int j = first + 1; j < k; ++j)
          if (better(kinds[j], kinds[first])) std::swap(kinds[j], kinds[first]);
      for (int i = 0; i < n; ++i) {
        const bool kept =
            (cell[i]->colour == kinds[0].s.colour && cell[i]->faint == kinds[0].s.faint) ||
            (cell[i]->colour == kinds[1].s.colour && cell[i]->faint == kinds[1].s.faint);
        if (!kept) *cell[i] = kinds[0].s;
      }
    }
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0})
    out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
  return out;
}

// What chafa is handed for a sample: the palette's RGB where the terminal shows RGB (faint: half
// way to the background), else the chafa form of the DOS colour (faint: its faint form).
std::uint32_t ChafaInput(const Sample& s, const Palette& palette, ColourMode mode) {
  if (mode == ColourMode::kDirect || mode == ColourMode::kAnsi256) {
    const std::uint32_t rgb = palette[s.colour & 15];
    return s.faint ? Blend(rgb, palette[0]) : rgb;
  }
  const int dos = DosColourOf(palette, s.colour);
  return kChafaAnsiRgb[kDosToAnsi[s.faint ? FaintDos(dos) : dos]];
}

// The faint samples to leave out so that a faint line shows as dots: every other one of each
// run of faint samples of one colour along a row or a column. A line already dotted at this
// size (runs of one) keeps all of its dots.
std::vector<bool> EveryOtherDot(const std::vector<Sample>& samples, int w) {
  const int h = w > 0 ? static_cast<int>(samples.size()) / w : 0;
  std::vector<bool> hidden(samples.size(), false);
  const auto same = [&](int x, int y, const Sample& s) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const Sample& o = samples[static_cast<std::size_t>(y) * w + x];
    return o.faint && o.colour == s.colour;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Sample& s = samples[static_cast<std::size_t>(y) * w + x];
      if (!s.faint) continue;
      // Its place in its run along the row, and along the column.
      int left = 0, up = 0;
      while (same(x - left - 1, y, s)) ++left;
      while (same(x, y - up - 1, s)) ++up;
      const bool in_row = left > 0 || same(x + 1, y, s);
      const bool in_column = up > 0 || same(x, y + 1, s);
      hidden[static_cast<std::size_t>(y) * w + x] =
          (in_row && left % 2 == 1) || (in_column && up % 2 == 1);
    }
  return hidden;
}

// What the cells are drawn from: the samples as indices of their colours as the colour mode
// hands them over; on 8 and 16 colours a faint line keeps every other sample only, as dots.
SymbolRequest RequestOf(const std::vector<Sample>& samples, const Samples& per_cell, int cols,
                        int rows, const Palette& palette, const SymbolStyle& style) {
  SymbolRequest q;
  q.cols = cols;
  q.rows = rows;
  q.sample_w = per_cell.w;
  q.sample_h = per_cell.h;
  q.colours = style.colours;
  q.symbols = style.symbols;
  for (int c = 0; c < 16; ++c)
    for (const bool faint : {false, true})
      q.input[static_cast<std::size_t>(c + (faint ? 16 : 0))] =
          ChafaInput(Sample{static_cast<std::uint8_t>(c), faint}, palette, style.colours);
  const bool thin = style.colours == ColourMode::kAnsi16 || style.colours == ColourMode::kAnsi8;
  const std::vector<bool> hidden =
      thin ? EveryOtherDot(samples, cols * per_cell.w) : std::vector<bool>{};
  q.samples.resize(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    q.samples[i] = thin && hidden[i]
                       ? 0
                       : static_cast<std::uint8_t>(samples[i].colour + (samples[i].faint ? 16 : 0));
  return q;
}

void PutLe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads little-endian 32-bit words in turn; false once the bytes run out.
class Le32Reader {
 public:
  explicit Le32Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Get(std::uint32_t& v) {
    if (bytes_.size() < 4) return false;
    v = Le32(bytes_);
    bytes_.remove_prefix(4);
    return true;
  }
  std::string_view Rest() const { return bytes_; }
  void Skip(std::size_t n) { bytes_.remove_prefix(std::min(n, bytes_.size())); }

 private:
  std::string_view bytes_;
};

int Nearest240(std::uint32_t rgb) {
  static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    return best;
  };
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  const auto dist = [&](int cr, int cg, int cb) {
    return (cr - r) * (cr - r) + (cg - g) * (cg - g) + (cb - b) * (cb - b);
  };
  const int lr = level(r), lg = level(g), lb = level(b);
  const int cube = 16 + 36 * lr + 6 * lg + lb;
  const int grey_step = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * grey_step;
  return dist(grey, grey, grey) < dist(kLevels[lr], kLevels[lg], kLevels[lb]) ? 232 + grey_step
                                                                              : cube;
}

}  // namespace

std::uint32_t Le32(std::string_view bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return v;
}

std::string Framed(std::string_view body) {
  std::string out;
  out.reserve(4 + body.size());
  PutLe32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  return out;
}

int FaintDos(int dos) {
  static constexpr std::array<int, 16> kFaint = {0, 1, 2, 3, 4, 5, 6, 8, 8, 1, 2, 3, 4, 5, 6, 7};
  return kFaint[static_cast<std::size_t>(dos & 15)];
}

std::uint32_t TermColourOf(std::uint32_t rgb, ColourMode mode) {
  switch (mode) {
    case ColourMode::kDirect:
      return TermRgb(rgb);
    case ColourMode::kAnsi256:
      return TermIndexed(Nearest240(rgb));
    case ColourMode::kAnsi16:
    case ColourMode::kAnsi8:
      break;
  }
  return TermIndexed(kDosToAnsi[NearestVga(rgb)]);
}

std::string EncodeSymbolRequest(const SymbolRequest& q) {
  std::string out;
  for (const int v : {q.cols, q.rows, q.sample_w, q.sample_h, static_cast<int>(q.colours),
                      static_cast<int>(q.symbols)})
    PutLe32(out, static_cast<std::uint32_t>(v));
  for (const std::uint32_t rgb : q.input) PutLe32(out, rgb);
  out.append(q.samples.begin(), q.samples.end());
  return out;
}

std::optional<SymbolRequest> DecodeSymbolRequest(std::string_view bytes) {
  Le32Reader in(bytes);
  std::uint32_t v[6];
  for (std::uint32_t& x : v)
    if (!in.Get(x)) return std::nullopt;
  SymbolRequest q;
  q.cols = static_cast<int>(v[0]);
  q.rows = static_cast<int>(v[1]);
  q.sample_w = static_cast<int>(v[2]);
  q.sample_h = static_cast<int>(v[3]);
  if (q.cols <= 0 || q.rows <= 0 || q.cols > 4096 || q.rows > 4096 || q.sample_w < 1 ||
      q.sample_w > 2 || q.sample_h < 1 || q.sample_h > 2 || v[4] > 3 || v[5] > 1)
    return std::nullopt;
  q.colours = static_cast<ColourMode>(v[4]);
  q.symbols = static_cast<SymbolSet>(v[5]);
  for (std::uint32_t& rgb : q.input)
    if (!in.Get(rgb)) return std::nullopt;
  const std::size_t n =
      static_cast<std::size_t>(q.cols) * q.sample_w * static_cast<std::size_t>(q.rows) * q.sample_h;
  if (in.Rest().size() != n) return std::nullopt;
  q.samples.assign(in.Rest().begin(), in.Rest().end());
  for (std::uint8_t& s : q.samples) s &= 31;
  return q;
}

std::string EncodeSymbolCells(const SymbolCells& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.chars.size(); ++i) {
    PutLe32(out, static_cast<std::uint32_t>(cells.chars[i]));
    PutLe32(out, cells.fg[i]);
    PutLe32(out, cells.bg[i]);
  }
  return out;
}

std::optional<SymbolCells> DecodeSymbolCells(std::string_view bytes, std::size_t count) {
  if (bytes.size() != count * 12) return std::nullopt;
  Le32Reader in(bytes);
  SymbolCells cells;
  cells.chars.resize(count);
  cells.fg.resize(count);
  cells.bg.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t ch = 0;
    in.Get(ch);
    in.Get(cells.fg[i]);
    in.Get(cells.bg[i]);
    cells.chars[i] = static_cast<char32_t>(ch);
  }
  return cells;
}

int CellOfPixel(int pixel, int source, int cells) {
  if (source <= 0 || cells <= 0) return 0;
  return Spans(source, cells).First(std::clamp(pixel, 0, source - 1));
}

CellRect SymbolPictureCells(int cols, int rows, Size cell) {
  const bool told = cell.w > 0 && cell.h > 0;
  const int cw = told ? cell.w : 1, ch = told ? cell.h : 2;
  const Size fit = FitFourByThree(cols * cw, rows * ch);
  const int width = std::min(cols, (fit.w + cw / 2) / cw);
  const int height = std::min(rows, (fit.h + ch / 2) / ch);
  return CellRect{(cols - width) / 2, (rows - height) / 2, width, height};
}

std::vector<bool> DottedPixels(const IndexedImage& image) {
  const int w = image.width, h = image.height;
  std::vector<bool> dotted(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), false);
  if (w <= 0 || h <= 0 || image.pixels.size() < dotted.size()) return dotted;
  const auto px = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= w || y >= h ? -1
                                              : image.pixels[static_cast<std::size_t>(y) * w + x];
  };
  // On a line (dx, dy) the BGI's dotted pattern is on, on, off, off: a pixel of it is in a run
  // of at most two, has gaps two pixels either way, and its colour again four and eight pixels
  // on (or back, or both ways four), which the bends of a drawn outline hardly ever have.
  const auto dotted_along = [&](int x, int y, int dx, int dy) {
    const int c = px(x, y);
    const auto at = [&](int k) { return px(x + k * dx, y + k * dy) == c; };
    if (at(2) || at(-2) || (at(-1) && at(1))) return false;
    return (at(4) && at(8)) || (at(-4) && at(-8)) || (at(-4) && at(4));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px(x, y) != 0 && (dotted_along(x, y, 1, 0) || dotted_along(x, y, 0, 1)))
        dotted[static_cast<std::size_t>(y) * w + x] = true;
  return dotted;
}

Frame SymbolFrame(const IndexedImage& image, const Palette& palette, int cols, int rows,
                  std::span<const pc::DrawnChar> text, Size cell, SymbolStyle style,
                  const CellDrawer& draw) {
  Frame f;
  f.term_cols = cols;
  f.term_rows = rows;
  f.palette = palette;
  const CellRect at = SymbolPictureCells(cols, rows, cell);
  if (at.width <= 0 || at.height <= 0 || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
    return f;

  const std::vector<std::uint8_t> bare = WithoutWords(image, text);
  const IndexedImage source{image.width, image.height, bare};
  const std::vector<bool> dotted = DottedPixels(source);
  std::vector<Run> words = Runs(text);
  Layout(words, at, source, dotted, cols, rows);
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

  const Samples per_cell = SamplesOf(style.symbols);
  std::vector<Sample> samples =
      Shrink(source, dotted, at.width * per_cell.w, at.height * per_cell.h);
  TwoColoursACell(samples, per_cell, at.width);
  SymbolCells drawn;
  if (draw) drawn = draw(RequestOf(samples, per_cell, at.width, at.height, palette, style));
  const std::size_t count = static_cast<std::size_t>(at.width) * at.height;
  if (drawn.chars.size() != count || drawn.fg.size() != count || drawn.bg.size() != count)
    drawn = SymbolCells{std::vector<char32_t>(count, U' '), std::vector<std::uint32_t>(count, 0),
                        std::vector<std::uint32_t>(count, 0)};

  const std::uint32_t black = style.colours == ColourMode::kDirect ? TermRgb(0) : TermIndexed(0);
  f.cells.assign(static_cast<std::size_t>(f.width) * f.height, TermCell{U' ', black, black});
  for (int r = 0; r < at.height; ++r)
    for (int c = 0; c < at.width; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * at.width + c;
      f.At(at.left - left + c, at.top - top + r) =
          TermCell{drawn.chars[i], drawn.fg[i], drawn.bg[i]};
    }
  const std::uint32_t background = TermColourOf(palette[0], style.colours);
  for (const Run& w : words)
    for (int i = 0; i < w.Len(); ++i) {
      const pc::DrawnChar& c = w.chars[static_cast<std::size_t>(i)];
      f.At(w.col - left + i, w.row - top) =
          TermCell{kCp437[c.ch], TermColourOf(palette[c.colour & 15], style.colours), background};
    }
  return f;
}

}  // namespace term
