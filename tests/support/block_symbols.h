#pragma once
// What a block symbol of the terminal's pictures shows, for tests that read a picture back.

#include <cstdint>

#include "term/renderer.h"

namespace vt {

// The quadrants a block symbol shows in its foreground: top left, top right, bottom left, bottom
// right as bits 0..3; -1 for a character that is no block symbol (a word's letter).
inline int QuadrantsOf(char32_t ch) {
  switch (ch) {
    case U' ':
      return 0x0;
    case U'\u2598':
      return 0x1;  // ▘
    case U'\u259D':
      return 0x2;  // ▝
    case U'\u2596':
      return 0x4;  // ▖
    case U'\u2597':
      return 0x8;  // ▗
    case U'\u2580':
      return 0x3;  // ▀
    case U'\u2584':
      return 0xC;  // ▄
    case U'\u258C':
      return 0x5;  // ▌
    case U'\u2590':
      return 0xA;  // ▐
    case U'\u259A':
      return 0x9;  // ▚
    case U'\u259E':
      return 0x6;  // ▞
    case U'\u259B':
      return 0x7;  // ▛
    case U'\u259C':
      return 0xB;  // ▜
    case U'\u2599':
      return 0xD;  // ▙
    case U'\u259F':
      return 0xE;  // ▟
    case U'\u2588':
      return 0xF;  // █
    default:
      return -1;
  }
}

// The colour a cell shows in quadrant q (0..3).
inline std::uint32_t ShownAt(const term::TermCell& cell, int q) {
  const int mask = QuadrantsOf(cell.ch);
  return mask >= 0 && (mask >> q & 1) ? cell.fg : cell.bg;
}

}  // namespace vt
