#include "atlas/atlas_menu.h"
#include "atlas/town_coordinates.h"

namespace vd {

void EnterTownCoordinates(Program&, int, int, int, int, int, int, int, int, char, char, char) {}

void AtlasMenu(Program&, int) {}
int RunAtlasMenu(Program&) {
  return 5;
}
void DrawAtlasMenu(Program&, int, bool) {}
void AddTown(Program&) {}
void DeleteTown(Program&) {}
void ChangeTown(Program&) {}
void ViewAtlas(Program&) {}
void ShowAtlasPage(Program&, int, int, int, int) {}

}  // namespace vd
