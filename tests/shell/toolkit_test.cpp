#include "shell/toolkit.h"

#include <gtest/gtest.h>

#include "shell/colours.h"
#include "support/headless_pc.h"

namespace {

using vd::colour::kBlack;
using vd::colour::kBlue;
using vd::colour::kRed;

TEST(DrawFramedBox, WarningBoxPaintsRedWithShadedBorderAndResetsTheWindow) {
  for (char scheme : {'C', 'B'}) {
    vt::HeadlessPc pc;
    pc.program.g.MonitorType = scheme;
    pc.crt.TextBackground(kBlue);
    pc.crt.ClrScr();
    vd::DrawFramedBox(pc.program, 1, 1, 46, 3, vd::BoxColour::kRed);
    const int expected = scheme == 'C' ? kRed : kBlack;
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 47; ++c) ASSERT_EQ(pc.Bg(c, r), expected) << c << "," << r << pc.Dump();
    EXPECT_EQ(pc.Bg(48, 1), kBlue);
    EXPECT_EQ(pc.Bg(1, 5), kBlue) << "the extra row is not cleared";
    EXPECT_EQ(pc.crt.At(1, 1).ch, 176);
    EXPECT_EQ(pc.crt.At(47, 4).ch, 176);
    EXPECT_EQ(pc.crt.At(2, 2).ch, ' ');
    EXPECT_EQ(pc.crt.At(1, 5).ch, ' ') << "the bottom-right corner did not scroll the box";
    EXPECT_EQ(pc.crt.WindowLeft(), 1);
    EXPECT_EQ(pc.crt.WindowBottom(), 25);
    EXPECT_EQ(pc.crt.TextBackgroundValue(), expected) << "the box colour stays in force";
  }
}

TEST(ClearTopBlock, BlanksTheWarningInTheCurrentBackground) {
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'C';
  vd::ShowWarning(pc.program, "Unable to write to disk", 12);
  EXPECT_EQ(pc.Text(20, 2, 28), "WARNING !");
  EXPECT_EQ(pc.Text(12, 3, 34), "Unable to write to disk");
  pc.crt.TextBackground(kBlue);
  vd::ClearTopBlock(pc.program, 4, 47);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(pc.Text(1, r, 47), std::string(47, ' '));
    EXPECT_EQ(pc.Bg(47, r), kBlue);
  }
  vd::ClearTopBlock(pc.program, 0, 47);  // nothing at all
  vd::ClearTopBlock(pc.program, 4, -1);
}

TEST(ClearToBottom, ClearsTheRestOfTheScreenAndKeepsTheCursor) {
  vt::HeadlessPc pc;
  for (int r = 1; r <= 25; ++r) {
    pc.crt.GotoXY(1, r);
    pc.crt.Write(std::string(79, 'x'));
  }
  pc.crt.GotoXY(10, 24);
  vd::ClearToBottom(pc.program);
  EXPECT_EQ(pc.Text(1, 24, 9), std::string(9, 'x'));
  EXPECT_EQ(pc.Text(10, 24, 79), std::string(70, ' '));
  EXPECT_EQ(pc.Text(1, 25, 79), std::string(79, ' '));
  EXPECT_EQ(pc.Text(1, 23, 79), std::string(79, 'x'));
  EXPECT_EQ(pc.crt.WhereX(), 10);
  EXPECT_EQ(pc.crt.WhereY(), 24);

  pc.crt.GotoXY(5, 25);  // on the last row only the rest of that line goes
  pc.crt.GotoXY(1, 23);
  pc.crt.GotoXY(5, 23);
  vd::ClearToBottom(pc.program);
  EXPECT_EQ(pc.Text(1, 23, 4), "xxxx");
}

TEST(WaitForSpace, SpaceLeavesTheFlagAndEscSetsIt) {
  vt::HeadlessPc pc;
  pc.keys.Text("a").Enter().Ext(72).Space();
  vd::WaitForSpace(pc.program);
  EXPECT_EQ(pc.program.g.EscapeFlag, 0);
  EXPECT_EQ(pc.keys.Remaining(), 0u);
  EXPECT_EQ(pc.crt.At(1, 1).ch, ' ') << "keys are not echoed";
  pc.keys.Text("q").Esc();
  vd::WaitForSpace(pc.program);
  EXPECT_EQ(pc.program.g.EscapeFlag, 1);
}

TEST(HourMinute, TextFormExamples) {
  struct Case {
    long double value;
    char pos, neg;
    const char* text;
  } cases[] = {
      {51 + 32.0L / 60, 'N', 'S', "51:32N"},
      {-0.1667L, 'E', 'W', "0:10W"},
      {0.5L, 'N', 'S', "0:30N"},
      {0, 'N', 'S', "0:00"},
      {12.9999L, 'N', 'S', "13:00N"},
      {-33.99999L, 'N', 'S', "34:00S"},
      {23.99999L, 'N', 'S', "24:00N"},
      {5.999999L, 'E', 'W', "6:00E"},
      {-0.001L, 'E', 'W', "0:00"},
      {13.375L, ' ', ' ', "13:22 "},
      {1.0L / 120, 'N', 'S', "0:00"},  // half a minute rounds to the even neighbour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vd::HourMinuteText(c.value, c.pos, c.neg), c.text) << static_cast<double>(c.value);
    vt::HeadlessPc pc;
    vd::WriteHourMinute(pc.program, c.value, c.pos, c.neg, vd::AngleOutput::kText);
    EXPECT_EQ(pc.Text(1, 1, static_cast<int>(std::string(c.text).size())), c.text);
    EXPECT_EQ(pc.crt.WhereY(), 1) << "no line end";
  }
}

TEST(ClockText, AlignsTheHours) {
  EXPECT_EQ(vd::ClockText(5, 7, 2), " 5:07");
  EXPECT_EQ(vd::ClockText(12, 0, 2), "12:00");
  EXPECT_EQ(vd::ClockText(123, 5, 2), "123:05");
  EXPECT_EQ(vd::ClockText(7, 30, 0), "7:30");
}

}  // namespace
