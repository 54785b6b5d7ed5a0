#include "shell/short_str.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using vd::ShortStr;

TEST(ShortStr, AssigningALongerTextKeepsTheFirstCharacters) {
  ShortStr<15> town = "A VERY LONG TOWN NAME";
  EXPECT_EQ(town.str(), "A VERY LONG TOW");
  town = std::string(70, 'x');
  EXPECT_EQ(town.size(), 15u);
  ShortStr<60> line = std::string(70, 'c');
  EXPECT_EQ(line.size(), 60u);
  ShortStr<9> day = "Sunday";
  EXPECT_EQ(day.str(), "Sunday");
}

TEST(ShortStr, GreenwichFillsItsLengthByteAndNineCharacters) {
  std::array<std::uint8_t, 16> field;
  field.fill(0xEE);
  ShortStr<15>("GREENWICH").Store(field.data());
  EXPECT_EQ(field[0], 9);
  EXPECT_EQ(std::string(field.begin() + 1, field.begin() + 10), "GREENWICH");
  // The six bytes after the text carry no meaning; they are written as zero.
  for (int i = 10; i < 16; ++i) EXPECT_EQ(field[i], 0) << i;
}

TEST(ShortStr, LoadIgnoresTheBytesAfterTheText) {
  std::array<std::uint8_t, 10> field{};
  field[0] = 3;
  field[1] = 'D';
  field[2] = 'a';
  field[3] = 'y';
  for (int i = 4; i < 10; ++i) field[i] = 0xC4;
  EXPECT_EQ(ShortStr<9>::Load(field.data()).str(), "Day");
}

TEST(ShortStr, ALengthByteAboveTheCapacityCannotOverrunTheField) {
  std::array<std::uint8_t, 10> field;
  field.fill('z');
  field[0] = 200;
  EXPECT_EQ(ShortStr<9>::Load(field.data()).str(), std::string(9, 'z'));
}

TEST(ShortStr, EqualityIsByteForByteAndCaseSensitive) {
  EXPECT_EQ(ShortStr<15>("LONDON"), ShortStr<15>("LONDON"));
  EXPECT_FALSE(ShortStr<15>("LONDON") == ShortStr<15>("london"));
  EXPECT_FALSE(ShortStr<15>("LONDON") == ShortStr<15>("LONDONDERRY"));
  // Code page 437 bytes above 127 are characters like any other.
  const std::string cp437 = "\x80\xFF";
  EXPECT_EQ(ShortStr<15>(cp437).size(), 2u);
  std::array<std::uint8_t, 16> field{};
  ShortStr<15>(cp437).Store(field.data());
  EXPECT_EQ(ShortStr<15>::Load(field.data()).str(), cp437);
}

}  // namespace

namespace {

TEST(ShortStr, ComparesWithEveryKindOfText) {
  const vd::ShortStr<15> town("GREENWICH");
  const std::string text = "GREENWICH";
  const std::string_view view = text;
  EXPECT_TRUE(town == "GREENWICH");
  EXPECT_TRUE("GREENWICH" == town);
  EXPECT_TRUE(town == text);
  EXPECT_TRUE(town == view);
  EXPECT_FALSE(town == "greenwich") << "equality is case-sensitive";
  EXPECT_TRUE(vd::ShortStr<5>("GREENWICH") == "GREEN") << "assignment keeps the first N";
}

}  // namespace
