/*
 * Drives the text screen through writes, cursor moves and window changes, then checks single
 * cells. At takes screen coordinates, while GotoXY, WhereX and WhereY count from the window's
 * corner, so the expected cells are shifted by the window's origin. The last two tests feed
 * ReadLine from a scripted keyboard and check both the string returned and its echo. Each test
 * builds its own Crt, so no window, cursor or colour carries over.
 */
#include "pc/crt.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace {

std::string RowText(const pc::Crt& crt, int r, int c1 = 1, int c2 = pc::Crt::kCols) {
  std::string s;
  for (int c = c1; c <= c2; ++c) s.push_back(static_cast<char>(crt.At(c, r).ch));
  return s;
}

TEST(Crt, WindowCoordinatesAreOneBasedAndGotoOutsideIsIgnored) {
  pc::Crt crt;
  crt.Window(10, 5, 20, 8);
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 1);
  crt.GotoXY(3, 2);
  crt.Write("A");
  // Column 10 + 3 - 1 = 12, row 5 + 2 - 1 = 6.
  EXPECT_EQ(crt.At(12, 6).ch, 'A');
  crt.GotoXY(12, 1);  // column 12 of an 11-wide window: ignored
  EXPECT_EQ(crt.WhereX(), 4);
  EXPECT_EQ(crt.WhereY(), 2);
  crt.GotoXY(1, 5);
  EXPECT_EQ(crt.WhereY(), 2);
}

TEST(Crt, TextWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  pc::Crt crt;
  crt.Window(1, 1, 5, 2);
  crt.Write("abcdefgh");  // 5 on row 1, 3 on row 2
  EXPECT_EQ(RowText(crt, 1, 1, 5), "abcde");
  EXPECT_EQ(RowText(crt, 2, 1, 5), "fgh  ");
  crt.Write("ij");  // fills row 2; the cursor passes the bottom and the window scrolls
  EXPECT_EQ(RowText(crt, 1, 1, 5), "fghij");
  EXPECT_EQ(RowText(crt, 2, 1, 5), "     ");
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 2);
  EXPECT_EQ(crt.At(6, 1).ch, ' ') << "outside the window nothing changes";
}

TEST(Crt, LineEndOnTheBottomRowScrollsOnlyTheWindow) {
  pc::Crt crt;
  crt.GotoXY(1, 1);
  crt.Write("top");
  crt.Window(1, 2, 80, 3);
  crt.WriteLn("one");
  // Its line end falls on the window's last row, so "one" scrolls out and "two" moves up to screen
  // row 2.
  crt.WriteLn("two");
  EXPECT_EQ(RowText(crt, 1, 1, 3), "top");
  EXPECT_EQ(RowText(crt, 2, 1, 3), "two");
  EXPECT_EQ(RowText(crt, 3, 1, 3), "   ");
}

TEST(Crt, ClrScrFillsWithTheBackgroundAndHomes) {
  pc::Crt crt;
  crt.Window(3, 3, 6, 4);
  crt.TextBackground(9);  // backgrounds are taken modulo 8
  crt.TextColor(15);
  crt.GotoXY(2, 2);
  crt.ClrScr();
  EXPECT_EQ(crt.WhereX(), 1);
  EXPECT_EQ(crt.WhereY(), 1);
  // Background 9 modulo 8 is 1, so the attribute is 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(crt.At(3, 3).attr, 0x1F);
  EXPECT_EQ(crt.At(6, 4).attr, 0x1F);
  EXPECT_EQ(crt.At(7, 4).attr, 0x07);
  EXPECT_EQ(crt.TextBackgroundValue(), 1);
}

TEST(Crt, ClrEolClearsToTheWindowEdgeOnly) {
  pc::Crt crt;
  crt.Write(std::string(80, 'x'));
  crt.Window(1, 1, 40, 25);
  crt.GotoXY(30, 1);
  crt.ClrEol();
  EXPECT_EQ(RowText(crt, 1, 29, 29), "x");
  EXPECT_EQ(RowText(crt, 1, 30, 40), std::string(11, ' '));
  EXPECT_EQ(RowText(crt, 1, 41, 41), "x");
}

TEST(Crt, ControlCharacters) {
  pc::Crt crt;
  // The backspace only steps left, so c overwrites b; the carriage return then lets d overwrite a.
  crt.Write("ab\bc\rd");
  EXPECT_EQ(RowText(crt, 1, 1, 3), "dc ");
  crt.Write("\a");
  EXPECT_EQ(crt.WhereX(), 2);
}

TEST(ReadLine, EditsAndEndsTheLine) {
  pc::Crt crt;
  vt::ScriptKeyboard keys;
  // Key 8 takes back the X, and the extended key adds nothing to the line.
  keys.Text("abX").Key(8).Ext(72).Text("c").Enter();
  EXPECT_EQ(pc::ReadLine(crt, keys), "abc");
  EXPECT_EQ(RowText(crt, 1, 1, 4), "abc ");
  EXPECT_EQ(crt.WhereY(), 2);
  EXPECT_EQ(crt.WhereX(), 1);
}

TEST(ReadLine, EscErasesTheWholeLine) {
  pc::Crt crt;
  vt::ScriptKeyboard keys;
  keys.Text("abc").Esc().Text("d").Enter();
  EXPECT_EQ(pc::ReadLine(crt, keys), "d");
  EXPECT_EQ(RowText(crt, 1, 1, 4), "d   ");
  EXPECT_EQ(crt.WhereY(), 2);
}

}  // namespace
