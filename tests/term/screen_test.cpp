#include "term/screen.h"

#include <gtest/gtest.h>

#include "pc/crt.h"

namespace {

std::string RowText(const term::Frame& f, int row) {
  std::string s;
  for (int c = 0; c < f.width; ++c)
    s += static_cast<char>(f.At(c, row).ch < 128 ? f.At(c, row).ch : '?');
  return s;
}

TEST(TextFrame, CrtCellsWithCp437AndColours) {
  pc::Crt crt;
  crt.TextColor(14);
  crt.TextBackground(3);
  crt.GotoXY(3, 2);
  crt.Write("A\xB0\xC4");
  const term::Frame f = term::TextFrame(crt, 80, 25);
  ASSERT_EQ(f.width, 80);
  ASSERT_EQ(f.height, 25);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.At(2, 1), (term::TermCell{U'A', 14, 3}));
  EXPECT_EQ(f.At(3, 1).ch, U'\u2591');
  EXPECT_EQ(f.At(4, 1).ch, U'\u2500');
  EXPECT_EQ(f.At(0, 0), (term::TermCell{U' ', 7, 0}));
  EXPECT_TRUE(f.cursor_visible);
  EXPECT_EQ(f.cursor_col, 5);
  EXPECT_EQ(f.cursor_row, 1);
}

TEST(TextFrame, LargerTerminalCentresTheScreen) {
  pc::Crt crt;
  const term::Frame f = term::TextFrame(crt, 121, 40);
  EXPECT_EQ(f.width, 80);
  EXPECT_EQ(f.height, 25);
  EXPECT_EQ(f.left, 20);
  EXPECT_EQ(f.top, 7);
  EXPECT_EQ(f.term_cols, 121);
  EXPECT_EQ(f.term_rows, 40);
}

TEST(TextFrame, SmallerTerminalGetsAPlainNote) {
  pc::Crt crt;
  for (auto [cols, rows] : {std::pair{79, 25}, std::pair{80, 24}, std::pair{30, 10}}) {
    const term::Frame f = term::TextFrame(crt, cols, rows);
    EXPECT_EQ(f.width, cols);
    EXPECT_EQ(f.height, rows);
    EXPECT_FALSE(f.cursor_visible);
    std::string all;
    for (int r = 0; r < f.height; ++r) all += RowText(f, r) + " ";
    EXPECT_NE(all.find("at least 80 x 25"), std::string::npos) << all;
    EXPECT_NE(all.find(std::to_string(cols) + " x " + std::to_string(rows)), std::string::npos)
        << all;
  }
}

TEST(MessageFrame, WrapsAtWordsAndSurvivesATinyTerminal) {
  const term::Frame f = term::MessageFrame("one two three four", 9, 3);
  EXPECT_EQ(RowText(f, 0), "one two  ");
  EXPECT_EQ(RowText(f, 1), "three    ");
  EXPECT_EQ(RowText(f, 2), "four     ");
  const term::Frame tiny = term::MessageFrame(term::TooSmallMessage(1, 1), 1, 1);
  EXPECT_EQ(tiny.cells.size(), 1u);
  const term::Frame none = term::MessageFrame("x", 0, 0);
  EXPECT_EQ(none.cells.size(), 1u);
}

}  // namespace
