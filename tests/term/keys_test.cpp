#include "term/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace {

using term::DosKeys;
using term::DosKeysFromCurses;

DosKeys Ext(int scan) {
  return DosKeys{2, {0, scan}};
}
DosKeys Char(int c) {
  return DosKeys{1, {c, 0}};
}

TEST(Keys, ExtendedKeysArriveAsZeroThenTheirScanCode) {
  struct Case {
    int curses;
    int scan;
  };
  const Case cases[] = {
      {KEY_UP, 72},    {KEY_DOWN, 80}, {KEY_LEFT, 75}, {KEY_RIGHT, 77}, {KEY_PPAGE, 73},
      {KEY_NPAGE, 81}, {KEY_HOME, 71}, {KEY_END, 79},  {KEY_IC, 82},    {KEY_DC, 83},
      {KEY_F(1), 59},  {KEY_F(2), 60}, {KEY_F(9), 67}, {KEY_F(10), 68}, {KEY_A1, 71},
      {KEY_C1, 79},    {KEY_A3, 73},   {KEY_C3, 81},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosKeysFromCurses(true, static_cast<std::uint32_t>(c.curses)), Ext(c.scan))
        << "curses key " << c.curses;
}

TEST(Keys, CharactersAndControlKeys) {
  struct Case {
    bool function;
    std::uint32_t code;
    DosKeys dos;
  };
  const Case cases[] = {
      {false, '\r', Char(13)},      {false, '\n', Char(13)},       {true, KEY_ENTER, Char(13)},
      {false, 127, Char(8)},        {false, 8, Char(8)},           {true, KEY_BACKSPACE, Char(8)},
      {false, 27, Char(27)},        {false, ' ', Char(32)},        {false, 'x', Char('x')},
      {false, 'X', Char('X')},      {false, '7', Char('7')},       {false, 0x00E9, Char(130)},
      {false, 0x20AC, DosKeys{}},   {false, 0, DosKeys{}},         {true, KEY_F(11), DosKeys{}},
      {true, KEY_MOUSE, DosKeys{}}, {true, KEY_RESIZE, DosKeys{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosKeysFromCurses(c.function, c.code), c.dos) << "code " << c.code;
}

}  // namespace
