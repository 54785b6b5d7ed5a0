#include <gtest/gtest.h>

#include <string>

#include "gfxprint/graphics_start.h"
#include "pc/bgi.h"
#include "shell/toolkit.h"
#include "support/headless_pc.h"

namespace {

struct Case {
  long double value;
  char positive, negative;
  const char* drawn;
};

class DrawHourMinute : public testing::TestWithParam<Case> {};

TEST_P(DrawHourMinute, DrawsTheTextFormWithTheGraphicsFont) {
  const Case c = GetParam();
  vt::HeadlessPc pc;
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  pc.bgi.setcolor(13);
  vd::WriteHourMinute(pc.program, c.value, c.positive, c.negative, vd::AngleOutput::kGraphics, 30,
                      40);

  pc::Bgi expected;
  expected.registerbgidriver(pc::kEgaVgaDriverImage);
  int d = pc::DETECT, m = 0;
  expected.initgraph(d, m, "");
  expected.setcolor(13);
  expected.outtextxy(30, 40, c.drawn);
  EXPECT_EQ(pc.bgi.Pixels(), expected.Pixels()) << c.drawn;
  EXPECT_EQ(pc.Row(1), std::string(80, ' '));  // nothing on the text screen
}

INSTANTIATE_TEST_SUITE_P(All, DrawHourMinute,
                         testing::Values(Case{51 + 32 / 60.0L, 'N', 'S', "51:32N"},
                                         Case{-0.1667L, 'E', 'W', "0:10W"},
                                         Case{0, 'N', 'S', "0:00"},
                                         Case{-33.99999L, 'N', 'S', "34:00S"},
                                         Case{5.999999L, 'E', 'W', "6:00E"}));

}  // namespace
