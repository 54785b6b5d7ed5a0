#pragma once
// The PC's 16 colours on a terminal.

#include <array>
#include <cstdint>

namespace term {

// DOS colour numbers put blue in bit 0 and red in bit 2; ANSI the other way round.
inline constexpr std::array<std::uint8_t, 16> kDosToAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                            8, 12, 10, 14, 9, 13, 11, 15};

// The VGA text palette (0xRRGGBB), so the screen looks the same whatever the terminal's theme.
inline constexpr std::array<std::uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

using Palette = std::array<std::uint32_t, 16>;

// The DOS colour number whose VGA colour is nearest to rgb, for terminals without direct colour
// showing a graphics palette that was changed.
constexpr int NearestVga(std::uint32_t rgb) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = static_cast<long>((rgb >> 16) & 0xFF) - ((kVgaRgb[i] >> 16) & 0xFF);
    const long dg = static_cast<long>((rgb >> 8) & 0xFF) - ((kVgaRgb[i] >> 8) & 0xFF);
    const long db = static_cast<long>(rgb & 0xFF) - (kVgaRgb[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

// The DOS colour number that shows entry index (0..15, higher bits ignored) of palette: the entry's
// own number while it keeps its VGA colour, otherwise the number whose VGA colour is nearest.
constexpr int DosColourOf(const Palette& palette, int index) {
  const std::uint32_t rgb = palette[index & 15];
  return rgb == kVgaRgb[index & 15] ? index & 15 : NearestVga(rgb);
}

// The grey a monochrome display shows for rgb: the VGA BIOS's grey-scale summing (30 % red,
// 59 % green, 11 % blue), then the nearest of the text palette's four greys (black, dark grey,
// light grey, white), so that every terminal shows it as a grey of its own palette.
constexpr std::uint32_t GreyOf(std::uint32_t rgb) {
  const long level =
      (30 * static_cast<long>((rgb >> 16) & 0xFF) + 59 * static_cast<long>((rgb >> 8) & 0xFF) +
       11 * static_cast<long>(rgb & 0xFF));
  // level is 100 times the grey, 0..25500; the four greys are 0, 85, 170 and 255.
  const long step = (level + 4250) / 8500;  // nearest of 0..3
  const std::uint32_t grey = static_cast<std::uint32_t>(step * 0x55);
  return grey << 16 | grey << 8 | grey;
}

constexpr Palette Greyed(const Palette& palette) {
  Palette out{};
  for (std::size_t i = 0; i < palette.size(); ++i) out[i] = GreyOf(palette[i]);
  return out;
}

}  // namespace term
