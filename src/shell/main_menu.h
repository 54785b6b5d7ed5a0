#pragma once

#include "shell/program.h"

namespace vd {

// The eight items; each is 43 characters.
inline constexpr const char* kMainMenuItems[8] = {
    " 1. Calculate Prayer Times for one DAY     ", " 2. Calculate Prayer Times for one MONTH   ",
    " 3. Graph of Prayer Times vs Date          ", " 4. Qibla Direction                        ",
    " 5. Add/ Delete/ Change/ View Atlas Data   ", " 6. Change/ View Defaults                  ",
    " 7. Information on Twilight                ", " X. Exit to DOS                            ",
};

void DrawMainMenu(Program& p, int cursor, bool whole);
// Returns the chosen item 1..8 (8 = exit) and remembers it in MainMenuPosition.
int RunMainMenu(Program& p);

}  // namespace vd
