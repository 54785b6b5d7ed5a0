#include "gfxprint/dumps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gfxprint/graphics_start.h"
#include "gfxprint/pcl_decode.h"
#include "pc/bgi.h"
#include "support/headless_pc.h"

namespace {

// A picture with every colour number and no regular band structure.
vd::PixelRaster Pattern(int w, int h, double aspect = 1.0) {
  vd::PixelRaster r(w, h, aspect);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x * 7 + y * 13 + x * y) % 5 == 0) r.Set(x, y, 1 + (x + y) % 15);
  return r;
}

vd::PixelRaster Full(int w, int h, double aspect = 1.0) {
  vd::PixelRaster r(w, h, aspect);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r.Set(x, y, 9);
  return r;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// --- Epson ---

TEST(EpsonDump, Portrait640x480) {
  const auto pic = Pattern(640, 480);
  const std::string s = vd::EpsonBytes(pic, 1, 0);
  ASSERT_EQ(s.size(), 38764u);
  EXPECT_EQ(s.substr(0, 3), Bytes({0x1B, 0x41, 0x07}));
  EXPECT_EQ(s.back(), '\x0C');
  for (int b = 0; b < 60; ++b) {
    const std::size_t at = 3 + static_cast<std::size_t>(b) * 646;
    EXPECT_EQ(s.substr(at, 5), Bytes({0x1B, 0x2A, 0x01, 0x7F, 0x02})) << "band " << b;
    EXPECT_EQ(s.substr(at + 644, 2), "\r\n") << "band " << b;
  }
  const vt::EpsonJob job = vt::DecodeEpson(s);
  ASSERT_EQ(job.bands.size(), 60u);
  EXPECT_TRUE(job.form_feed);
  EXPECT_EQ(job.leftover, 0u);
  // Bit 7 is the top pin; the last column is left out.
  for (int b = 0; b < 60; ++b)
    for (int x = 0; x < 639; ++x)
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ((job.bands[b].data[x] >> (7 - i)) & 1, pic.Pixel(x, 8 * b + i) != 0)
            << x << "," << 8 * b + i;
}

TEST(EpsonDump, Landscape640x480) {
  const auto pic = Pattern(640, 480);
  const std::string s = vd::EpsonBytes(pic, 0, 1);
  ASSERT_EQ(s.size(), 38884u);
  const vt::EpsonJob job = vt::DecodeEpson(s);
  EXPECT_TRUE(job.spacing);
  ASSERT_EQ(job.bands.size(), 80u);
  EXPECT_TRUE(job.form_feed);
  EXPECT_EQ(job.leftover, 0u);
  for (std::size_t k = 0; k < 80; ++k) {
    EXPECT_EQ(job.bands[k].density, 0);
    EXPECT_EQ(job.bands[k].count, 479);  // DF 01
  }
  EXPECT_EQ(s.substr(3, 5), Bytes({0x1B, 0x2A, 0x00, 0xDF, 0x01}));
  // Strip k, byte j is screen row 478 - j; bit 7 is column 8k. The last row is left out.
  for (int k = 0; k < 80; ++k)
    for (int j = 0; j < 479; ++j)
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ((job.bands[k].data[j] >> (7 - i)) & 1, pic.Pixel(8 * k + i, 478 - j) != 0);
}

TEST(EpsonDump, LandscapeStartsAtTheBottomLeftOfTheScreen) {
  vd::PixelRaster pic(640, 480);
  pic.Set(0, 478, 3);
  pic.Set(639, 0, 3);  // right column, top row: last byte of the last strip
  pic.Set(5, 479, 3);  // the last row is not printed
  const vt::EpsonJob job = vt::DecodeEpson(vd::EpsonBytes(pic, 0, 1));
  EXPECT_EQ(job.bands[0].data[0], 0x80);
  EXPECT_EQ(job.bands[79].data[478], 0x01);
  int set = 0;
  for (const auto& b : job.bands)
    for (auto v : b.data) set += __builtin_popcount(v);
  EXPECT_EQ(set, 2);
}

TEST(EpsonDump, Portrait640x350Has44BandsWithTheRowsBelowTheScreenBlank) {
  const std::string s = vd::EpsonBytes(Full(640, 350), 1, 0);
  const vt::EpsonJob job = vt::DecodeEpson(s);
  ASSERT_EQ(job.bands.size(), 44u);
  EXPECT_EQ(s.size(), 3u + 44 * 646 + 1);
  for (std::size_t b = 0; b < 43; ++b)
    for (auto v : job.bands[b].data) ASSERT_EQ(v, 0xFF);
  for (auto v : job.bands[43].data) ASSERT_EQ(v, 0xFC);  // rows 350 and 351 are 0 bits
}

TEST(EpsonDump, Portrait640x200Has25BandsCoveringEveryRow) {
  const vt::EpsonJob job = vt::DecodeEpson(vd::EpsonBytes(Full(640, 200), 1, 0));
  ASSERT_EQ(job.bands.size(), 25u);
  for (const auto& b : job.bands) {
    EXPECT_EQ(b.count, 639);
    for (auto v : b.data) ASSERT_EQ(v, 0xFF);
  }
}

TEST(EpsonDump, AllBackgroundStillEndsWithTheFormFeed) {
  for (int orientation : {0, 1}) {
    const std::string s = vd::EpsonBytes(vd::PixelRaster(640, 480), 1, orientation);
    const vt::EpsonJob job = vt::DecodeEpson(s);
    EXPECT_TRUE(job.form_feed);
    EXPECT_EQ(job.leftover, 0u);
    for (const auto& b : job.bands)
      for (auto v : b.data) ASSERT_EQ(v, 0);
  }
}

TEST(EpsonDump, HerculesLandscapeCoversTheWholeWidth) {
  // 720 wide: strips at 0..712, the last one holding column 719.
  const vt::EpsonJob job = vt::DecodeEpson(vd::EpsonBytes(Full(720, 348), 0, 1));
  ASSERT_EQ(job.bands.size(), 90u);
  EXPECT_EQ(job.bands[0].count, 347);
  EXPECT_EQ(job.bands[89].data[0], 0xFF);
}

// --- PCL ---

std::string OneDecimal(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", v);
  return t;
}

TEST(LaserJetDump, JobStartAndEndAreExact) {
  const std::string s = vd::LaserJetBytes(vd::PixelRaster(640, 480), 0);
  EXPECT_EQ(s.substr(0, 29), std::string("\x1B"
                                         "E\x1B&l1H\x1B&l0O\x1B*p0X\x1B*p0Y\x1B*t100R"));
  EXPECT_EQ(s.substr(s.size() - vt::kPclEnd.size()), vt::kPclEnd);
  const std::string l = vd::LaserJetBytes(vd::PixelRaster(640, 480), 1);
  EXPECT_EQ(l.substr(0, 28), std::string("\x1B"
                                         "E\x1B&l1H\x1B&l0O\x1B*p0X\x1B*p0Y\x1B*t75R"));
  EXPECT_EQ(vt::DecodePcl(l).end, vt::kPclEnd);
}

TEST(LaserJetDump, Portrait640x480) {
  const auto pic = Pattern(640, 480);
  const std::string s = vd::LaserJetBytes(pic, 0);
  const vt::PclJob job = vt::DecodePcl(s);
  EXPECT_EQ(job.resolution, "100");
  ASSERT_EQ(job.rows.size(), 480u);
  EXPECT_EQ(job.end, vt::kPclEnd);
  EXPECT_EQ(s.find("\x1B&a690.0h500.0V\x1B*r1A\x1B*b80W"), 29u);
  for (std::size_t r = 0; r < 480; ++r) {
    const auto& row = job.rows[r];
    EXPECT_EQ(row.x, "690.0");
    EXPECT_EQ(row.y, OneDecimal(500.0 + 7.2 * static_cast<double>(r))) << r;
    ASSERT_EQ(row.data.size(), 80u);
    EXPECT_TRUE(row.ended);
    for (int c = 0; c < 640; ++c)
      ASSERT_EQ(job.Dot(r, c), pic.Pixel(c, static_cast<int>(r)) != 0) << c << "," << r;
  }
  EXPECT_EQ(job.rows[1].y, "507.2");
  EXPECT_EQ(job.rows[2].y, "514.4");
  EXPECT_EQ(job.rows.back().y, "3948.8");
}

TEST(LaserJetDump, Landscape640x480) {
  const auto pic = Pattern(640, 480);
  const vt::PclJob job = vt::DecodePcl(vd::LaserJetBytes(pic, 1));
  EXPECT_EQ(job.resolution, "75");
  ASSERT_EQ(job.rows.size(), 640u);
  EXPECT_EQ(job.end, vt::kPclEnd);
  for (std::size_t r = 0; r < 640; ++r) {
    EXPECT_EQ(job.rows[r].x, "750.0");
    ASSERT_EQ(job.rows[r].data.size(), 60u);
    // Row r is screen column 639 - r, its top pixel in bit 7 of the first byte.
    for (int c = 0; c < 480; ++c)
      ASSERT_EQ(job.Dot(r, c), pic.Pixel(639 - static_cast<int>(r), c) != 0);
  }
  EXPECT_EQ(job.rows[0].y, "750.0");
  EXPECT_EQ(job.rows[1].y, "759.6");
  EXPECT_EQ(job.rows.back().y, "6884.4");
}

TEST(LaserJetDump, LandscapeFirstRowIsTheRightmostColumn) {
  vd::PixelRaster pic(640, 480);
  pic.Set(639, 0, 1);
  const vt::PclJob job = vt::DecodePcl(vd::LaserJetBytes(pic, 1));
  EXPECT_EQ(job.rows[0].data[0], 0x80);
  for (std::size_t r = 1; r < job.rows.size(); ++r) EXPECT_EQ(job.rows[r].data[0], 0);
}

TEST(LaserJetDump, Ega640x350RowsFollowTheAspect) {
  const double aspect = 7750.0 / 10000.0;
  const vt::PclJob portrait = vt::DecodePcl(vd::LaserJetBytes(Full(640, 350, aspect), 0));
  ASSERT_EQ(portrait.rows.size(), 350u);
  EXPECT_EQ(portrait.rows[0].y, "500.0");
  EXPECT_EQ(portrait.rows[1].y, "509.3");
  EXPECT_EQ(portrait.rows[2].y, "518.6");
  EXPECT_EQ(portrait.rows[3].y, "527.9");
  // Written from the accumulated value, not from a rounded step.
  EXPECT_EQ(portrait.rows[349].y, OneDecimal(500.0 + 349 * 7.2 / 0.775));
  EXPECT_EQ(portrait.rows[349].y, "3742.3");

  const vt::PclJob landscape = vt::DecodePcl(vd::LaserJetBytes(Full(640, 350, aspect), 1));
  ASSERT_EQ(landscape.rows.size(), 640u);
  EXPECT_EQ(landscape.rows[1].y, "757.4");  // 9.6 x 0.775 = 7.44
  for (const auto& row : landscape.rows) {
    ASSERT_EQ(row.data.size(), 44u);
    EXPECT_EQ(row.data[42], 0xFF);
    EXPECT_EQ(row.data[43], 0xFC);  // rows 344..349 and two 0 bits
  }
}

TEST(LaserJetDump, AllBackgroundSendsEveryRowAndTheJobEnd) {
  const vt::PclJob job = vt::DecodePcl(vd::LaserJetBytes(vd::PixelRaster(640, 480), 0));
  ASSERT_EQ(job.rows.size(), 480u);
  for (const auto& row : job.rows)
    for (auto v : row.data) ASSERT_EQ(v, 0);
  EXPECT_EQ(job.end, vt::kPclEnd);
}

// --- The dumps of the graphics screen, with the Esc abort ---

// Says a key is waiting after a number of polls, then gives that key once.
class LateKeyboard : public pc::Keyboard {
 public:
  LateKeyboard(long polls, int key) : polls_(polls), key_(key) {}
  bool KeyPressed() override {
    ++polls;
    return !taken_ && polls > polls_;
  }
  int ReadKey() override {
    if (taken_ || polls <= polls_) throw vt::KeysExhausted();
    taken_ = true;
    return key_;
  }
  long polls = 0;

 private:
  long polls_;
  int key_;
  bool taken_ = false;
};

struct Rig {
  Rig(long polls, int key, pc::Adapter adapter = pc::Adapter::kVga) : keys(polls, key) {
    pc.bgi.SetAdapter(adapter);
    vd::RegisterDisplayDrivers(program);
    vd::EnterGraphicsMode(program);
    for (int x = 0; x < pc.bgi.Width(); x += 3) pc.bgi.putpixel(x, x % pc.bgi.Height(), 1 + x % 15);
  }
  vd::PixelRaster Screen() const {
    int xasp = 0, yasp = 0;
    pc.bgi.getaspectratio(xasp, yasp);
    vd::PixelRaster r(pc.bgi.Width(), pc.bgi.Height(), static_cast<double>(xasp) / yasp);
    for (int y = 0; y < pc.bgi.Height(); ++y)
      for (int x = 0; x < pc.bgi.Width(); ++x) r.Set(x, y, pc.bgi.Pixels()[y * pc.bgi.Width() + x]);
    return r;
  }
  vt::HeadlessPc pc;
  LateKeyboard keys;
  vd::Program program{vd::Devices{pc.crt, keys, pc.clock, pc.bgi, pc.printer, pc.disk}};
};

TEST(EpsonDump, EscDuringTheFirstBandStopsAtOnce) {
  for (long done : {0L, 1L, 200L}) {
    Rig rig(done, pc::key::kEsc);
    vd::EpsonDump(rig.program, 1, 0);
    const std::string full = vd::EpsonBytes(rig.Screen(), 1, 0);
    EXPECT_EQ(rig.pc.printer.raw, full.substr(0, 3 + 5 + static_cast<std::size_t>(done))) << done;
    EXPECT_EQ(rig.program.g.EscapeFlag, 0);
    EXPECT_EQ(rig.pc.printer.raw_jobs, 1);
  }
}

TEST(EpsonDump, OtherKeysAreReadAndIgnored) {
  Rig rig(100, 'x');
  vd::EpsonDump(rig.program, 0, 1);
  EXPECT_EQ(rig.pc.printer.raw, vd::EpsonBytes(rig.Screen(), 0, 1));
  EXPECT_EQ(rig.keys.polls, 80 * 479);  // once before every data byte
}

TEST(LaserJetDump, EscDuringTheFirstRowStopsAtOnceAndSetsEscapeFlag) {
  for (long done : {0L, 5L}) {
    Rig rig(done, pc::key::kEsc);
    vd::LaserJetDump(rig.program, 0);
    const std::string full = vd::LaserJetBytes(rig.Screen(), 0);
    const std::string expected = std::string(
                                     "\x1B"
                                     "E\x1B&l1H\x1B&l0O\x1B*p0X\x1B*p0Y\x1B*t100R") +
                                 "\x1B&a690.0h500.0V\x1B*r1A\x1B*b80W" +
                                 full.substr(full.find("*b80W") + 5, done);
    EXPECT_EQ(rig.pc.printer.raw, expected) << done;
    EXPECT_EQ(rig.program.g.EscapeFlag, 1);
  }
}

TEST(Dumps, PrintTheScreenAsItIsWhateverTheViewportAndPalette) {
  Rig rig(1L << 40, 0);
  const vd::PixelRaster screen = rig.Screen();
  // The key line leaves a clipped viewport and black on white behind.
  rig.pc.bgi.setviewport(1, 471, 638, 479, true);
  rig.pc.bgi.setbkcolor(15);
  for (int i = 1; i <= 15; ++i) rig.pc.bgi.setpalette(i, 0);
  vd::LaserJetDump(rig.program, 1);
  EXPECT_EQ(rig.pc.printer.raw, vd::LaserJetBytes(screen, 1));
  EXPECT_EQ(rig.program.g.EscapeFlag, 0);
  pc::viewporttype v;
  rig.pc.bgi.getviewsettings(v);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.bottom, 479);
  EXPECT_FALSE(v.clip);

  rig.pc.printer.raw.clear();
  rig.pc.bgi.setviewport(1, 471, 638, 479, true);
  vd::EpsonDump(rig.program, 1, 0);
  EXPECT_EQ(rig.pc.printer.raw, vd::EpsonBytes(screen, 1, 0));
  rig.pc.bgi.getviewsettings(v);
  EXPECT_FALSE(v.clip);
}

TEST(Dumps, ScreenAspectDrivesThePclSpacing) {
  Rig rig(1L << 40, 0, pc::Adapter::kEga);
  vd::LaserJetDump(rig.program, 0);
  const vt::PclJob job = vt::DecodePcl(rig.pc.printer.raw);
  ASSERT_EQ(job.rows.size(), 350u);
  EXPECT_EQ(job.rows[1].y, "509.3");
}

}  // namespace
