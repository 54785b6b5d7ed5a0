#pragma once
// Main-menu choice 5: add, delete, change and browse the towns of the atlas. Mode 6 is the entry
// of place selection: reload the atlas and take the current place's data from it.

#include <cstdint>

#include "shell/program.h"

namespace vd {

void AtlasMenu(Program& p, int mode);
int RunAtlasMenu(Program& p);
void DrawAtlasMenu(Program& p, int cursor, bool whole);
// Each leaves EscapeFlag 0 when the table was changed and must be saved, 1 otherwise.
void AddTown(Program& p);
void DeleteTown(Program& p);
void ChangeTown(Program& p);
void ViewAtlas(Program& p);
void ShowAtlasPage(Program& p, int x, int y, int first, int last);

}  // namespace vd
