#include "atlas/atlas_merge.h"

#include <algorithm>

#include "atlas/atlas_file.h"

namespace vd {

namespace {

std::size_t Slot(int i) {
  return static_cast<std::size_t>(i);
}

int Count(const TownTable& t) {
  return std::clamp<int>(t.TownCount, 0, TownTable::kCapacity);
}

// The first slot of `table` holding exactly this town, or 0.
int FindTown(const TownTable& table, const TownRecord& town) {
  for (int i = 1; i <= Count(table); ++i)
    if (SameTown(table.Towns[Slot(i)], town)) return i;
  return 0;
}

bool NameInTable(const TownTable& table, const ShortStr<15>& name) {
  for (int i = 1; i <= Count(table); ++i)
    if (table.Towns[Slot(i)].Name == name) return true;
  return false;
}

void Note(std::vector<std::string>& notes, std::string line) {
  if (std::find(notes.begin(), notes.end(), line) == notes.end()) notes.push_back(std::move(line));
}

}  // namespace

bool SameTown(const TownRecord& a, const TownRecord& b) {
  return EncodeTownRecord(a) == EncodeTownRecord(b) && a.Zone == b.Zone;
}

bool SameTable(const TownTable& a, const TownTable& b) {
  if (Count(a) != Count(b) || a.Towns[0].HeaderRest != b.Towns[0].HeaderRest) return false;
  for (int i = 1; i <= Count(a); ++i)
    if (!SameTown(a.Towns[Slot(i)], b.Towns[Slot(i)])) return false;
  return true;
}

std::vector<TownEdit> EditsBetween(const TownTable& loaded, const TownTable& edited) {
  std::vector<TownEdit> edits;
  const int before = Count(loaded), after = Count(edited);
  if (before == after) {
    for (int i = 1; i <= before; ++i)
      if (!SameTown(loaded.Towns[Slot(i)], edited.Towns[Slot(i)]))
        edits.push_back({loaded.Towns[Slot(i)], edited.Towns[Slot(i)]});
    return edits;
  }
  // Each town of one table is matched with at most one equal town of the other.
  std::vector<bool> kept(Slot(after + 1), false);
  for (int i = 1; i <= before; ++i) {
    const TownRecord& town = loaded.Towns[Slot(i)];
    int match = 0;
    for (int j = 1; j <= after && match == 0; ++j)
      if (!kept[Slot(j)] && SameTown(town, edited.Towns[Slot(j)])) match = j;
    if (match == 0)
      edits.push_back({town, std::nullopt});
    else
      kept[Slot(match)] = true;
  }
  for (int j = 1; j <= after; ++j)
    if (!kept[Slot(j)]) edits.push_back({std::nullopt, edited.Towns[Slot(j)]});
  return edits;
}

std::vector<std::string> ApplyEdits(const std::vector<TownEdit>& edits, TownTable& table) {
  std::vector<std::string> notes;
  for (const TownEdit& edit : edits) {
    // Another program that made the very same edit first leaves nothing to do or to say.
    const bool doneElsewhere = edit.after && FindTown(table, *edit.after) != 0;
    if (edit.before) {
      const int at = FindTown(table, *edit.before);
      if (at == 0) {
        if (doneElsewhere) continue;
        const std::string& name = edit.before->Name.str();
        if (NameInTable(table, edit.before->Name))
          Note(notes, name + " changed elsewhere, not saved");
        else
          Note(notes, name + (edit.after ? " deleted elsewhere, not saved"
                                         : " was deleted elsewhere already"));
        continue;
      }
      if (edit.after) {
        table.Towns[Slot(at)] = *edit.after;
      } else {
        // As the delete itself does: the last town moves into the freed slot.
        table.Towns[Slot(at)] = table.Towns[Slot(Count(table))];
        table.TownCount = static_cast<std::int16_t>(Count(table) - 1);
      }
      continue;
    }
    if (!edit.after || doneElsewhere) continue;
    const std::string& name = edit.after->Name.str();
    if (NameInTable(table, edit.after->Name)) {
      Note(notes, name + " added elsewhere, not saved");
    } else if (Count(table) >= TownTable::kCapacity) {
      Note(notes, "Atlas full: " + name + " not added");
    } else {
      table.TownCount = static_cast<std::int16_t>(Count(table) + 1);
      table.Towns[Slot(Count(table))] = *edit.after;
    }
  }
  return notes;
}

}  // namespace vd
