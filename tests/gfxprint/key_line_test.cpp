#include "gfxprint/key_line.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "gfxprint/dumps.h"
#include "gfxprint/graphics_start.h"
#include "pc/bgi.h"
#include "support/headless_pc.h"

namespace {

constexpr const char* kPrompt = "[P]rintout, [B]&W Display, SPACE BAR: Main Menu...";
constexpr const char* kPrinterQuestion = "[E]pson dot matrix printer  or  [H]P Laserjet/Deskjet ?";
constexpr const char* kOrientationQuestion = "[P]ortrait  or  [L]andscape  ?";

// The key line: the bottom nine rows of the screen, columns 1 to getmaxx - 1.
std::vector<std::uint8_t> Strip(const pc::Bgi& g) {
  std::vector<std::uint8_t> s;
  for (int y = g.getmaxy() - 8; y <= g.getmaxy(); ++y)
    for (int x = 1; x < g.getmaxx(); ++x) s.push_back(g.Pixels()[y * g.Width() + x]);
  return s;
}

// What the strip looks like with only `text` in it, in colour 15.
std::vector<std::uint8_t> StripWith(const std::string& text) {
  pc::Bgi g;
  g.registerbgidriver(pc::kEgaVgaDriverImage);
  int d = pc::DETECT, m = 0;
  g.initgraph(d, m, "");
  g.outtextxy(1, g.getmaxy() - 8, text);
  return Strip(g);
}

// A scripted keyboard that remembers the key line each time a key is read; a clock that does the
// same at every pause.
class WatchingKeyboard : public pc::Keyboard {
 public:
  explicit WatchingKeyboard(const pc::Bgi& g) : g_(g) {}
  WatchingKeyboard& Keys(std::initializer_list<int> keys) {
    keys_.insert(keys_.end(), keys);
    return *this;
  }
  int ReadKey() override {
    if (keys_.empty()) throw vt::KeysExhausted();
    seen.push_back(Strip(g_));
    versions.push_back(g_.Version());
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool KeyPressed() override { return false; }  // nothing waits during a dump
  std::size_t Remaining() const { return keys_.size(); }
  std::vector<std::vector<std::uint8_t>> seen;
  std::vector<std::uint64_t> versions;

 private:
  const pc::Bgi& g_;
  std::deque<int> keys_;
};

class WatchingClock : public pc::Clock {
 public:
  explicit WatchingClock(const pc::Bgi& g) : g_(g) {}
  void Delay(int ms) override {
    delays.push_back(ms);
    seen.push_back(Strip(g_));
  }
  std::vector<int> delays;
  std::vector<std::vector<std::uint8_t>> seen;

 private:
  const pc::Bgi& g_;
};

struct Rig {
  Rig() {
    vd::RegisterDisplayDrivers(program);
    vd::EnterGraphicsMode(program);
    pc.bgi.setcolor(12);
    pc.bgi.circle(100, 100, 30);
    pc.bgi.line(0, 0, 639, 479);  // reaches into the key line
    pc.bgi.setcolor(15);
  }
  vt::HeadlessPc pc;
  WatchingKeyboard keys{pc.bgi};
  WatchingClock clock{pc.bgi};
  vd::Program program{vd::Devices{pc.crt, keys, clock, pc.bgi, pc.printer, pc.disk}};
};

TEST(GraphicsKeyLine, Mode0ShowsThePromptAndLeavesOnSpaceOrEsc) {
  for (int leave : {int{' '}, 27}) {
    Rig rig;
    rig.keys.Keys({leave});
    vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
    ASSERT_EQ(rig.keys.seen.size(), 1u);
    EXPECT_EQ(rig.keys.seen[0], StripWith(kPrompt));
    EXPECT_EQ(rig.program.g.EscapeFlag, 0);
    EXPECT_TRUE(rig.pc.bgi.InGraphicsMode());
  }
}

TEST(GraphicsKeyLine, LowerCasePWorksLikeUpperCase) {
  for (int key : {int{'p'}, int{'P'}}) {
    Rig rig;
    rig.pc.printer.ready = true;
    rig.keys.Keys({key, 'e', 'p', ' '});
    vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
    ASSERT_EQ(rig.keys.seen.size(), 4u) << key;
    EXPECT_EQ(rig.keys.seen[1], StripWith(kPrinterQuestion));
    EXPECT_EQ(rig.keys.seen[2], StripWith(kOrientationQuestion));
    EXPECT_EQ(rig.pc.printer.raw_jobs, 1);
    EXPECT_EQ(rig.pc.printer.raw.substr(0, 8), "\x1B\x41\x07\x1B*\x01\x7F\x02");
  }
}

TEST(GraphicsKeyLine, CursorKeyRedrawsTheKeyLine) {
  Rig rig;
  rig.keys.Keys({0, 72, ' '});
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
  ASSERT_EQ(rig.keys.seen.size(), 3u);
  EXPECT_EQ(rig.keys.seen[2], StripWith(kPrompt));
  EXPECT_GT(rig.keys.versions[2], rig.keys.versions[1]);  // cleared and written again
  EXPECT_EQ(rig.pc.bgi.getbkcolor(), 0);
  EXPECT_EQ(rig.pc.printer.raw_jobs, 0);
}

TEST(GraphicsKeyLine, OtherKeysDoNothingButRedraw) {
  Rig rig;
  const auto before = rig.pc.bgi.PaletteRgb();
  rig.keys.Keys({'x', '\r', 'Z', ' '});
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
  EXPECT_EQ(rig.keys.seen.size(), 4u);
  EXPECT_EQ(rig.pc.bgi.PaletteRgb(), before);
  EXPECT_TRUE(rig.clock.delays.empty());
}

TEST(GraphicsKeyLine, PrinterNotReadyAsksNoQuestion) {
  Rig rig;
  rig.program.g.EscapeFlag = 0;
  rig.keys.Keys({'P', ' '});
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
  EXPECT_EQ(rig.clock.delays, std::vector<int>{1500});
  ASSERT_EQ(rig.clock.seen.size(), 1u);
  EXPECT_EQ(rig.clock.seen[0], StripWith("Printer not ready!"));
  ASSERT_EQ(rig.keys.seen.size(), 2u);  // straight back to the key line
  EXPECT_EQ(rig.keys.seen[1], StripWith(kPrompt));
  EXPECT_TRUE(rig.pc.printer.raw.empty());
  EXPECT_EQ(rig.pc.printer.raw_jobs, 0);
}

TEST(GraphicsKeyLine, BTwiceRestoresTheExactDefaultPalette) {
  Rig rig;
  const auto colour = rig.pc.bgi.PaletteRgb();
  const auto pixels = rig.pc.bgi.Pixels();
  rig.keys.Keys({'B', 'b', ' '});
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
  EXPECT_EQ(rig.pc.bgi.getbkcolor(), 0);
  EXPECT_EQ(rig.pc.bgi.PaletteRgb(), colour);
  pc::palettetype now;
  rig.pc.bgi.getpalette(now);
  EXPECT_EQ(now, rig.pc.bgi.getdefaultpalette());
  // Only the key line was touched.
  const auto after = rig.pc.bgi.Pixels();
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end() - 9 * 640, after.begin()));
}

TEST(GraphicsKeyLine, BShowsEveryColourBlackOnWhite) {
  Rig rig;
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kSwitchColours);
  EXPECT_EQ(rig.keys.seen.size(), 0u);
  EXPECT_EQ(rig.pc.bgi.getbkcolor(), 15);
  const auto rgb = rig.pc.bgi.PaletteRgb();
  EXPECT_EQ(rgb[0], 0xFFFFFFu);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(rgb[i], 0u);
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kSwitchColours);
  EXPECT_EQ(rig.pc.bgi.PaletteRgb(), pc::Bgi().PaletteRgb());
}

TEST(GraphicsKeyLine, BlackAndWhiteOnTwoColourScreens) {
  for (pc::Adapter a : {pc::Adapter::kCga, pc::Adapter::kHercules}) {
    vt::HeadlessPc pc;
    pc.bgi.SetAdapter(a);
    vd::RegisterDisplayDrivers(pc.program);
    vd::EnterGraphicsMode(pc.program);
    vd::GraphicsKeyLine(pc.program, vd::KeyLineMode::kSwitchColours);
    EXPECT_EQ(pc.bgi.PaletteRgb()[0], 0xFFFFFFu);
    EXPECT_EQ(pc.bgi.PaletteRgb()[1], 0u);
    vd::GraphicsKeyLine(pc.program, vd::KeyLineMode::kSwitchColours);
    EXPECT_EQ(pc.bgi.PaletteRgb()[0], 0u);
    EXPECT_EQ(pc.bgi.PaletteRgb()[1], 0xFFFFFFu);
  }
}

TEST(GraphicsKeyLine, Mode1WithThePrinterNotReadyReturnsAtOnce) {
  Rig rig;
  vd::GraphicsKeyLine(
      rig.program, vd::KeyLineMode::kPrintAtOnce);  // the keyboard is empty: any read would throw
  EXPECT_EQ(rig.clock.delays, std::vector<int>{1500});
  EXPECT_EQ(rig.clock.seen[0], StripWith("Printer not ready!"));
  EXPECT_TRUE(rig.pc.printer.raw.empty());
}

struct PrintCase {
  int printer, orientation;
  int kind;  // 0 Epson, 1 PCL
  int density, landscape;
};

class PrintDialog : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintDialog, Mode1PrintsThePictureWithoutTheKeyLine) {
  const PrintCase c = GetParam();
  Rig rig;
  rig.pc.printer.ready = true;
  rig.program.g.EscapeFlag = 0;
  rig.keys.Keys({c.printer, c.orientation});
  // The picture as the printer gets it: the key line strip blank.
  rig.pc.bgi.setviewport(1, 471, 638, 479, true);
  rig.pc.bgi.clearviewport();
  vd::PixelRaster picture(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) picture.Set(x, y, rig.pc.bgi.Pixels()[y * 640 + x]);
  rig.pc.bgi.setviewport(0, 0, 639, 479, true);
  rig.pc.bgi.outtextxy(1, 471, "left-over text");

  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kPrintAtOnce);
  const std::string expected =
      c.kind == 0 ? vd::EpsonBytes(picture, static_cast<std::uint8_t>(c.density), c.landscape)
                  : vd::LaserJetBytes(picture, c.landscape);
  EXPECT_EQ(rig.pc.printer.raw, expected);
  EXPECT_EQ(rig.pc.printer.raw_jobs, 1);
  EXPECT_EQ(rig.program.g.EscapeFlag, 0);
  EXPECT_EQ(rig.keys.Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(All, PrintDialog,
                         testing::Values(PrintCase{'E', 'P', 0, 1, 0}, PrintCase{'e', 'l', 0, 0, 1},
                                         PrintCase{'H', 'P', 1, 0, 0},
                                         PrintCase{'h', 'L', 1, 0, 1}));

TEST(GraphicsKeyLine, EnterAndOtherLettersAreIgnoredByTheQuestions) {
  Rig rig;
  rig.pc.printer.ready = true;
  rig.keys.Keys({'\r', 'x', 'H', '\r', 'E', 'P'});
  vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kPrintAtOnce);
  EXPECT_EQ(rig.pc.printer.raw.substr(0, 2),
            "\x1B"
            "E");  // PCL reset, portrait
  EXPECT_NE(rig.pc.printer.raw.find("*t100R"), std::string::npos);
}

TEST(GraphicsKeyLine, EscAtEitherQuestionPrintsNothingAndClearsEscapeFlag) {
  for (auto keys : {std::vector<int>{27}, std::vector<int>{'H', 27}}) {
    Rig rig;
    rig.pc.printer.ready = true;
    for (int k : keys) rig.keys.Keys({k});
    rig.keys.Keys({' '});
    vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kPrintAtOnce);
    EXPECT_TRUE(rig.pc.printer.raw.empty());
    EXPECT_EQ(rig.pc.printer.raw_jobs, 0);
    EXPECT_EQ(rig.program.g.EscapeFlag, 0);
    EXPECT_EQ(rig.keys.Remaining(), 1u);
  }
}

TEST(GraphicsKeyLine, EscDuringTheDumpDoesNotAbandonTheActivity) {
  vt::HeadlessPc pc;
  vd::RegisterDisplayDrivers(pc.program);
  vd::EnterGraphicsMode(pc.program);
  pc.printer.ready = true;
  pc.keys.Text("HP").Esc();  // the Esc is waiting when the dump starts
  vd::GraphicsKeyLine(pc.program, vd::KeyLineMode::kPrintAtOnce);
  EXPECT_EQ(pc.program.g.EscapeFlag, 0);
  EXPECT_EQ(pc.printer.raw.find("\x1B*rB"), std::string::npos);
  EXPECT_NE(pc.printer.raw.find("*b80W"), std::string::npos);
}

}  // namespace

namespace {

// A dump the printer refuses (a full device, a spooler that rejects the job) is said on the key
// line, whichever printer and whether the bytes or the end of the job failed.
TEST(GraphicsKeyLine, AFailedDumpIsSaidOnTheKeyLine) {
  for (const int printer : {'E', 'H'}) {
    SCOPED_TRACE(static_cast<char>(printer));
    Rig rig;
    rig.pc.printer.ready = true;
    rig.pc.printer.fail_writes = true;
    rig.program.g.EscapeFlag = 0;
    rig.keys.Keys({'P', printer, 'P', ' '});
    vd::GraphicsKeyLine(rig.program, vd::KeyLineMode::kInteractive);
    ASSERT_EQ(rig.clock.delays, std::vector<int>{1500});
    EXPECT_EQ(rig.clock.seen[0], StripWith("The printout failed"));
    // The dump stopped at the first refused bytes and the job was ended.
    EXPECT_LT(rig.pc.printer.raw.size(), 2000u);
    EXPECT_EQ(rig.pc.printer.raw_jobs, 1);
    EXPECT_EQ(rig.keys.seen.back(), StripWith(kPrompt));
    EXPECT_EQ(rig.program.g.EscapeFlag, 0);
  }
}

}  // namespace
