#pragma once
// The graphics screen as Unicode half blocks, for terminals without pictures: two pixels a cell,
// and the words the screen drew shown as characters, so they stay readable at any size (at
// 80 x 25 a glyph is smaller than a cell, and as blocks it would be a bar).

#include <span>

#include "pc/bgi.h"
#include "term/picture.h"
#include "term/renderer.h"

namespace term {

// Upper half blocks, the top pixel as foreground and the bottom one as background, the 4:3
// picture centred on a terminal of cols x rows. cell: a cell's size in pixels when the terminal
// told it, else {} (cells taken as 1:2). text: the characters drawn on the screen that still show;
// each word is written as characters from the cell where it begins, in its colour on the
// picture's background, and its glyphs are left out of the blocks. Words that would run into
// each other move apart (along their line, or to the row above or below), and a word may run
// into the black surround when the picture is narrower than it.
Frame BlocksFrame(const IndexedImage& image, const Palette& palette, int cols, int rows,
                  std::span<const pc::DrawnChar> text = {}, Size cell = {});

}  // namespace term
