#include "gfxprint/dumps.h"

#include <cstdio>

#include "pc/bgi.h"
#include "pc/keyboard.h"
#include "pc/printer.h"

namespace vd {

namespace {

constexpr char kEsc = '\x1B';

// Dot test with the screen edge: beyond the last row or column there is nothing to print.
struct Dots {
  const PixelSource& screen;
  int maxx, maxy;
  explicit Dots(const PixelSource& s) : screen(s), maxx(s.MaxX()), maxy(s.MaxY()) {}
  int operator()(int x, int y) const {
    if (x < 0 || y < 0 || x > maxx || y > maxy) return 0;
    return screen.Pixel(x, y) != 0 ? 1 : 0;
  }
};

// Collects bytes and hands them to the sink a line at a time.
class Out {
 public:
  explicit Out(DumpSink& sink) : sink_(sink) {}
  ~Out() { Flush(); }
  Out& operator<<(std::string_view s) {
    buf_.append(s);
    return *this;
  }
  Out& operator<<(char c) {
    buf_.push_back(c);
    return *this;
  }
  // A data byte: the sink may stop the stream before it goes out.
  bool Data(int byte) {
    if (sink_.Stop()) return false;
    buf_.push_back(static_cast<char>(byte));
    return true;
  }
  void Flush() {
    if (buf_.empty()) return;
    sink_.Emit(buf_);
    buf_.clear();
  }

 private:
  DumpSink& sink_;
  std::string buf_;
};

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

class StringSink : public DumpSink {
 public:
  void Emit(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace

bool BuildEpsonStream(const PixelSource& screen, std::uint8_t density, int orientation,
                      DumpSink& sink) {
  const Dots dot(screen);
  Out out(sink);
  out << kEsc << 'A' << '\x07';  // 7/72 inch: bands of 8 dots overlap by one row
  auto command = [&](int count) {
    out << kEsc << '*' << static_cast<char>(density) << static_cast<char>(count & 0xFF)
        << static_cast<char>((count >> 8) & 0xFF);
  };
  if (orientation == 0) {
    for (int b = 0; b <= dot.maxy / 8; ++b) {
      command(dot.maxx);
      for (int x = 0; x < dot.maxx; ++x) {
        int byte = 0;
        for (int i = 0; i < 8; ++i) byte |= dot(x, 8 * b + i) << (7 - i);
        if (!out.Data(byte)) return false;
      }
      out << "\r\n";
      out.Flush();
    }
  } else {
    int s = 0;
    do {
      command(dot.maxy);
      for (int y = dot.maxy - 1; y >= 0; --y) {
        int byte = 0;
        for (int i = 0; i < 8; ++i) byte |= dot(s + i, y) << (7 - i);
        if (!out.Data(byte)) return false;
      }
      out << "\r\n";
      out.Flush();
      s += 8;
    } while (s < dot.maxx - 1);
  }
  out << '\x0C';
  return true;
}

bool BuildLaserJetStream(const PixelSource& screen, int orientation, DumpSink& sink) {
  const Dots dot(screen);
  const bool portrait = orientation == 0;
  const double aspect = screen.Aspect();
  Out out(sink);
  out << kEsc << 'E' << kEsc << "&l1H" << kEsc << "&l0O" << kEsc << "*p0X" << kEsc << "*p0Y" << kEsc
      << "*t" << (portrait ? "100R" : "75R");

  const double x = portrait ? 690.0 : 750.0;
  double y = portrait ? 500.0 : 750.0;
  const double step = portrait ? 7.2 / aspect : 9.6 * aspect;
  const int rows = portrait ? dot.maxy + 1 : dot.maxx + 1;
  const int n = portrait ? (dot.maxx + 1) / 8 : (dot.maxy + 5) / 8;
  const std::string count = std::to_string(n);
  const std::string xtext = OneDecimal(x);
  for (int r = 0; r < rows; ++r) {
    out << kEsc << "&a" << xtext << 'h' << OneDecimal(y) << 'V';
    y += step;
    out << kEsc << "*r1A" << kEsc << "*b" << count << 'W';
    // Portrait rows run down the screen; landscape rows are its columns from the right.
    const int line = portrait ? r : dot.maxx - r;
    for (int f = 0; f < n; ++f) {
      int byte = 0;
      for (int i = 0; i < 8; ++i)
        byte |= (portrait ? dot(8 * f + i, line) : dot(line, 8 * f + i)) << (7 - i);
      if (!out.Data(byte)) return false;
    }
    out << kEsc << "*rB";
    out.Flush();
  }
  // Eject, then leave the printer in its usual text set-up (the "&l0" stands as it always has).
  out << '\x0C' << kEsc << "&l0" << kEsc << "(8U" << kEsc << "(sp10h12vsb3T" << kEsc << "&l1H";
  return true;
}

std::string EpsonBytes(const PixelSource& screen, std::uint8_t density, int orientation) {
  StringSink sink;
  BuildEpsonStream(screen, density, orientation, sink);
  return sink.text;
}

std::string LaserJetBytes(const PixelSource& screen, int orientation) {
  StringSink sink;
  BuildLaserJetStream(screen, orientation, sink);
  return sink.text;
}

namespace {

// The graphics screen as a pixel source, in screen coordinates.
class ScreenPixels : public PixelSource {
 public:
  explicit ScreenPixels(const pc::Bgi& bgi) : bgi_(bgi) {
    int xasp = 1, yasp = 1;
    bgi.getaspectratio(xasp, yasp);
    aspect_ = static_cast<double>(xasp) / yasp;
  }
  int MaxX() const override { return bgi_.getmaxx(); }
  int MaxY() const override { return bgi_.getmaxy(); }
  int Pixel(int x, int y) const override {
    return bgi_.Pixels()[static_cast<std::size_t>(y) * bgi_.Width() + x];
  }
  double Aspect() const override { return aspect_; }

 private:
  const pc::Bgi& bgi_;
  double aspect_;
};

// Straight to the printer's raw device; a waiting key is read, and Esc stops the dump. A printer
// that refuses the bytes stops it too: the rest would go nowhere.
class PrinterSink : public DumpSink {
 public:
  explicit PrinterSink(Program& p) : p_(p) {}
  void Emit(std::string_view bytes) override {
    if (!failed_ && !p_.printer.WriteRaw(bytes)) failed_ = true;
  }
  bool Stop() override {
    return failed_ || (p_.keyboard.KeyPressed() && p_.keyboard.ReadKey() == pc::key::kEsc);
  }
  bool Failed() const { return failed_; }

 private:
  Program& p_;
  bool failed_ = false;
};

void WholeScreenUnclipped(pc::Bgi& bgi) {
  bgi.setviewport(0, 0, bgi.getmaxx(), bgi.getmaxy(), false);
}

}  // namespace

bool EpsonDump(Program& p, std::uint8_t density, int orientation) {
  WholeScreenUnclipped(p.bgi);
  bool failed = false;
  {
    PrinterSink sink(p);
    BuildEpsonStream(ScreenPixels(p.bgi), density, orientation, sink);
    failed = sink.Failed();
  }
  const bool ended = p.printer.EndRaw();
  return !failed && ended;
}

bool LaserJetDump(Program& p, int orientation) {
  WholeScreenUnclipped(p.bgi);
  bool failed = false;
  {
    PrinterSink sink(p);
    if (!BuildLaserJetStream(ScreenPixels(p.bgi), orientation, sink)) p.g.EscapeFlag = 1;
    failed = sink.Failed();
  }
  const bool ended = p.printer.EndRaw();
  return !failed && ended;
}

}  // namespace vd
