#include "gfxprint/graphics_start.h"

#include <gtest/gtest.h>

#include "pc/bgi.h"
#include "support/headless_pc.h"

namespace {

struct AdapterCase {
  pc::Adapter adapter;
  int maxx, maxy;
  char monitor;  // MonitorType afterwards, starting from 'C'
};

class EnterGraphics : public testing::TestWithParam<AdapterCase> {};

TEST_P(EnterGraphics, StartsOnEveryAdapter) {
  const AdapterCase c = GetParam();
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'C';
  pc.bgi.SetAdapter(c.adapter);
  vd::RegisterDisplayDrivers(pc.program);
  EXPECT_EQ(pc.Row(1), std::string(80, ' ')) << "registration writes nothing when it works";
  pc.bgi.putpixel(3, 3, 5);  // left over from an earlier picture
  vd::EnterGraphicsMode(pc.program);
  EXPECT_EQ(pc.program.g.EscapeFlag, 0);
  ASSERT_TRUE(pc.bgi.InGraphicsMode());
  EXPECT_EQ(pc.bgi.getmaxx(), c.maxx);
  EXPECT_EQ(pc.bgi.getmaxy(), c.maxy);
  EXPECT_EQ(pc.bgi.getpixel(3, 3), 0);
  EXPECT_EQ(pc.program.g.MonitorType, c.monitor);
  EXPECT_EQ(pc.program.g.AspectFactor, 480.0L / c.maxy);
  EXPECT_TRUE(pc.clock.delays.empty());
}

INSTANTIATE_TEST_SUITE_P(All, EnterGraphics,
                         testing::Values(AdapterCase{pc::Adapter::kVga, 639, 479, 'C'},
                                         AdapterCase{pc::Adapter::kEga, 639, 349, 'C'},
                                         AdapterCase{pc::Adapter::kCga, 639, 199, 'B'},
                                         AdapterCase{pc::Adapter::kHercules, 719, 347, 'B'}));

TEST(EnterGraphics, CgaAspectFactorIs480Over199) {
  vt::HeadlessPc pc;
  pc.bgi.SetAdapter(pc::Adapter::kCga);
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  EXPECT_EQ(pc.program.g.AspectFactor, 480.0L / 199.0L);
  EXPECT_NEAR(static_cast<double>(pc.program.g.AspectFactor), 2.412, 0.001);
}

TEST(EnterGraphics, AspectFactorIsExactlyOneFor400Rows) {
  EXPECT_EQ(vd::AspectFactorFor(399), 1.0L);
  EXPECT_EQ(vd::AspectFactorFor(479), 480.0L / 479.0L);
  EXPECT_NEAR(static_cast<double>(vd::AspectFactorFor(349)), 1.375, 0.001);
  EXPECT_NEAR(static_cast<double>(vd::AspectFactorFor(347)), 1.383, 0.001);
}

void ExpectErrorScreen(vt::HeadlessPc& pc, const std::string& message) {
  EXPECT_EQ(pc.program.g.EscapeFlag, 1);
  EXPECT_FALSE(pc.bgi.InGraphicsMode());
  EXPECT_EQ(pc.Text(12, 2, 36), "WARNING: Graphics Error !") << pc.Dump();
  EXPECT_EQ(pc.Text(2, 3, 1 + static_cast<int>(message.size())), message) << pc.Dump();
  EXPECT_EQ(pc.clock.delays, std::vector<int>{3000});
  EXPECT_EQ(pc.crt.TextBackgroundValue(), 1);
}

TEST(EnterGraphics, NoAdapterShowsTheErrorScreen) {
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'C';
  pc.program.g.AspectFactor = 7;
  pc.bgi.SetDisplayAvailable(false);
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  ExpectErrorScreen(pc, "Graphics hardware not detected");
  EXPECT_EQ(pc.program.g.AspectFactor, 7);
  EXPECT_EQ(pc.program.g.MonitorType, 'C');
  EXPECT_EQ(pc.Bg(1, 1), 4);  // the red warning box
  EXPECT_EQ(pc.Bg(47, 4), 4);
  EXPECT_EQ(pc.Bg(48, 4), 0);
}

TEST(EnterGraphics, ErrorBoxIsBlackInTheBlackAndWhiteScheme) {
  vt::HeadlessPc pc;
  pc.program.g.MonitorType = 'B';
  pc.bgi.SetAdapter(pc::Adapter::kNone);
  vd::EnterGraphicsMode(pc.program);
  ExpectErrorScreen(pc, "Graphics hardware not detected");
  EXPECT_EQ(pc.Bg(20, 2), 0);
}

TEST(RegisterDisplayDrivers, ARejectedDriverGetsItsLineAndIsNotAvailable) {
  vt::HeadlessPc pc;
  pc.bgi.SetDriverRejected(pc::EGA, true);
  vd::RegisterDisplayDrivers(pc.program);
  EXPECT_EQ(pc.Row(1), std::string(80, ' '));
  EXPECT_EQ(pc.Text(1, 2, 36), "EGA-VGA : Invalid device driver file") << pc.Dump();
  EXPECT_EQ(pc.Row(3), std::string(80, ' '));
  vd::EnterGraphicsMode(pc.program);  // the VGA adapter needs the missing driver
  ExpectErrorScreen(pc, pc::Bgi::grapherrormsg(pc::grFileNotFound));
}

TEST(EnterGraphics, DefaultsAfterAnEarlierPicture) {
  vt::HeadlessPc pc;
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  pc.bgi.setcolor(2);
  pc.bgi.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
  pc.bgi.setviewport(1, 471, 638, 479, true);
  pc.bgi.setbkcolor(15);
  pc.bgi.closegraph();
  vd::EnterGraphicsMode(pc.program);
  EXPECT_EQ(pc.bgi.getcolor(), 15);
  EXPECT_EQ(pc.bgi.getbkcolor(), 0);
  pc::linesettingstype ls;
  pc.bgi.getlinesettings(ls);
  EXPECT_EQ(ls.linestyle, pc::SOLID_LINE);
  pc::viewporttype v;
  pc.bgi.getviewsettings(v);
  EXPECT_EQ(v.top, 0);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(pc.bgi.PaletteRgb(), pc::Bgi().PaletteRgb());
}

TEST(EnterGraphics, ClosegraphReturnsToAClearedTextScreen) {
  vt::HeadlessPc pc;
  pc.crt.TextBackground(1);
  pc.crt.Write("menu text");
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  pc.bgi.closegraph();
  EXPECT_FALSE(pc.bgi.InGraphicsMode());
  EXPECT_EQ(pc.Row(1), std::string(80, ' '));
  EXPECT_EQ(pc.Bg(1, 1), 0);
}

}  // namespace
