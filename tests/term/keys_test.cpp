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

namespace {

TEST(Keys, SequencesTaughtToNcursesGiveTheirDosKeys) {
  struct Case {
    std::string_view bytes;
    term::DosKeys dos;
  };
  const Case cases[] = {
      {"\x1b[1~", Ext(71)}, {"\x1b[4~", Ext(79)},  {"\x1b[H", Ext(71)},   {"\x1bOF", Ext(79)},
      {"\x1b[5~", Ext(73)}, {"\x1b[6~", Ext(81)},  {"\x1b[2~", Ext(82)},  {"\x1b[3~", Ext(83)},
      {"\x1bOA", Ext(72)},  {"\x1b[B", Ext(80)},   {"\x1bOD", Ext(75)},   {"\x1b[C", Ext(77)},
      {"\x1bOP", Ext(59)},  {"\x1b[15~", Ext(63)}, {"\x1b[17~", Ext(64)}, {"\x1b[21~", Ext(68)},
      {"\x1b[[E", Ext(63)}, {"\x1bOM", Char(13)},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const term::KnownSequence& k : term::kKnownSequences) {
      if (k.bytes != c.bytes) continue;
      found = true;
      EXPECT_EQ(DosKeysFromCurses(true, static_cast<std::uint32_t>(term::CursesCode(k))), c.dos)
          << c.bytes.substr(1);
    }
    EXPECT_TRUE(found) << c.bytes.substr(1);
  }
  // One meaning per sequence, and none a prefix of another (ncurses could not tell them apart).
  for (const auto& a : term::kKnownSequences)
    for (const auto& b : term::kKnownSequences)
      if (&a != &b) {
        EXPECT_FALSE(b.bytes.starts_with(a.bytes)) << a.bytes.substr(1);
      }
}

}  // namespace

namespace {

std::vector<term::KeyEvent> Events(std::string_view chars) {
  std::vector<term::KeyEvent> ev;
  for (char c : chars) ev.push_back({false, static_cast<unsigned char>(c)});
  return ev;
}

TEST(Keys, LateTerminalAnswersAreNotKeys) {
  struct Case {
    std::string_view typed;
    std::string_view kept;
  };
  const Case cases[] = {
      {"\x1b[?62;4;22c", ""},
      {"a\x1b[?1;2cb", "ab"},
      {"\x1b[6;20;10t\x1b_Gi=31;OK\x1b\\\x1b[?63c", ""},
      {"\x1b", "\x1b"},              // Esc itself stays
      {"\x1b[?62", "\x1b[?62"},      // not a whole answer
      {"\x1b[?6x2c", "\x1b[?6x2c"},  // not an answer at all
      {"\x1b[6t", "\x1b[6t"},        // no cell size without its parameters
      {"\x1b_Gno end", "\x1b_Gno end"},
      {"x\x1b\x1b[?4c", "x\x1b"},
      {"\x1b[?2;0;1000;1000S", ""},  // the sixel limit
      {"\x1b[?2;3;0Sq", "q"},        // its failure
      {"\x1b[?2;0;1000;1000", "\x1b[?2;0;1000;1000"},
  };
  for (const Case& c : cases) {
    std::vector<term::KeyEvent> ev = Events(c.typed);
    term::DropTerminalReplies(ev);
    EXPECT_EQ(ev, Events(c.kept)) << c.typed.substr(1);
  }
  // An extended key between is never part of an answer.
  std::vector<term::KeyEvent> ev = Events("\x1b[");
  ev.push_back({true, static_cast<std::uint32_t>(KEY_UP)});
  const std::vector<term::KeyEvent> before = ev;
  term::DropTerminalReplies(ev);
  EXPECT_EQ(ev, before);
}

}  // namespace

namespace {

term::KeyEvent Ch(char c) {
  return {false, static_cast<unsigned char>(c)};
}
term::KeyEvent Fn(int code) {
  return {true, static_cast<std::uint32_t>(code)};
}

TEST(Keys, KeysTypedWhileTheQuestionWaitedAreKeptInOrder) {
  struct Case {
    std::string_view bytes;
    std::vector<term::KeyEvent> keys;
  };
  const Case cases[] = {
      {"\x1b[?2;0;1000;1000S\x1b[6;27;13t\x1b[?63;4c", {}},
      {"1\x1b[?2;0;1000;1000S2\x1b[?63;4c\r", {Ch('1'), Ch('2'), Ch('\r')}},
      {"\x1b[A\x1b[?62c\x1bOB\x1b[5~", {Fn(KEY_UP), Fn(KEY_DOWN), Fn(KEY_PPAGE)}},
      {"\x1b", {Ch('\x1b')}},            // Esc alone is the key
      {"\x1bx", {Ch('\x1b'), Ch('x')}},  // and so is Esc then a letter
      {"\xc3\xa9\xe2\x82\xac", {{false, 0xE9}, {false, 0x20AC}}},
      {"\xa9z", {Ch('z')}},         // a stray continuation byte is nothing
      {"a\x1b[?63;1;", {Ch('a')}},  // an answer cut off by the deadline
      {"a\x1b_Gi=31;O", {Ch('a')}},
      {"a\x1b[", {Ch('a')}},
  };
  for (const Case& c : cases) EXPECT_EQ(term::KeyEventsFromBytes(c.bytes), c.keys) << c.bytes;
}

}  // namespace
