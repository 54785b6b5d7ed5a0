#include "pc/crt.h"

#include <string>

namespace pc {

Crt::Crt() {
  cells_.fill(Cell{});
}

void Crt::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kCols || y2 > kRows || x1 > x2 || y1 > y2) return;
  wx1_ = x1;
  wy1_ = y1;
  wx2_ = x2;
  wy2_ = y2;
  cx_ = x1;
  cy_ = y1;
}

void Crt::GotoXY(int x, int y) {
  const int col = wx1_ + x - 1;
  const int row = wy1_ + y - 1;
  if (x < 1 || y < 1 || col > wx2_ || row > wy2_) return;
  cx_ = col;
  cy_ = row;
}

void Crt::ScrollUp() {
  for (int row = wy1_; row < wy2_; ++row)
    for (int col = wx1_; col <= wx2_; ++col)
      cells_[(row - 1) * kCols + col - 1] = cells_[row * kCols + col - 1];
  for (int col = wx1_; col <= wx2_; ++col) cells_[(wy2_ - 1) * kCols + col - 1] = Cell{' ', attr_};
  ++version_;
}

void Crt::LineFeed() {
  if (cy_ < wy2_)
    ++cy_;
  else
    ScrollUp();
}

void Crt::Put(std::uint8_t ch) {
  switch (ch) {
    case 7:
      return;
    case 8:
      if (cx_ > wx1_) --cx_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      cx_ = wx1_;
      return;
    default:
      break;
  }
  cells_[(cy_ - 1) * kCols + cx_ - 1] = Cell{ch, attr_};
  ++version_;
  if (++cx_ > wx2_) {
    cx_ = wx1_;
    LineFeed();
  }
}

void Crt::Write(std::string_view text) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
}

void Crt::WriteNum(long long number) {
  Write(std::to_string(number));
}

void Crt::WriteLn(std::string_view text) {
  Write(text);
  Put(13);
  Put(10);
}

void Crt::ClrScr() {
  for (int row = wy1_; row <= wy2_; ++row)
    for (int col = wx1_; col <= wx2_; ++col) cells_[(row - 1) * kCols + col - 1] = Cell{' ', attr_};
  cx_ = wx1_;
  cy_ = wy1_;
  ++version_;
}

void Crt::ClrEol() {
  for (int col = cx_; col <= wx2_; ++col) cells_[(cy_ - 1) * kCols + col - 1] = Cell{' ', attr_};
  ++version_;
}

}  // namespace pc
