#pragma once
// Two programs editing one atlas: an edit is taken as the towns it added, deleted and replaced,
// whole records each, and applied to the file as it is at the moment of the save, so that a town
// another program saved in the meantime is kept. A town this edit wanted to delete or change that
// the other program changed or deleted first is left as the other program saved it, and said so.

#include <optional>
#include <string>
#include <vector>

#include "shell/town_table.h"

namespace vd {

// One town of an edit: before only (deleted), after only (added), or both (replaced).
struct TownEdit {
  std::optional<TownRecord> before;
  std::optional<TownRecord> after;
};

// True when the two records are the same town, every field of it and its zone.
bool SameTown(const TownRecord& a, const TownRecord& b);
// Same header, same towns in the same slots.
bool SameTable(const TownTable& a, const TownTable& b);

// What turned `loaded` into `edited`: slot by slot when the count stayed (a change), otherwise the
// towns that left and the towns that came (a delete, an add).
std::vector<TownEdit> EditsBetween(const TownTable& loaded, const TownTable& edited);

// Applies the edits to `table` in their order: a replaced or deleted town is found by its whole
// record, an added one goes into the next free slot unless a town of its name is there already.
// Returns one line for the user (it fits the warning box) for each town that could not be edited.
std::vector<std::string> ApplyEdits(const std::vector<TownEdit>& edits, TownTable& table);

}  // namespace vd
