#include "shell/twilight_info.h"

#include <gtest/gtest.h>

#include "shell/colours.h"
#include "support/headless_pc.h"

namespace {

using namespace vd::colour;

// Window row r of the page is screen row r + 2, column c is screen column c + 3.
std::string PageRow(const vt::HeadlessPc& pc, int r) {
  return pc.Text(4, r + 2, 76);
}

TEST(TwilightInfo, RowsAndColoursInTheColourScheme) {
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'C';
  pc.keys.Space();
  vd::ShowTwilightInfo(pc.program);
  EXPECT_EQ(PageRow(pc, 1), std::string(73, ' '));
  EXPECT_EQ(PageRow(pc, 2),
            "                         INFORMATION ON TWILIGHT                         ");
  EXPECT_EQ(pc.Bg(4, 4), kMagenta);
  EXPECT_EQ(PageRow(pc, 3).substr(0, 68),
            " At extreme latitudes, twilight persists between sunset and the next");
  EXPECT_EQ(PageRow(pc, 8).substr(0, 37), " 1.Nearest Latitude (Aqrab Al-Balad):");
  EXPECT_EQ(pc.Fg(5, 10), kYellow);
  EXPECT_EQ(pc.Fg(4 + 38, 10), kWhite);
  EXPECT_EQ(PageRow(pc, 13),
            " into two halves. Isha starts before midpoint, Fajr starts after midpoint");
  EXPECT_EQ(PageRow(pc, 14),
            " 4.One seventh Night (Sube Al-Lail): The sunset-sunrise interval is split");
  EXPECT_EQ(PageRow(pc, 15).substr(0, 67),
            " into 7 segments. Isha starts after 1 segment, Fajr starts after 6.");
  EXPECT_EQ(PageRow(pc, 17),
            " The same method must be used for both fasting and prayer!  This program ");
  EXPECT_EQ(PageRow(pc, 18),
            " uses method 4 which may be activated by changing the Default settings.  ");
  for (int c = 4; c <= 76; ++c) {
    ASSERT_EQ(pc.Bg(c, 19), kBlue) << c;
    ASSERT_EQ(pc.Bg(c, 20), kBlue) << c;
  }
  EXPECT_EQ(PageRow(pc, 20).substr(0, 56),
            "               Press SPACE BAR to return to Main Menu...");
  EXPECT_EQ(pc.Bg(4, 22), kCyan);
  EXPECT_EQ(pc.Bg(4, 18), kCyan);
  EXPECT_EQ(pc.crt.At(3, 2).ch, 176);
  EXPECT_EQ(pc.Bg(79, 24), kBlack) << "the shadow";
  EXPECT_EQ(pc.program.g.EscapeFlag, 0);
}

TEST(TwilightInfo, BlackAndWhiteSchemeKeepsTheBlueRows) {
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'B';
  pc.keys.Esc();
  vd::ShowTwilightInfo(pc.program);
  EXPECT_EQ(pc.Bg(10, 4), kBlack) << "no magenta band";
  EXPECT_EQ(pc.Bg(10, 10), kBlack);
  EXPECT_EQ(pc.Bg(10, 19), kBlue);
  EXPECT_EQ(pc.Bg(10, 20), kBlue);
  EXPECT_EQ(pc.Bg(10, 22), kCyan) << "row 20 is written on cyan in both schemes";
  EXPECT_EQ(pc.program.g.EscapeFlag, 1);
}

}  // namespace
