#include "pc/pixel_scale.h"

#include <algorithm>
#include <array>

namespace pc {

std::vector<std::uint8_t> ScalePixels(int width, int height, std::span<const std::uint8_t> pixels,
                                      int w, int h) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), 0);
  if (w <= 0 || h <= 0 || width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * height)
    return out;
  if (w == width && h == height) {
    std::copy_n(pixels.begin(), out.size(), out.begin());
    return out;
  }
  std::vector<PixelSpan> xs(w);
  for (int i = 0; i < w; ++i) xs[i] = SourceSpan(i, width, w);
  std::vector<std::array<std::uint16_t, 16>> counts(w);
  for (int y = 0; y < h; ++y) {
    const PixelSpan ys = SourceSpan(y, height, h);
    for (auto& c : counts) c.fill(0);
    for (int sy = ys.start; sy < ys.end; ++sy) {
      const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(sy) * width;
      for (int i = 0; i < w; ++i)
        for (int sx = xs[i].start; sx < xs[i].end; ++sx) ++counts[i][row[sx] & 15];
    }
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * w;
    for (int i = 0; i < w; ++i) dst[i] = static_cast<std::uint8_t>(CommonestColour(counts[i]));
  }
  return out;
}

}  // namespace pc
