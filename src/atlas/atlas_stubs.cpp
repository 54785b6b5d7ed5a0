#include "atlas/atlas_file.h"
#include "atlas/atlas_menu.h"
#include "atlas/town_coordinates.h"

namespace vd {

TownRecordBytes EncodeTownRecord(const TownRecord&) {
  return {};
}
TownRecord DecodeTownRecord(const TownRecordBytes&) {
  return {};
}
TownRecordBytes EncodeHeaderRecord(const TownRecord&, int) {
  return {};
}
TownRecord GreenwichTown() {
  return {};
}
std::string TownRecordFault(const TownRecordBytes&) {
  return {};
}
AtlasImage ParseAtlasImage(std::span<const std::uint8_t>) {
  return {};
}
std::vector<std::uint8_t> SerializeAtlas(const TownTable&) {
  return {};
}
int CompareNames(std::string_view, std::string_view) {
  return 1;
}
void SortTowns(TownTable&) {}
void LoadAtlas(Program&) {}
void SaveAtlas(Program&) {}
void SortAtlas(Program&) {}
int TownExists(Program&, std::string_view) {
  return 0;
}
void CopyTownToState(Program&, std::string_view) {}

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
