#include "term/renderer.h"

#include "term/cp437.h"

namespace term {
namespace {

// A cursor move costs about this many bytes, so shorter gaps of unchanged cells are rewritten.
constexpr int kGapWorthAMove = 6;

void AppendNum(std::string& out, long long n) {
  out += std::to_string(n);
}

bool SameGeometry(const Frame& a, const Frame& b) {
  return a.term_cols == b.term_cols && a.term_rows == b.term_rows && a.left == b.left &&
         a.top == b.top && a.width == b.width && a.height == b.height;
}

void AppendRgb(std::string& out, int base, std::uint32_t rgb) {
  out += std::to_string(base);
  out += ";2;";
  AppendNum(out, (rgb >> 16) & 0xFF);
  out += ';';
  AppendNum(out, (rgb >> 8) & 0xFF);
  out += ';';
  AppendNum(out, rgb & 0xFF);
}

}  // namespace

void CellRenderer::Invalidate() {
  valid_ = false;
  fg_ = bg_ = -1;
  bold_ = -1;
  col_ = row_ = -1;
  cursor_shown_ = -1;
}

// What identifies a colour on the wire: the exact RGB in direct colour, otherwise the DOS colour
// number nearest to the palette entry (the same number for the standard palette). A monochrome
// renderer sends the entry's grey, which is one of the palette's own greys in every mode. Colours
// in the terminal's own terms are keyed apart from those: kTermIndexed | n, or kTermRgb | RGB.
long long CellRenderer::Key(std::uint32_t colour, const Frame& f) const {
  if (colour >= kTermIndexed) {
    // RGB the terminal cannot show goes to the nearest ANSI colour.
    if ((colour & ~0xFFFFFFu) == kTermRgb && mode_ != ColourMode::kDirect)
      return TermIndexed(kDosToAnsi[NearestVga(colour & 0xFFFFFF)]) + (1LL << 32);
    return colour + (1LL << 32);
  }
  if (monochrome_) {
    const std::uint32_t grey = GreyOf(f.palette[colour & 15]);
    return mode_ == ColourMode::kDirect ? grey : NearestVga(grey);
  }
  if (mode_ == ColourMode::kDirect) return f.palette[colour & 15];
  return DosColourOf(f.palette, static_cast<int>(colour));
}

void CellRenderer::MoveTo(std::string& out, int col, int row) {
  if (col == col_ && row == row_) return;
  out += "\x1b[";
  AppendNum(out, row + 1);
  if (col != 0) {
    out += ';';
    AppendNum(out, col + 1);
  }
  out += 'H';
  col_ = col;
  row_ = row;
}

void CellRenderer::SetColours(std::string& out, const TermCell& cell, const Frame& f) {
  // A blank shows no foreground, so its colour need not be set.
  const bool blank = cell.ch == U' ' || cell.ch == 0x00A0;
  const long long fg = Key(cell.fg, f);
  const long long bg = Key(cell.bg, f);
  std::string params;
  auto add = [&params](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  // A key as an ANSI colour 0..15, an xterm colour 16..255 (256 + n), or RGB (-1 - rgb).
  const auto wire = [this](long long key) -> long long {
    if (key >= (1LL << 32)) {
      const std::uint32_t c = static_cast<std::uint32_t>(key - (1LL << 32));
      if ((c & ~0xFFFFFFu) == kTermRgb) return -1 - static_cast<long long>(c & 0xFFFFFF);
      const int n = static_cast<int>(c & 0xFF);
      return n < 16 ? n : 256 + n;
    }
    if (mode_ == ColourMode::kDirect) return -1 - key;
    return kDosToAnsi[static_cast<std::size_t>(key)];
  };
  if (!blank && fg != fg_) {
    const long long w = wire(fg);
    if (mode_ == ColourMode::kAnsi8 && (w < 0 || w >= 256) && bold_ != 0) {
      add("22");  // only the ANSI colours are brightened by bold
      bold_ = 0;
    }
    if (w < 0) {
      std::string p;
      AppendRgb(p, 38, static_cast<std::uint32_t>(-1 - w));
      add(p);
    } else if (w >= 256) {
      add("38;5;" + std::to_string(w - 256));
    } else if (mode_ != ColourMode::kAnsi8) {
      add(std::to_string(w < 8 ? 30 + w : 90 + w - 8));
    } else {
      // Eight colours: bright foregrounds are the bold form of the colour.
      const int bold = w >= 8 ? 1 : 0;
      if (bold != bold_) {
        add(bold ? "1" : "22");
        bold_ = bold;
      }
      add(std::to_string(30 + (w & 7)));
    }
    fg_ = fg;
  }
  if (bg != bg_) {
    const long long w = wire(bg);
    if (w < 0) {
      std::string p;
      AppendRgb(p, 48, static_cast<std::uint32_t>(-1 - w));
      add(p);
    } else if (w >= 256) {
      add("48;5;" + std::to_string(w - 256));
    } else {
      add(std::to_string(mode_ != ColourMode::kAnsi8 && w >= 8 ? 100 + w - 8 : 40 + (w & 7)));
    }
    bg_ = bg;
  }
  if (!params.empty()) {
    out += "\x1b[";
    out += params;
    out += 'm';
  }
}

void CellRenderer::PutCell(std::string& out, const TermCell& cell, const Frame& f) {
  SetColours(out, cell, f);
  AppendUtf8(out, cell.ch);
  // At the last column the terminal waits to wrap; where the cursor is then is not worth guessing.
  if (++col_ >= f.term_cols) col_ = row_ = -1;
}

std::string CellRenderer::Render(const Frame& next) {
  std::string out;
  const bool full = !valid_ || !SameGeometry(last_, next);
  const bool all_rows = full || last_.palette != next.palette;
  if (full) {
    // Reset, then clear the whole terminal to black: the surround of a smaller frame.
    out += "\x1b[0m";
    fg_ = -1;
    bold_ = 0;
    if (mode_ == ColourMode::kDirect)
      out += "\x1b[48;2;0;0;0m";
    else
      out += "\x1b[40m";
    bg_ = 0;  // black is RGB 0 and DOS colour 0 alike
    out += "\x1b[H\x1b[2J";
    col_ = row_ = 0;
  }
  for (int r = 0; r < next.height; ++r) {
    int c = 0;
    while (c < next.width) {
      if (!all_rows && next.At(c, r) == last_.At(c, r)) {
        ++c;
        continue;
      }
      // A run of changed cells, extended over short unchanged gaps.
      int end = c + 1;
      int scan = end;
      while (scan < next.width) {
        if (all_rows || !(next.At(scan, r) == last_.At(scan, r))) {
          end = ++scan;
        } else if (scan - end < kGapWorthAMove) {
          ++scan;
        } else {
          break;
        }
      }
      MoveTo(out, next.left + c, next.top + r);
      for (int i = c; i < end; ++i) PutCell(out, next.At(i, r), next);
      c = end;
    }
  }
  if (next.cursor_visible) {
    MoveTo(out, next.left + next.cursor_col, next.top + next.cursor_row);
    if (cursor_shown_ != 1) out += "\x1b[?25h";
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    out += "\x1b[?25l";
    cursor_shown_ = 0;
  }
  last_ = next;
  valid_ = true;
  return out;
}

}  // namespace term
