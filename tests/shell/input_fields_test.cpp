#include "shell/input_fields.h"

#include <gtest/gtest.h>

#include "shell/colours.h"
#include "shell/toolkit.h"
#include "support/headless_pc.h"

namespace {

constexpr int kBs = 8;

struct Field : vt::HeadlessPc {
  Field() {
    program.g.MonitorType = 'C';
    crt.TextBackground(vd::colour::kBlue);
    crt.ClrScr();
    crt.GotoXY(1, 10);
    crt.Write("Year: ");
  }
  bool WarningShown() const { return Text(19, 2, 27) == "WARNING !" && Bg(1, 1) == 4; }
};

TEST(ReadNumber, Cases) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    int lo, hi, def, digits;
    std::string keys;  // \b is Backspace, \0 starts an extended key
    int value;
    const char* echo;
  };
  const Case cases[] = {
      {"default on Enter", 1900, 2300, 1994, 4, "\r", 1994, "1994"},
      {"typed value", 1900, 2300, 1994, 4, "2001\r", 2001, "2001"},
      {"out of range asks again", 1900, 2300, 1994, 4, "1850\r2000\r", 2000, "2000"},
      {"fifth digit ignored", 1900, 2300, 1994, 4, "20011\r", 2001, "2001"},
      {"no default: Enter does nothing", 0, 90, 91, 2, "\r\r51\r", 51, "51"},
      {"default below lo is written, then refused", 1, 12, 0, 2, "\r7\r", 7, "7"},
      {"backspace edits, and does nothing when empty", 0, 90, 91, 2, "5\b\b42\r", 42, "42"},
      {"letters and extended keys ignored", 0, 90, 91, 2, "a4x\0H2\r"s, 42, "42"},
  };
  for (const Case& c : cases) {
    Field f;
    f.keys.Text(c.keys);
    const int value = vd::ReadNumber(f.program, c.lo, c.hi, c.def, c.digits);
    const std::string echo = c.echo;
    const int end = 6 + static_cast<int>(echo.size());
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(f.Text(7, 10, end), echo) << c.name << f.Dump();
    EXPECT_EQ(f.Text(end + 1, 10, 12), std::string(12 - end, ' ')) << c.name << f.Dump();
    EXPECT_EQ(f.Text(1, 2, 47), std::string(47, ' ')) << c.name << ": accepted, the top is blank";
    EXPECT_EQ(f.crt.WhereY(), 11) << c.name << ": the line was ended";
    EXPECT_EQ(f.program.g.EscapeFlag, 0);
    EXPECT_EQ(f.keys.Remaining(), 0u) << c.name;
  }
}

TEST(ReadNumber, RangeWarningStaysUntilAcceptedAndInputResumesAtTheField) {
  Field f;
  f.keys.Text("1850\r");
  EXPECT_THROW(vd::ReadNumber(f.program, 1900, 2300, 1994, 4), vt::KeysExhausted);
  EXPECT_TRUE(f.WarningShown()) << f.Dump();
  EXPECT_EQ(f.Text(2, 3, 42), "   Number is outside the range, try again");
  EXPECT_EQ(f.Text(7, 10, 10), "    ") << "the wrong entry is cleared";
  EXPECT_EQ(f.crt.WhereX(), 7);
  EXPECT_EQ(f.crt.WhereY(), 10);
  EXPECT_EQ(f.crt.TextBackgroundValue(), vd::colour::kBlue);
}

TEST(ReadNumber, EscSetsTheFlagAtOnce) {
  Field f;
  f.keys.Text("19").Esc().Text("99");
  vd::ReadNumber(f.program, 1900, 2300, 1994, 4);
  EXPECT_EQ(f.program.g.EscapeFlag, 1);
  EXPECT_EQ(f.keys.Remaining(), 2u);
}

TEST(ReadText, Cases) {
  struct Case {
    const char* keys;
    const char* result;
    bool refusedFirst;
  } cases[] = {
      {"NEW  YORK\rLONDON\r", "LONDON", true},
      {" PARIS\rPARIS\r", "PARIS", true},
      {"PARIS \rPARIS\r", "PARIS", true},
      {"NEW YORK\r", "NEW YORK", false},
      {"ad dammam\r", "ad dammam", false},
      {"St. Albans2\r", "St Albans", false},
      {"\r", "", false},
  };
  for (const Case& c : cases) {
    Field f;
    f.keys.Text(c.keys);
    const std::string text = vd::ReadText(f.program, "", 15);
    EXPECT_EQ(text, c.result) << c.keys;
    EXPECT_EQ(f.Text(7, 10, 6 + static_cast<int>(text.size())), text) << c.keys << f.Dump();
    EXPECT_EQ(f.Text(1, 2, 47), std::string(47, ' ')) << c.keys;
    EXPECT_EQ(f.crt.WhereY(), 11);
  }
}

TEST(ReadText, RefusalShowsTheWarningAndBlanksTheEntry) {
  Field f;
  f.keys.Text("NEW  YORK\r");
  EXPECT_THROW(vd::ReadText(f.program, "", 15), vt::KeysExhausted);
  EXPECT_TRUE(f.WarningShown());
  EXPECT_EQ(f.Text(2, 3, 42), "    This input is unacceptable, try again");
  EXPECT_EQ(f.Text(7, 10, 17), std::string(11, ' '));
  EXPECT_EQ(f.crt.WhereX(), 7);
}

TEST(ReadText, WithAnInitialLetter) {
  {
    Field f;
    vd::ShowWarning(f.program, "old", 12);
    f.crt.TextBackground(vd::colour::kBlue);
    f.crt.GotoXY(7, 10);
    f.crt.Write("L");
    f.keys.Enter();
    EXPECT_EQ(vd::ReadText(f.program, "L", 15), "L");
    EXPECT_EQ(f.Text(1, 2, 47), std::string(47, ' ')) << "the top block is blanked";
  }
  {
    Field f;
    vd::ShowWarning(f.program, "old", 12);
    f.crt.TextBackground(vd::colour::kBlue);
    f.crt.GotoXY(7, 10);
    f.crt.Write("L");
    f.keys.Key(kBs).Enter();
    EXPECT_EQ(vd::ReadText(f.program, "L", 15), "");
    EXPECT_EQ(f.Text(20, 2, 28), "WARNING !") << "the top block stays as it was";
    EXPECT_EQ(f.Text(7, 10, 7), " ");
  }
  {
    Field f;
    f.crt.GotoXY(7, 10);
    f.crt.Write("L");
    f.keys.Text("  A\r");
    EXPECT_EQ(vd::ReadText(f.program, "L", 15), "");
    EXPECT_TRUE(f.WarningShown());
    EXPECT_EQ(f.Text(7, 10, 11), "     ") << "the typed text is blanked, initial included";
    EXPECT_EQ(f.crt.WhereX(), 7);
    EXPECT_EQ(f.crt.WhereY(), 10) << "no line end";
  }
}

TEST(ReadText, KeepsToMaxLengthAndEscAbandons) {
  Field f;
  f.keys.Text("ABCDEFGHIJKLMNOPQRS\r");
  EXPECT_EQ(vd::ReadText(f.program, "", 15), "ABCDEFGHIJKLMNO");
  f.keys.Text("AB").Esc();
  vd::ReadText(f.program, "", 15);
  EXPECT_EQ(f.program.g.EscapeFlag, 1);
}

TEST(ReadYesNo, DefaultsAndEcho) {
  struct Case {
    int def;
    const char* keys;
    char result;
  } cases[] = {{2, "\r\rxy", 'Y'}, {0, "\r", 'N'}, {1, "\r", 'Y'}, {1, "n", 'N'}};
  for (const Case& c : cases) {
    Field f;
    f.keys.Text(c.keys);
    EXPECT_EQ(vd::ReadYesNo(f.program, c.def), c.result) << c.keys;
    EXPECT_EQ(f.Text(7, 10, 7), std::string(1, c.result));
    EXPECT_EQ(f.crt.WhereY(), 11);
    EXPECT_EQ(f.keys.Remaining(), 0u);
  }
  Field f;
  f.keys.Esc();
  vd::ReadYesNo(f.program, 1);
  EXPECT_EQ(f.program.g.EscapeFlag, 1);
}

TEST(ReadChoice, DefaultsEscAndCase) {
  {
    Field f;
    f.keys.Text("\r\rzs");
    EXPECT_EQ(vd::ReadChoice(f.program, 'N', 'S', 'X'), 'S');
    EXPECT_EQ(f.Text(7, 10, 7), "S");
  }
  {
    Field f;
    f.keys.Enter();
    EXPECT_EQ(vd::ReadChoice(f.program, 'c', 'b', 'b'), 'B');
  }
  {
    Field f;
    f.keys.Esc();
    EXPECT_EQ(vd::ReadChoice(f.program, 'N', 'S', 'X'), 'X');
    EXPECT_EQ(f.program.g.EscapeFlag, 1);
    EXPECT_EQ(f.Text(7, 10, 7), " ") << "no echo";
  }
}

TEST(UpperCaseCopy, OnlyLettersChange) {
  EXPECT_EQ(vd::UpperCaseCopy("ad Dammam 1-z"), "AD DAMMAM 1-Z");
}

}  // namespace
