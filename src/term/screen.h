#pragma once
// What the terminal shows of the text screen: the 80 x 25 cells centred on a black surround, or a
// plain note when the terminal is too small for them.

#include <string>

#include "pc/crt.h"
#include "term/renderer.h"

namespace term {

// The note shown instead of the screen on a terminal smaller than 80 x 25.
std::string TooSmallMessage(int cols, int rows);

// A frame filling the terminal with the note, word-wrapped, white on black.
Frame MessageFrame(const std::string& text, int cols, int rows);

Frame TextFrame(const pc::Crt& crt, int cols, int rows);

}  // namespace term
