#include "atlas/atlas_menu.h"

#include <iterator>
#include <memory>
#include <string>

#include "atlas/atlas_file.h"
#include "atlas/atlas_state.h"
#include "atlas/town_coordinates.h"
#include "numeric/rounding.h"
#include "pc/crt.h"
#include "pc/keyboard.h"
#include "shell/colours.h"
#include "shell/input_fields.h"
#include "shell/menu_view.h"
#include "shell/toolkit.h"

namespace vd {

namespace {

// In the order of the choices; the menu opens on View every time.
constexpr const char* kItems[] = {
    " 1. Add data                     ", " 2. Delete data                  ",
    " 3. Change data                  ", " 4. View data                    ",
    " X. Exit to Main Menu            "};
static_assert(std::size(kItems) == kLeaveAtlasChoice);
constexpr MenuView kAtlasMenu = {
    .title = "          A T L A S   D A T A B A S E         ",
    .items = kItems,
    .rowsAboveItems = 2,
    .itemIndent = 13,
    .rowsBelowItems = 3,
    .escLeaves = true,
};
constexpr char kUpArrow = static_cast<char>(30);
constexpr char kDownArrow = static_cast<char>(31);
constexpr char kClosingPrompt[] = "Press SPACE BAR to return to Atlas Menu...";
constexpr char kNotFound[] = "Town not found in database, please check spelling.";

// Extended keys give their scan code; any other key's scan code counts as a blank.
int ScanOf(const KeyPress& k) {
  return k.ch == 0 ? k.scan : pc::key::kSpace;
}

void StoreStateInTown(Program& p, TownRecord& town) {
  town.SummerTime = p.g.TownUsesSummerTime == 1 ? 1 : 0;
  town.Latitude = p.g.Latitude_DEG;
  town.Longitude = p.g.Longitude_DEG;
  town.ReferenceLongitude = p.g.ReferenceLongitude_DEG;
  town.Height = p.g.Height_M;
}

// A stored angle as the form offers it: whole degrees, minutes to the nearest, the letter.
struct FormAngle {
  int degrees;
  int minutes;
  char letter;
};
FormAngle FormOf(long double value, char positive, char negative) {
  const std::int64_t d = TruncToward0(value);
  long double rest = (value - static_cast<long double>(d)) * 60.0L;
  if (rest < 0) rest = -rest;
  return {static_cast<int>(d < 0 ? -d : d), static_cast<int>(RoundHalfEven(rest)),
          value >= 0 ? positive : negative};
}

void ClosingPrompt(Program& p) {
  p.crt.Write(kClosingPrompt);
  WaitForSpace(p);
}

}  // namespace

void AtlasMenu(Program& p) {
  int choice = 0;
  do {
    choice = RunAtlasMenu(p);
    switch (choice) {
      case kAddTownChoice:
      case kDeleteTownChoice:
      case kChangeTownChoice: {
        LoadAtlas(p);
        // The table as loaded: the save applies just this action's change to the file as it is
        // then, which another program may have saved in the meantime.
        const auto loaded = std::make_unique<TownTable>(p.atlas);
        if (choice == kAddTownChoice)
          AddTown(p);
        else if (choice == kDeleteTownChoice)
          DeleteTown(p);
        else
          ChangeTown(p);
        if (p.g.EscapeFlag == 0) SaveAtlas(p, *loaded);
        break;
      }
      case kViewAtlasChoice:
        LoadAtlas(p);
        SortAtlas(p);
        ViewAtlas(p);
        break;
      default:
        break;
    }
  } while (choice != kLeaveAtlasChoice);
}

int RunAtlasMenu(Program& p) {
  p.g.AtlasMenuPosition = kViewAtlasChoice;
  p.g.EscapeFlag = 0;
  const int choice = RunMenu(p, kAtlasMenu, kViewAtlasChoice);
  p.g.AtlasMenuPosition = static_cast<std::int16_t>(choice);
  return choice;
}

void AddTown(Program& p) {
  pc::Crt& crt = p.crt;
  TownTable& t = p.atlas;
  crt.ClrScr();
  crt.GotoXY(1, 6);
  if (t.TownCount >= TownTable::kCapacity) {
    // The table is full: a new town would have no slot.
    crt.WriteLn("The atlas is full: it holds " + std::to_string(TownTable::kCapacity) + " towns.");
    crt.WriteLn("Delete a town before adding another.");
    crt.WriteLn();
    p.g.EscapeFlag = 1;
    ClosingPrompt(p);
    return;
  }
  TownRecord& slot = t.Towns[static_cast<std::size_t>(t.TownCount + 1)];
  crt.Write("Name of town to be added: ");
  const std::string name = ReadText(p, "", 15);
  if (p.g.EscapeFlag == 1) return;
  slot.Name = UpperCaseCopy(name);
  const bool exists = TownExists(p, slot.Name) == 1;
  if (!slot.Name.empty() && !exists) {
    crt.Write("Which country is it in ? ");
    const std::string country = ReadText(p, "", 15);
    if (p.g.EscapeFlag == 1) return;
    slot.Country = UpperCaseCopy(country);
    crt.WriteLn();
    EnterTownCoordinates(p, CoordinateQuestions::kAll);
    if (p.g.EscapeFlag == 1) return;
    slot.Reserved = 0;
    slot.Zone.clear();  // the user's own towns keep the clock of their record
    StoreStateInTown(p, slot);
    ++t.TownCount;
    crt.WriteLn("Town will be added to database");
    crt.WriteLn();
  } else {
    crt.WriteLn();
    if (exists) {
      crt.WriteLn("This town already exists in database!");
      crt.WriteLn();
    }
    p.g.EscapeFlag = 1;
  }
  ClosingPrompt(p);
}

void DeleteTown(Program& p) {
  pc::Crt& crt = p.crt;
  TownTable& t = p.atlas;
  crt.ClrScr();
  crt.GotoXY(1, 6);
  crt.Write("Name of town you want to delete: ");
  const std::string answer = ReadText(p, "", 15);
  if (p.g.EscapeFlag == 1) return;
  const std::string name = UpperCaseCopy(answer);
  crt.WriteLn();
  bool found = false;
  for (int i = 1; i <= t.TownCount; ++i) {
    if (t.Towns[static_cast<std::size_t>(i)].Name.str() != name) continue;
    // The last town moves into the freed slot and is not compared again.
    t.Towns[static_cast<std::size_t>(i)] = t.Towns[static_cast<std::size_t>(t.TownCount)];
    --t.TownCount;
    crt.WriteLn("Town will be deleted from database");
    found = true;
  }
  if (!found) {
    crt.WriteLn(kNotFound);
    p.g.EscapeFlag = 1;
  }
  crt.WriteLn();
  ClosingPrompt(p);
}

void ChangeTown(Program& p) {
  pc::Crt& crt = p.crt;
  TownTable& t = p.atlas;
  crt.ClrScr();
  crt.GotoXY(1, 6);
  crt.Write("Name of town you want to alter: ");
  const std::string answer = ReadText(p, "", 15);
  if (p.g.EscapeFlag == 1) return;
  crt.WriteLn();
  const std::string name = UpperCaseCopy(answer);
  bool found = false;
  for (int i = 1; i <= t.TownCount; ++i) {
    TownRecord& town = t.Towns[static_cast<std::size_t>(i)];
    if (town.Name.str() != name) continue;
    found = true;
    // An empty answer keeps the old text, written back where the answer would have stood.
    const auto askText = [&](const char* prompt, ShortStr<15>& field) {
      crt.Write(prompt);
      const int x = crt.WhereX(), y = crt.WhereY();
      const std::string typed = UpperCaseCopy(ReadText(p, "", 15));
      if (p.g.EscapeFlag == 1) return false;
      if (!typed.empty()) {
        field = typed;
      } else {
        crt.GotoXY(x, y);
        crt.WriteLn(field.str());
      }
      return true;
    };
    if (!askText("Enter new name of town ? ", town.Name)) return;
    if (!askText("Which country is it in ? ", town.Country)) return;
    const FormAngle lat = FormOf(town.Latitude.Value(), 'N', 'S');
    const FormAngle lon = FormOf(town.Longitude.Value(), 'E', 'W');
    const FormAngle ref = FormOf(town.ReferenceLongitude.Value(), 'E', 'W');
    crt.WriteLn();
    EnterTownCoordinates(p, CoordinateQuestions::kAll,
                         {.latDeg = lat.degrees,
                          .latMin = lat.minutes,
                          .lonDeg = lon.degrees,
                          .lonMin = lon.minutes,
                          .refDeg = ref.degrees,
                          .refMin = ref.minutes,
                          .height = town.Height,
                          .summer = town.SummerTime,
                          .nsLetter = lat.letter,
                          .ewLetter = lon.letter,
                          .refEwLetter = ref.letter});
    if (p.g.EscapeFlag == 1) return;
    const TownRecord before = town;
    StoreStateInTown(p, town);
    // A zone belongs to the place and the clock it was made for: new coordinates, a new
    // reference longitude or a new summer answer make it the user's own town.
    if (town.Latitude.Bytes() != before.Latitude.Bytes() ||
        town.Longitude.Bytes() != before.Longitude.Bytes() ||
        town.ReferenceLongitude.Bytes() != before.ReferenceLongitude.Bytes() ||
        town.SummerTime != before.SummerTime)
      town.Zone.clear();
  }
  if (!found) {
    crt.WriteLn(kNotFound);
    p.g.EscapeFlag = 1;
  }
  crt.WriteLn();
  ClosingPrompt(p);
}

void ViewAtlas(Program& p) {
  const int count = p.atlas.TownCount;
  const int page = count < 10 ? count : 10;
  int first = 1;
  int last = page;
  ShowAtlasPage(p, 1, 5, first, last);
  for (;;) {
    const KeyPress k = ReadKeyPress(p);
    const int scan = ScanOf(k);
    if (scan == pc::key::kPgDn || scan == pc::key::kPgUp) {
      first += scan == pc::key::kPgDn ? page : -page;
      last = first + page - 1;
      if (last > count) last = count;
      if (count - page <= first) first = last - page + 1;
      if (first < 1) first = 1;
      if (last < page) last = page;
      ShowAtlasPage(p, 1, 5, first, last);
    }
    if (k.ch == pc::key::kEsc) {
      p.g.EscapeFlag = 1;
      return;
    }
    if (k.ch == pc::key::kSpace) return;
  }
}

void ShowAtlasPage(Program& p, int x, int y, int first, int last) {
  pc::Crt& crt = p.crt;
  const TownTable& t = p.atlas;
  const bool c = ColourScheme(p.g);
  const std::string equals(79, '=');
  crt.TextBackground(colour::kBlue);
  crt.ClrScr();
  crt.WriteLn(equals);
  if (c) crt.TextBackground(colour::kMagenta);
  crt.WriteLn("      TOWN            COUNTRY          LAT      LONG     REF     HASL   SUMMER?");
  crt.TextBackground(colour::kBlue);
  crt.WriteLn(equals);

  if (c) crt.TextBackground(colour::kMagenta);
  crt.GotoXY(x, y - 3);
  crt.Write(std::string(1, first > 1 ? kUpArrow : ' '));
  crt.GotoXY(x + 2, y - 3);
  crt.Write(std::string(1, last < t.TownCount ? kDownArrow : ' '));

  crt.GotoXY(x, y);
  crt.TextBackground(colour::kBlue);
  for (int i = first; i <= last; ++i) {
    const TownRecord& town =
        t.Towns[static_cast<std::size_t>(t.SortIndex[static_cast<std::size_t>(i)])];
    const int r = crt.WhereY();
    crt.Write(std::to_string(i) + ":");
    crt.GotoXY(x + 5, r);
    crt.Write(town.Name);
    crt.GotoXY(23, r);
    crt.Write(town.Country);
    crt.GotoXY(x + 38, r);
    WriteHourMinute(p, town.Latitude.Value(), 'N', 'S', AngleOutput::kText);
    crt.GotoXY(x + 47, r);
    WriteHourMinute(p, town.Longitude.Value(), 'E', 'W', AngleOutput::kText);
    crt.GotoXY(x + 56, r);
    WriteHourMinute(p, town.ReferenceLongitude.Value(), 'E', 'W', AngleOutput::kText);
    crt.GotoXY(x + 66, r);
    crt.WriteNum(town.Height);
    crt.WriteLn();
    crt.GotoXY(x + 75, r);
    crt.WriteNum(town.SummerTime);
    crt.WriteLn();
    crt.WriteLn();
  }

  if (c) crt.TextBackground(colour::kMagenta);
  crt.Write("        PAGE UP/DOWN to browse, SPACE BAR to return to Atlas Menu...           ");
  crt.GotoXY(crt.WhereX() - 11, crt.WhereY());
  crt.TextBackground(colour::kBlue);
}

}  // namespace vd
