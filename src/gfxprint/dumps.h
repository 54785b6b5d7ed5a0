#pragma once
// Screen dumps for the printer: Epson ESC/P bit images and HP PCL raster graphics. The streams
// are built from a pixel source, so they can be made and checked without a screen or a printer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace vd {

// Colour numbers of a screen from (0, 0) to (MaxX(), MaxY()); Pixel is 0 off the screen.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual int MaxX() const = 0;
  virtual int MaxY() const = 0;
  virtual int Pixel(int x, int y) const = 0;
  // Pixel aspect as the graphics layer gives it (xasp / yasp); used by the PCL row spacing.
  virtual double Aspect() const = 0;
};

// A picture held in memory (tests and benchmarks dump these without a screen).
class PixelRaster : public PixelSource {
 public:
  PixelRaster(int width, int height, double aspect = 1.0)
      : width_(width),
        height_(height),
        aspect_(aspect),
        pixels_(static_cast<std::size_t>(width) * height, 0) {}
  int MaxX() const override { return width_ - 1; }
  int MaxY() const override { return height_ - 1; }
  int Pixel(int x, int y) const override {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }
  double Aspect() const override { return aspect_; }
  void Set(int x, int y, int colour) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint8_t>(colour);
  }

 private:
  int width_, height_;
  double aspect_;
  std::vector<std::uint8_t> pixels_;
};

// Receives a dump as it is built. Stop is asked before every data byte; true ends the stream at
// once with nothing more emitted.
class DumpSink {
 public:
  virtual ~DumpSink() = default;
  virtual void Emit(std::string_view bytes) = 0;
  virtual bool Stop() { return false; }
};

// True when the stream ran to its end, false when the sink stopped it.
bool BuildEpsonStream(const PixelSource& screen, std::uint8_t density, int orientation,
                      DumpSink& sink);
bool BuildLaserJetStream(const PixelSource& screen, int orientation, DumpSink& sink);
// Whole streams, for tests and benchmarks.
std::string EpsonBytes(const PixelSource& screen, std::uint8_t density, int orientation);
std::string LaserJetBytes(const PixelSource& screen, int orientation);

// The dumps of the graphics screen to the printer's raw device; Esc stops them. LaserJetDump
// sets EscapeFlag on Esc, EpsonDump leaves it alone. Both leave the viewport at the whole screen
// with clipping off. False when the printer did not take the dump.
bool EpsonDump(Program& p, std::uint8_t density, int orientation);
bool LaserJetDump(Program& p, int orientation);

}  // namespace vd
