// Lines to points far off the screen, as a damaged map file gives them: coordinates wrap to 16
// bits as they did on the PC, and the line is drawn in bounded time without overflow.
#include <gtest/gtest.h>

#include "pc/bgi.h"

namespace {

class WideLine : public testing::Test {
 protected:
  void SetUp() override {
    bgi.registerbgidriver(pc::kEgaVgaDriverImage);
    int driver = pc::DETECT, mode = 0;
    bgi.initgraph(driver, mode, "");
    ASSERT_EQ(bgi.graphresult(), pc::grOk);
    bgi.setcolor(15);
  }
  int Lit() const {
    int n = 0;
    for (auto px : bgi.Pixels()) n += px != 0;
    return n;
  }
  pc::Bgi bgi;
};

TEST_F(WideLine, CoordinatesWrapToSixteenBits) {
  bgi.line(65536 + 10, 5, 65536 + 20, 5 - 65536);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(bgi.getpixel(x, 5), 15) << x;
  EXPECT_EQ(Lit(), 11);
}

TEST_F(WideLine, EndsFarApartDrawOnlyWhatIsOnTheScreen) {
  bgi.line(-2'000'000'000, 100, 2'000'000'000, 100);
  bgi.line(1'776'442'216, -1'776'442'216, -5, 7);
  for (auto px : bgi.Pixels()) EXPECT_TRUE(px == 0 || px == 15);
  bgi.cleardevice();
  bgi.line(10, 10, 12, 10);
  EXPECT_EQ(Lit(), 3) << "lines after them are as ever";
}

}  // namespace
