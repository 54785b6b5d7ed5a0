#include "calendar/place_selection.h"

namespace vd {

void SelectPlace(Program&) {}
void EnterDate(Program&, char, int) {}
void DrawPointerList(Program&, int, int, int, int, std::string_view) {}

}  // namespace vd
