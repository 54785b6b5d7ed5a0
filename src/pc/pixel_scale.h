#pragma once
// Resampling a framebuffer of colour numbers, for whatever shows or saves a picture at another
// size (a terminal, a PNG file): pure, pixels in, pixels out.

#include <cstdint>
#include <span>
#include <vector>

namespace pc {

// width x height colour numbers 0..15, row-major, resampled to w x h. Shrinking shows in each
// target pixel the commonest non-background colour under it, so one-pixel lines and text
// survive; only all-background areas stay background (colour 0). Enlarging repeats pixels.
std::vector<std::uint8_t> ScalePixels(int width, int height, std::span<const std::uint8_t> pixels,
                                      int w, int h);

// The source pixels [start, end) under target pixel i of n over s source pixels; at least one
// when enlarging. The one mapping of every resampling, so pictures of a screen agree.
struct PixelSpan {
  int start, end;
};
constexpr PixelSpan SourceSpan(int i, int s, int n) {
  const int start = static_cast<int>(static_cast<long>(i) * s / n);
  const int end = static_cast<int>(static_cast<long>(i + 1) * s / n);
  return {start, end > start + 1 ? end : start + 1};
}

// The commonest of colours 1..15 in counts (one count per colour number), the lower number on a
// tie; 0 when none of them is there.
constexpr int CommonestColour(std::span<const std::uint16_t, 16> counts) {
  int best = 0;
  for (int c = 1; c < 16; ++c)
    if (counts[c] > 0 && (best == 0 || counts[c] > counts[best])) best = c;
  return best;
}

}  // namespace pc
