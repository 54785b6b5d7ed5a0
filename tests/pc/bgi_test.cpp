#include "pc/bgi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/crt.h"
#include "pc/font8x8.h"
#include "support/generator_check.h"
#include "support/headless_pc.h"

namespace {

// A graphics screen started on the given adapter with every built-in driver registered.
pc::Bgi Started(pc::Adapter adapter = pc::Adapter::kVga) {
  pc::Bgi g;
  g.SetAdapter(adapter);
  g.registerbgidriver(pc::kCgaDriverImage);
  g.registerbgidriver(pc::kEgaVgaDriverImage);
  g.registerbgidriver(pc::kHerculesDriverImage);
  int driver = pc::DETECT, mode = 0;
  g.initgraph(driver, mode, "");
  return g;
}

// Screen rows y0..y0+h-1, columns x0..x0+w-1: '#' for a non-zero pixel, '.' for 0.
std::string Picture(const pc::Bgi& g, int x0, int y0, int w, int h) {
  std::string s;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) s += g.Pixels()[y * g.Width() + x] ? '#' : '.';
    s += '\n';
  }
  return s;
}

int CountSet(const pc::Bgi& g) {
  int n = 0;
  for (auto v : g.Pixels()) n += v != 0;
  return n;
}

TEST(Bgi, SolidLinesCoverBothEndsAndNothingElse) {
  pc::Bgi g = Started();
  g.setcolor(14);
  g.line(3, 2, 9, 2);
  EXPECT_EQ(Picture(g, 0, 1, 12, 3), "............\n...#######..\n............\n");
  EXPECT_EQ(g.getpixel(3, 2), 14);
  g.cleardevice();
  g.line(5, 5, 0, 0);  // drawn backwards: the same diagonal
  EXPECT_EQ(Picture(g, 0, 0, 6, 6), "#.....\n.#....\n..#...\n...#..\n....#.\n.....#\n");
}

TEST(Bgi, DottedLinesFollowTheBgiPatternAndRestartOnEveryLine) {
  pc::Bgi g = Started();
  g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
  g.line(0, 0, 19, 0);
  g.line(0, 1, 5, 1);
  g.line(0, 6, 0, 2);  // vertical, drawn upwards: the pattern starts at (0, 6)
  EXPECT_EQ(Picture(g, 0, 0, 20, 2), "##..##..##..##..##..\n##..##..............\n");
  EXPECT_EQ(Picture(g, 0, 2, 1, 5), "#\n.\n.\n#\n#\n");
  g.setlinestyle(pc::SOLID_LINE, 0, pc::NORM_WIDTH);
  g.line(0, 8, 9, 8);
  EXPECT_EQ(Picture(g, 0, 8, 10, 1), "##########\n");
}

TEST(Bgi, RectangleIsAnOutline) {
  pc::Bgi g = Started();
  g.rectangle(1, 1, 5, 4);
  EXPECT_EQ(Picture(g, 0, 0, 7, 6), ".......\n.#####.\n.#...#.\n.#...#.\n.#####.\n.......\n");
}

TEST(Bgi, CircleOfRadiusTwoIsAClosedRingAndIgnoresTheLineStyle) {
  const std::string ring = ".###.\n#...#\n#...#\n#...#\n.###.\n";
  pc::Bgi g = Started();
  g.circle(10, 10, 2);
  EXPECT_EQ(Picture(g, 8, 8, 5, 5), ring);
  EXPECT_EQ(CountSet(g), 12);
  g.cleardevice();
  g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
  g.circle(10, 10, 2);
  EXPECT_EQ(Picture(g, 8, 8, 5, 5), ring);
}

TEST(Bgi, CircleIsRoundOnTheScreenWhenPixelsAreNotSquare) {
  // 640 x 350: pixels are 0.775 as wide as high, so 20 across takes 16 (rounded 15.5) down.
  pc::Bgi g = Started(pc::Adapter::kEga);
  g.circle(100, 100, 20);
  EXPECT_NE(g.getpixel(120, 100), 0);
  EXPECT_NE(g.getpixel(80, 100), 0);
  EXPECT_NE(g.getpixel(100, 84), 0);
  EXPECT_NE(g.getpixel(100, 116), 0);
  EXPECT_EQ(g.getpixel(100, 80), 0);
}

TEST(Bgi, SmallCirclesOnTwoColourScreensAreFlattened) {
  // CGA pixels are 0.4167 as wide as high: radius 2 across, 1 down.
  for (pc::Adapter a : {pc::Adapter::kCga, pc::Adapter::kHercules}) {
    pc::Bgi g = Started(a);
    g.circle(10, 10, 2);
    EXPECT_EQ(Picture(g, 7, 8, 7, 5), ".......\n..###..\n.#...#.\n..###..\n.......\n");
  }
}

TEST(Bgi, BarWithTheEmptyFillClearsToTheBackgroundWithoutOutline) {
  pc::Bgi g = Started();
  g.setfillstyle(pc::SOLID_FILL, 4);
  g.bar(0, 0, 9, 5);
  EXPECT_EQ(g.getpixel(9, 5), 4);
  g.setcolor(14);
  g.setfillstyle(pc::EMPTY_FILL, 0);
  g.bar(2, 1, 6, 3);
  EXPECT_EQ(Picture(g, 0, 0, 10, 5),
            "##########\n##.....###\n##.....###\n##.....###\n##########\n");
  EXPECT_EQ(g.getpixel(0, 0), 4);
}

TEST(Bgi, ViewportOffsetsAndClipsDrawing) {
  pc::Bgi g = Started();
  g.setviewport(10, 10, 19, 14, true);
  g.line(-5, 2, 30, 2);
  g.putpixel(0, 0, 9);
  g.putpixel(-1, 0, 9);            // outside: clipped
  EXPECT_EQ(g.getpixel(0, 0), 9);  // getpixel is viewport-relative too
  EXPECT_EQ(Picture(g, 8, 10, 14, 3), "..#...........\n..............\n..##########..\n");
  g.clearviewport();
  EXPECT_EQ(CountSet(g), 0);

  g.setviewport(10, 10, 19, 14, false);
  g.line(-5, 2, 30, 2);
  EXPECT_EQ(Picture(g, 4, 12, 38, 1), "." + std::string(36, '#') + ".\n");
  EXPECT_EQ(g.getpixel(-11, 0), 0);  // off the screen
}

TEST(Bgi, ClearviewportFillsOnlyTheViewportAndHomesThePosition) {
  pc::Bgi g = Started();
  g.setfillstyle(pc::SOLID_FILL, 7);
  g.bar(0, 0, 30, 30);
  g.setviewport(5, 5, 9, 9, false);
  g.moveto(3, 3);
  g.clearviewport();
  EXPECT_EQ(g.getx(), 0);
  EXPECT_EQ(g.gety(), 0);
  EXPECT_EQ(CountSet(g), 31 * 31 - 25);
  EXPECT_EQ(g.getpixel(-1, -1), 7);
}

TEST(Bgi, InvalidViewportIsRefused) {
  pc::Bgi g = Started();
  g.setviewport(10, 10, 700, 20, true);
  EXPECT_EQ(g.graphresult(), pc::grError);
  pc::viewporttype v;
  g.getviewsettings(v);
  EXPECT_EQ(v.right, 639);
}

TEST(Bgi, GetimagePutimageRoundTrip) {
  pc::Bgi g = Started();
  for (int i = 0; i < 6; ++i) g.putpixel(100 + i, 50 + i / 2, i + 1);
  std::vector<std::uint8_t> image(g.imagesize(100, 50, 107, 53));
  ASSERT_EQ(image.size(), 4u + 8 * 4);
  g.getimage(100, 50, 107, 53, image);
  EXPECT_EQ(image[0], 8);
  EXPECT_EQ(image[2], 4);
  const std::vector<std::uint8_t> before = g.Pixels();

  g.setfillstyle(pc::SOLID_FILL, 2);
  g.bar(100, 50, 107, 53);
  g.putimage(100, 50, image, pc::COPY_PUT);
  EXPECT_EQ(g.Pixels(), before);

  g.putimage(300, 200, image, pc::XOR_PUT);
  g.putimage(300, 200, image, pc::XOR_PUT);
  EXPECT_EQ(g.Pixels(), before);

  g.putimage(300, 200, image, pc::COPY_PUT);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(g.getpixel(300 + x, 200 + y), g.getpixel(100 + x, 50 + y));
}

TEST(Bgi, PutimageIsClippedToTheViewport) {
  pc::Bgi g = Started();
  g.setfillstyle(pc::SOLID_FILL, 5);
  g.bar(0, 0, 3, 3);
  std::vector<std::uint8_t> image(g.imagesize(0, 0, 3, 3));
  g.getimage(0, 0, 3, 3, image);
  g.cleardevice();
  g.setviewport(20, 20, 21, 21, true);
  g.putimage(0, 0, image, pc::COPY_PUT);
  EXPECT_EQ(CountSet(g), 4);
}

TEST(Bgi, TextUsesTheFontWithItsTopLeftAtThePoint) {
  pc::Bgi g = Started();
  g.setcolor(3);
  g.outtextxy(40, 20, "A\x18");
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 16; ++b) {
      const auto& glyph = pc::kFont8x8[b < 8 ? 'A' : 24];
      const bool on = (glyph[r] >> (7 - b % 8)) & 1;
      EXPECT_EQ(g.getpixel(40 + b, 20 + r), on ? 3 : 0) << "row " << r << " column " << b;
    }
  EXPECT_EQ(g.textwidth("A\x18"), 16);
  EXPECT_EQ(g.textheight("A"), 8);
  EXPECT_EQ(g.getx(), 0);  // outtextxy leaves the current position alone
}

TEST(Bgi, OuttextAdvancesTheCurrentPosition) {
  pc::Bgi g = Started();
  g.moveto(10, 30);
  g.outtext("AB");
  g.outtext("C");
  EXPECT_EQ(g.getx(), 34);
  EXPECT_EQ(g.gety(), 30);
  pc::Bgi h = Started();
  h.outtextxy(10, 30, "ABC");
  EXPECT_EQ(g.Pixels(), h.Pixels());
}

TEST(Bgi, TextIsClippedWholeCharactersAtATime) {
  // Viewport 20 wide: "ABC" from 0 fits A and B; C (16..23) would stick out and is left out.
  pc::Bgi g = Started();
  g.setviewport(100, 100, 119, 107, true);
  g.outtextxy(0, 0, "ABC");
  pc::Bgi h = Started();
  h.outtextxy(100, 100, "AB");
  EXPECT_EQ(g.Pixels(), h.Pixels());
}

TEST(Bgi, TextIsNeverDrawnInTheBackgroundColourBehindTheGlyph) {
  pc::Bgi g = Started();
  g.setfillstyle(pc::SOLID_FILL, 1);
  g.bar(0, 0, 7, 7);
  g.setcolor(15);
  g.outtextxy(0, 0, " ");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g.getpixel(x, y), 1);
}

// The characters DrawnText reports, as "ch@x,y/colour" items.
std::string Shown(const pc::Bgi& g) {
  std::string s;
  for (const pc::DrawnChar& c : g.DrawnText())
    s += std::string(1, static_cast<char>(c.ch)) + "@" + std::to_string(c.x) + "," +
         std::to_string(c.y) + "/" + std::to_string(c.colour) + " ";
  return s;
}

TEST(Bgi, DrawnTextIsKeptWhileItsPixelsShow) {
  struct Case {
    const char* what;
    void (*after)(pc::Bgi&);
    const char* shown;
  };
  const Case cases[] = {
      {"drawn", [](pc::Bgi&) {}, "A@10,20/3 B@18,20/3 "},
      {"a line across A", [](pc::Bgi& g) { g.setcolor(5), g.line(0, 23, 13, 23); }, "B@18,20/3 "},
      {"a line beside them", [](pc::Bgi& g) { g.setcolor(5), g.line(0, 40, 639, 40); },
       "A@10,20/3 B@18,20/3 "},
      {"a blank bar over B's corner",
       [](pc::Bgi& g) { g.setfillstyle(pc::EMPTY_FILL, 0), g.bar(25, 27, 30, 30); }, "A@10,20/3 "},
      {"clearviewport elsewhere",
       [](pc::Bgi& g) { g.setviewport(0, 100, 639, 479, true), g.clearviewport(); },
       "A@10,20/3 B@18,20/3 "},
      {"clearviewport over them", [](pc::Bgi& g) { g.clearviewport(); }, ""},
      {"cleardevice", [](pc::Bgi& g) { g.cleardevice(); }, ""},
      {"closegraph", [](pc::Bgi& g) { g.closegraph(); }, ""},
      {"C written over B", [](pc::Bgi& g) { g.outtextxy(20, 22, "C"); }, "A@10,20/3 C@20,22/3 "},
      {"black text over A", [](pc::Bgi& g) { g.setcolor(0), g.outtextxy(10, 20, "A"); },
       "B@18,20/3 "},
      {"B's own image put one pixel to the right",
       [](pc::Bgi& g) {
         std::vector<std::uint8_t> image(g.imagesize(18, 20, 25, 27));
         g.getimage(18, 20, 25, 27, image);
         g.putimage(19, 20, image, pc::COPY_PUT);
       },
       "A@10,20/3 "},
  };
  for (const Case& c : cases) {
    pc::Bgi g = Started();
    g.setcolor(3);
    g.outtextxy(10, 20, "AB");
    c.after(g);
    EXPECT_EQ(Shown(g), c.shown) << c.what;
  }
}

TEST(Bgi, DrawnTextComesBackWithItsPixels) {
  // The map hides a label by putting back what was under it and shows it again from its image.
  pc::Bgi g = Started();
  std::vector<std::uint8_t> under(g.imagesize(50, 50, 73, 57));
  g.getimage(50, 50, 73, 57, under);
  g.setcolor(13);
  g.outtextxy(50, 50, "GIZ");
  std::vector<std::uint8_t> label(under.size());
  g.getimage(50, 50, 73, 57, label);
  g.putimage(50, 50, under, pc::COPY_PUT);
  EXPECT_EQ(Shown(g), "");
  g.putimage(50, 50, label, pc::COPY_PUT);
  EXPECT_EQ(Shown(g), "G@50,50/13 I@58,50/13 Z@66,50/13 ");
}

TEST(Bgi, DrawnTextLeavesOutWhatIsNotWhollyOnTheScreen) {
  pc::Bgi g = Started();
  g.setcolor(7);
  g.setviewport(100, 100, 119, 107, true);
  g.outtextxy(0, 0, "ABC");  // C is clipped away
  g.setviewport(0, 0, 639, 479, false);
  g.outtextxy(636, 0, "D");  // half off the screen
  g.outtextxy(0, -3, "E");
  g.outtextxy(200, 200, " ");  // blanks are kept: they part the words
  EXPECT_EQ(Shown(g), "A@100,100/7 B@108,100/7  @200,200/7 ");
  // Drawing text never changes a pixel it would not change without the list.
  pc::Bgi h = Started();
  h.setcolor(7);
  h.setviewport(100, 100, 119, 107, true);
  h.outtextxy(0, 0, "AB");
  h.setviewport(0, 0, 639, 479, false);
  h.outtextxy(636, 0, "D");
  h.outtextxy(0, -3, "E");
  EXPECT_EQ(g.Pixels(), h.Pixels());
}

TEST(Bgi, EgaDefaultPaletteAndItsColours) {
  pc::Bgi g = Started();
  const auto rgb = g.PaletteRgb();
  EXPECT_EQ(rgb[0], 0x000000u);
  EXPECT_EQ(rgb[1], 0x0000AAu);
  EXPECT_EQ(rgb[4], 0xAA0000u);
  EXPECT_EQ(rgb[6], 0xAA5500u);  // brown, EGA value 20
  EXPECT_EQ(rgb[7], 0xAAAAAAu);
  EXPECT_EQ(rgb[8], 0x555555u);
  EXPECT_EQ(rgb[12], 0xFF5555u);
  EXPECT_EQ(rgb[14], 0xFFFF55u);
  EXPECT_EQ(rgb[15], 0xFFFFFFu);
  const pc::palettetype expected{16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};
  EXPECT_EQ(g.getdefaultpalette(), expected);
}

TEST(Bgi, PaletteSwitchToBlackOnWhiteAndBackIsExact) {
  pc::Bgi g = Started();
  g.setcolor(12);
  g.line(0, 0, 50, 50);
  const auto pixels = g.Pixels();
  const auto rgb = g.PaletteRgb();
  pc::palettetype original;
  g.getpalette(original);
  const auto v0 = g.Version();

  g.setbkcolor(15);
  for (int i = 1; i <= 15; ++i) g.setpalette(i, 0);
  EXPECT_EQ(g.getbkcolor(), 15);
  EXPECT_GT(g.Version(), v0);
  const auto bw = g.PaletteRgb();
  EXPECT_EQ(bw[0], 0xFFFFFFu);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(bw[i], 0u) << i;
  EXPECT_EQ(g.Pixels(), pixels);  // colour numbers are untouched

  g.setbkcolor(0);
  g.setallpalette(g.getdefaultpalette());
  EXPECT_EQ(g.getbkcolor(), 0);
  EXPECT_EQ(g.PaletteRgb(), rgb);
  pc::palettetype back;
  g.getpalette(back);
  EXPECT_EQ(back, original);
}

TEST(Bgi, SetallpaletteKeepsEntriesGivenAsMinusOne) {
  pc::Bgi g = Started();
  pc::palettetype p = g.getdefaultpalette();
  p.colors.fill(-1);
  p.colors[3] = 63;
  g.setallpalette(p);
  pc::palettetype now;
  g.getpalette(now);
  EXPECT_EQ(now.colors[3], 63);
  EXPECT_EQ(now.colors[4], 4);
}

struct AdapterCase {
  pc::Adapter adapter;
  int driver, mode, maxx, maxy, maxcolor, xasp;
};

class BgiAdapters : public testing::TestWithParam<AdapterCase> {};

TEST_P(BgiAdapters, DetectAndStart) {
  const AdapterCase c = GetParam();
  pc::Bgi g = Started(c.adapter);
  EXPECT_EQ(g.graphresult(), pc::grOk);
  int d = -99, m = -99;
  g.detectgraph(d, m);
  EXPECT_EQ(d, c.driver);
  EXPECT_EQ(m, c.mode);
  EXPECT_TRUE(g.InGraphicsMode());
  EXPECT_EQ(g.getmaxx(), c.maxx);
  EXPECT_EQ(g.getmaxy(), c.maxy);
  EXPECT_EQ(g.Width(), c.maxx + 1);
  EXPECT_EQ(g.Pixels().size(), static_cast<std::size_t>((c.maxx + 1) * (c.maxy + 1)));
  EXPECT_EQ(g.getmaxcolor(), c.maxcolor);
  EXPECT_EQ(g.getcolor(), c.maxcolor);  // the highest colour number by default
  int xasp = 0, yasp = 0;
  g.getaspectratio(xasp, yasp);
  EXPECT_EQ(xasp, c.xasp);
  EXPECT_EQ(yasp, 10000);
  g.putpixel(0, 0, 15);
  EXPECT_EQ(g.getpixel(0, 0), c.maxcolor);  // two-colour screens keep only the low bit
}

INSTANTIATE_TEST_SUITE_P(
    All, BgiAdapters,
    testing::Values(AdapterCase{pc::Adapter::kVga, pc::VGA, pc::VGAHI, 639, 479, 15, 10000},
                    AdapterCase{pc::Adapter::kEga, pc::EGA, pc::EGAHI, 639, 349, 15, 7750},
                    AdapterCase{pc::Adapter::kCga, pc::CGA, pc::CGAHI, 639, 199, 1, 4167},
                    AdapterCase{pc::Adapter::kHercules, pc::HERCMONO, pc::HERCMONOHI, 719, 347, 1,
                                6444}));

TEST(Bgi, NoAdapterIsNotDetected) {
  for (bool unavailable : {false, true}) {
    pc::Bgi g;
    if (unavailable)
      g.SetDisplayAvailable(false);
    else
      g.SetAdapter(pc::Adapter::kNone);
    g.registerbgidriver(pc::kEgaVgaDriverImage);
    int d = pc::DETECT, m = 0;
    g.detectgraph(d, m);
    EXPECT_EQ(d, pc::grNotDetected);
    g.initgraph(d, m, "");
    const int r = g.graphresult();
    EXPECT_EQ(r, pc::grNotDetected);
    EXPECT_EQ(pc::Bgi::grapherrormsg(r), "Graphics hardware not detected");
    EXPECT_FALSE(g.InGraphicsMode());
  }
}

TEST(Bgi, GraphresultResetsAfterReading) {
  pc::Bgi g;
  g.SetAdapter(pc::Adapter::kNone);
  int d = pc::DETECT, m = 0;
  g.initgraph(d, m, "");
  EXPECT_EQ(g.graphresult(), pc::grNotDetected);
  EXPECT_EQ(g.graphresult(), pc::grOk);
}

TEST(Bgi, UnregisteredDriverCannotStart) {
  pc::Bgi g;  // VGA, but nothing registered
  int d = pc::DETECT, m = 0;
  g.initgraph(d, m, "");
  EXPECT_EQ(g.graphresult(), pc::grFileNotFound);
  EXPECT_FALSE(g.InGraphicsMode());
}

TEST(Bgi, DriverRegistration) {
  pc::Bgi g;
  EXPECT_EQ(g.registerbgidriver(pc::kCgaDriverImage), pc::CGA);
  g.SetDriverRejected(pc::EGA, true);
  EXPECT_LT(g.registerbgidriver(pc::kEgaVgaDriverImage), 0);
  EXPECT_EQ(g.graphresult(), pc::grInvalidDriver);
  EXPECT_LT(g.registerbgidriver(pc::DriverImage{42}), 0);
  // The VGA adapter still runs the CGA mode through the CGA driver.
  int d = pc::CGA, m = pc::CGAHI;
  g.initgraph(d, m, "");
  EXPECT_EQ(g.graphresult(), pc::grOk);
  EXPECT_EQ(g.getmaxy(), 199);
}

TEST(Bgi, EveryResultCodeHasAOneLineMessage) {
  for (int code : {pc::grOk, pc::grNoInitGraph, pc::grNotDetected, pc::grFileNotFound,
                   pc::grInvalidDriver, pc::grNoLoadMem, pc::grInvalidMode, pc::grError, -17}) {
    const std::string msg = pc::Bgi::grapherrormsg(code);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(msg.find('\n'), std::string::npos);
    EXPECT_LE(msg.size(), 45u);  // fits the warning box
  }
}

TEST(Bgi, InitgraphClearsAndRestoresDefaults) {
  pc::Bgi g = Started();
  g.setcolor(3);
  g.setbkcolor(15);
  g.setlinestyle(pc::DOTTED_LINE, 0, pc::NORM_WIDTH);
  g.setviewport(1, 1, 10, 10, false);
  g.bar(0, 0, 5, 5);
  g.closegraph();
  int d = pc::DETECT, m = 0;
  g.initgraph(d, m, "");
  EXPECT_EQ(CountSet(g), 0);
  EXPECT_EQ(g.getcolor(), 15);
  EXPECT_EQ(g.getbkcolor(), 0);
  pc::linesettingstype ls;
  g.getlinesettings(ls);
  EXPECT_EQ(ls.linestyle, pc::SOLID_LINE);
  pc::viewporttype v;
  g.getviewsettings(v);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.bottom, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(g.PaletteRgb()[0], 0u);
}

TEST(Bgi, ClosegraphBringsBackAClearedTextScreen) {
  pc::Crt crt;
  crt.TextBackground(1);
  crt.TextColor(14);
  crt.Write("hello");
  crt.Window(5, 5, 20, 10);
  pc::Bgi g = Started();
  g.SetTextScreen(&crt);
  const auto v = g.Version();
  g.closegraph();
  EXPECT_FALSE(g.InGraphicsMode());
  EXPECT_GT(g.Version(), v);
  for (const auto& cell : crt.Cells()) EXPECT_EQ(cell, (pc::Cell{' ', 0x07}));
  EXPECT_EQ(crt.TextColorValue(), 14);  // the program's colours and window stay
  EXPECT_EQ(crt.TextBackgroundValue(), 1);
  EXPECT_EQ(crt.WindowLeft(), 5);
  EXPECT_EQ(crt.WindowBottom(), 10);
}

TEST(Bgi, VersionGrowsOnDrawing) {
  pc::Bgi g = Started();
  auto v = g.Version();
  g.putpixel(1, 1, 2);
  EXPECT_GT(g.Version(), v);
  v = g.Version();
  g.setpalette(2, 9);
  EXPECT_GT(g.Version(), v);
}

TEST(Font8x8, ArrowsAndBordersHaveGlyphs) {
  for (int c : {24, 25, 26, 27, 30, 31, 176, 196, int{'A'}, int{'0'}}) {
    int bits = 0;
    for (auto row : pc::kFont8x8[c]) bits += __builtin_popcount(row);
    EXPECT_GT(bits, 4) << c;
  }
  for (auto row : pc::kFont8x8[' ']) EXPECT_EQ(row, 0);
  EXPECT_EQ(pc::kFont8x8[219], (pc::Glyph8x8{255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(Font8x8, MatchesItsGenerator) {
  const std::filesystem::path font = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
  if (!std::filesystem::exists(font))
    VT_GENERATOR_TOOL_MISSING("console-setup-linux is not installed (" << font << ")");
  if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
    VT_GENERATOR_TOOL_MISSING("python3 is missing");
  vt::ScratchFolder folder;
  const std::filesystem::path out = folder / "font8x8.cpp";
  const std::string command =
      "python3 '" VALDRUNE_SOURCE_DIR "/tools/make_font8x8.py' --out '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(vt::ReadBytes(out) ==
              vt::ReadBytes(std::filesystem::path(VALDRUNE_SOURCE_DIR) / "src/pc/font8x8.cpp"))
      << "src/pc/font8x8.cpp differs from what tools/make_font8x8.py makes";
}

}  // namespace
