#pragma once
// The 80 x 25 text screen with DOS console semantics: a window with its own 1-based coordinates,
// output that wraps at the window's right edge and scrolls the window, and a text attribute of
// foreground (0..15) and background (0..7) colour.

#include <array>
#include <cstdint>
#include <string_view>

namespace pc {

struct Cell {
  std::uint8_t ch = ' ';     // code page 437
  std::uint8_t attr = 0x07;  // foreground | background << 4
  bool operator==(const Cell&) const = default;
};

class Crt {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Crt();

  // Window in screen coordinates; an invalid rectangle is ignored. Homes the cursor.
  void Window(int x1, int y1, int x2, int y2);
  // Cursor in window coordinates; a position outside the window is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return cx_ - wx1_ + 1; }
  int WhereY() const { return cy_ - wy1_ + 1; }

  void TextColor(int colour) {
    attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | (colour & 0x0F));
  }
  void TextBackground(int colour) {
    attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | ((colour & 0x07) << 4));
  }
  int TextColorValue() const { return attr_ & 0x0F; }
  int TextBackgroundValue() const { return (attr_ >> 4) & 0x07; }
  std::uint8_t TextAttr() const { return attr_; }

  // Characters 7 (bell), 8 (back), 10 (line feed) and 13 (carriage return) act as on DOS.
  void Write(std::string_view text);
  void WriteNum(long long number);
  void WriteLn(std::string_view text = {});
  void ClrScr();
  void ClrEol();

  // Screen cells, 1-based screen coordinates.
  const Cell& At(int col, int row) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  const std::array<Cell, kCols * kRows>& Cells() const { return cells_; }
  // Cursor in screen coordinates.
  int CursorCol() const { return cx_; }
  int CursorRow() const { return cy_; }
  int WindowLeft() const { return wx1_; }
  int WindowTop() const { return wy1_; }
  int WindowRight() const { return wx2_; }
  int WindowBottom() const { return wy2_; }
  // Grows on every change to the cells, so a front end can skip presenting an unchanged screen.
  std::uint64_t Version() const { return version_; }

 private:
  void Put(std::uint8_t ch);
  void LineFeed();
  void ScrollUp();

  std::array<Cell, kCols * kRows> cells_;
  int wx1_ = 1, wy1_ = 1, wx2_ = kCols, wy2_ = kRows;
  int cx_ = 1, cy_ = 1;
  std::uint8_t attr_ = 0x07;
  std::uint64_t version_ = 0;
};

}  // namespace pc
