#include <gtest/gtest.h>

#include <set>

#include "term/colours.h"
#include "term/cp437.h"

namespace {

TEST(Cp437, GlyphsTheScreensUse) {
  struct Case {
    int byte;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {24, U'\u2191'},  {25, U'\u2193'},  {26, U'\u2192'},
      {27, U'\u2190'},  {30, U'\u25B2'},  {31, U'\u25BC'},  {32, U' '},       {65, U'A'},
      {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {130, U'\u00E9'}, {156, U'\u00A3'},
      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'},
      {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {223, U'\u2580'},
      {224, U'\u03B1'}, {227, U'\u03C0'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(term::kCp437[c.byte], c.unicode) << "byte " << c.byte;
}

TEST(Cp437, EveryByteHasItsOwnPrintableCharacter) {
  std::set<char32_t> seen;
  for (int i = 1; i < 256; ++i) {
    EXPECT_GE(term::kCp437[i], U' ') << "byte " << i << " would act as a control character";
    EXPECT_TRUE(term::kCp437[i] < 0x80 || term::kCp437[i] >= 0xA0) << "byte " << i;
    EXPECT_TRUE(seen.insert(term::kCp437[i]).second) << "byte " << i << " repeats a glyph";
  }
}

TEST(Cp437, TypedCharactersMapBackToTheirByte) {
  for (int i = 128; i < 256; ++i) EXPECT_EQ(term::Cp437FromUnicode(term::kCp437[i]), i);
  EXPECT_EQ(term::Cp437FromUnicode(U'a'), 'a');
  EXPECT_EQ(term::Cp437FromUnicode(U'\u20AC'), -1);  // the euro sign is not in code page 437
  static_assert(term::Cp437FromUnicode(U'\u00FC') == 129);
}

TEST(Cp437, Utf8Encoding) {
  std::string s;
  for (char32_t c : {U'A', U'\u00E9', U'\u2591', U'\U0001F600'}) term::AppendUtf8(s, c);
  EXPECT_EQ(s, "A\xC3\xA9\xE2\x96\x91\xF0\x9F\x98\x80");
}

TEST(Colours, DosNumbersSwapRedAndBlueAgainstAnsi) {
  // DOS: 1 blue, 4 red, 3 cyan, 6 brown; ANSI: 1 red, 4 blue, 3 yellow, 6 cyan.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(term::kDosToAnsi[i], expected[i]) << "colour " << i;
}

TEST(Colours, VgaPaletteAndNearestColour) {
  EXPECT_EQ(term::kVgaRgb[1], 0x0000AAu);   // blue
  EXPECT_EQ(term::kVgaRgb[4], 0xAA0000u);   // red
  EXPECT_EQ(term::kVgaRgb[6], 0xAA5500u);   // brown, not dark yellow
  EXPECT_EQ(term::kVgaRgb[14], 0xFFFF55u);  // yellow
  for (int i = 0; i < 16; ++i) EXPECT_EQ(term::NearestVga(term::kVgaRgb[i]), i);
  EXPECT_EQ(term::NearestVga(0x4040FF), 9);
  EXPECT_EQ(term::NearestVga(0x0000FF), 1);
  EXPECT_EQ(term::NearestVga(0x101010), 0);
}

}  // namespace
