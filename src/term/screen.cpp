#include "term/screen.h"

#include <sstream>
#include <vector>

#include "term/cp437.h"

namespace term {

std::string TooSmallMessage(int cols, int rows) {
  return "Valdrune needs a terminal of at least 80 x 25 characters; this one is " +
         std::to_string(cols) + " x " + std::to_string(rows) + ". Please make it larger.";
}

Frame MessageFrame(const std::string& text, int cols, int rows) {
  Frame f;
  f.term_cols = f.width = cols > 0 ? cols : 1;
  f.term_rows = f.height = rows > 0 ? rows : 1;
  f.cells.assign(static_cast<std::size_t>(f.width) * f.height, TermCell{U' ', 7, 0});
  std::istringstream words(text);
  std::string word;
  int col = 0, row = 0;
  while (words >> word && row < f.height) {
    if (col > 0 && col + 1 + static_cast<int>(word.size()) > f.width) {
      col = 0;
      ++row;
    } else if (col > 0) {
      ++col;
    }
    for (char ch : word) {
      if (col >= f.width) {
        col = 0;
        ++row;
      }
      if (row >= f.height) break;
      f.At(col++, row).ch = static_cast<unsigned char>(ch);
    }
  }
  return f;
}

Frame TextFrame(const pc::Crt& crt, int cols, int rows) {
  if (cols < pc::Crt::kCols || rows < pc::Crt::kRows)
    return MessageFrame(TooSmallMessage(cols, rows), cols, rows);
  Frame f;
  f.term_cols = cols;
  f.term_rows = rows;
  f.width = pc::Crt::kCols;
  f.height = pc::Crt::kRows;
  // A larger terminal shows the screen in its middle, as a monitor would.
  f.left = (cols - f.width) / 2;
  f.top = (rows - f.height) / 2;
  f.cells.resize(static_cast<std::size_t>(f.width) * f.height);
  for (int r = 0; r < f.height; ++r)
    for (int c = 0; c < f.width; ++c) {
      const pc::Cell& cell = crt.At(c + 1, r + 1);
      f.At(c, r) = TermCell{kCp437[cell.ch], static_cast<std::uint8_t>(cell.attr & 0x0F),
                            static_cast<std::uint8_t>((cell.attr >> 4) & 0x07)};
    }
  f.cursor_visible = true;
  f.cursor_col = crt.CursorCol() - 1;
  f.cursor_row = crt.CursorRow() - 1;
  return f;
}

}  // namespace term
