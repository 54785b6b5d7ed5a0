#pragma once
// The questions for a town's latitude, longitude, time-zone longitude, height and summer time.

#include "shell/program.h"

namespace vd {

// Each argument is the default of one question: a number above the field's limit, 'X' for a
// letter, or 2 for the Y/N answer offers none. Answers go to the place members of the state; an
// Esc stops at once, keeping the answers given so far. MenuChoice 4 asks only latitude and
// longitude.
void EnterTownCoordinates(Program& p, int latDeg, int latMin, int lonDeg, int lonMin, int refDeg,
                          int refMin, int height, int summer, char nsLetter, char ewLetter,
                          char refEwLetter);

}  // namespace vd
