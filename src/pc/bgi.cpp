#include "pc/bgi.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "pc/crt.h"
#include "pc/font8x8.h"

namespace pc {

namespace {

struct ModeInfo {
  int driver, mode, width, height, maxcolor, xasp;
};

// yasp is 10000 throughout; xasp / yasp is a pixel's width over its height.
constexpr int kYAsp = 10000;
constexpr std::array<ModeInfo, 7> kModes{{
    {CGA, CGAHI, 640, 200, 1, 4167},
    {EGA, EGALO, 640, 200, 15, 4167},
    {EGA, EGAHI, 640, 350, 15, 7750},
    {VGA, VGALO, 640, 200, 15, 4167},
    {VGA, VGAMED, 640, 350, 15, 7750},
    {VGA, VGAHI, 640, 480, 15, 10000},
    {HERCMONO, HERCMONOHI, 720, 348, 1, 6444},
}};

const ModeInfo* FindMode(int driver, int mode) {
  for (const auto& m : kModes)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

constexpr palettetype kEgaDefault{16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};
constexpr palettetype kTwoColourDefault{2, {0, 63}};

// Line patterns, bit 15 first along the line.
constexpr std::array<unsigned, 4> kLinePatterns{0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// Which drivers an adapter can run: VGA also runs the EGA and CGA modes, EGA the CGA mode.
bool Supports(Adapter a, int driver) {
  switch (a) {
    case Adapter::kVga:
      return driver == VGA || driver == EGA || driver == CGA;
    case Adapter::kEga:
      return driver == EGA || driver == CGA;
    case Adapter::kCga:
      return driver == CGA;
    case Adapter::kHercules:
      return driver == HERCMONO;
    case Adapter::kNone:
      return false;
  }
  return false;
}

}  // namespace

Bgi::Bgi() {
  graphdefaults();
}

int Bgi::registerbgidriver(const DriverImage& image) {
  const int d = image.driver;
  if (d != CGA && d != EGA && d != HERCMONO) {
    result_ = grInvalidDriver;
    return grInvalidDriver;
  }
  if (rejected_[static_cast<std::size_t>(d)]) {
    result_ = grInvalidDriver;
    return grInvalidDriver;
  }
  registered_[static_cast<std::size_t>(d)] = true;
  if (d == EGA) registered_[VGA] = true;  // one driver for both
  result_ = grOk;
  return d;
}

void Bgi::SetDriverRejected(int driver, bool rejected) {
  if (driver >= 0 && driver < 16) rejected_[static_cast<std::size_t>(driver)] = rejected;
}

void Bgi::detectgraph(int& graphdriver, int& graphmode) {
  const Adapter a = display_available_ ? adapter_ : Adapter::kNone;
  switch (a) {
    case Adapter::kCga:
      graphdriver = CGA, graphmode = CGAHI;
      break;
    case Adapter::kEga:
      graphdriver = EGA, graphmode = EGAHI;
      break;
    case Adapter::kVga:
      graphdriver = VGA, graphmode = VGAHI;
      break;
    case Adapter::kHercules:
      graphdriver = HERCMONO, graphmode = HERCMONOHI;
      break;
    case Adapter::kNone:
      graphdriver = grNotDetected;
      graphmode = 0;
      result_ = grNotDetected;
      return;
  }
  result_ = grOk;
}

void Bgi::initgraph(int& graphdriver, int& graphmode, std::string_view) {
  auto fail = [&](int code) {
    result_ = code;
    graphdriver = code;
  };
  if (graphdriver == DETECT) {
    detectgraph(graphdriver, graphmode);
    if (graphdriver < 0) return fail(grNotDetected);
  }
  if (graphdriver < 0) return fail(grNotDetected);
  const Adapter a = display_available_ ? adapter_ : Adapter::kNone;
  if (!Supports(a, graphdriver)) return fail(grNotDetected);
  // No driver files exist beside the program: an unregistered driver cannot be loaded.
  if (graphdriver >= 16 || !registered_[static_cast<std::size_t>(graphdriver)])
    return fail(grFileNotFound);
  const ModeInfo* m = FindMode(graphdriver, graphmode);
  if (!m) return fail(grInvalidMode);

  driver_ = m->driver;
  mode_ = m->mode;
  width_ = m->width;
  height_ = m->height;
  maxcolor_ = m->maxcolor;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  text_.clear();
  graphics_ = true;
  graphdefaults();
  result_ = grOk;
  Changed();
}

int Bgi::graphresult() {
  const int r = result_;
  result_ = grOk;
  return r;
}

std::string Bgi::grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "Graphics not initialized (use initgraph)";
    case grNotDetected:
      return "Graphics hardware not detected";
    case grFileNotFound:
      return "Device driver file not found";
    case grInvalidDriver:
      return "Invalid device driver file";
    case grNoLoadMem:
      return "Not enough memory to load driver";
    case grInvalidMode:
      return "Invalid graphics mode for selected driver";
    case grError:
      return "Graphics error";
    default:
      return "Graphics error (" + std::to_string(errorcode) + ")";
  }
}

void Bgi::closegraph() {
  if (graphics_ && text_screen_) {
    // The switch back to text mode blanks the screen in grey on black; the program's own text
    // colours and window stay as they were.
    Crt& crt = *text_screen_;
    const int fg = crt.TextColorValue(), bg = crt.TextBackgroundValue();
    const int l = crt.WindowLeft(), t = crt.WindowTop(), r = crt.WindowRight(),
              b = crt.WindowBottom();
    crt.Window(1, 1, Crt::kCols, Crt::kRows);
    crt.TextColor(7);
    crt.TextBackground(0);
    crt.ClrScr();
    crt.TextColor(fg);
    crt.TextBackground(bg);
    crt.Window(l, t, r, b);
  }
  graphics_ = false;
  text_.clear();
  Changed();
}

void Bgi::graphdefaults() {
  s_ = BgiState{};
  s_.color = maxcolor_;
  s_.fill = {SOLID_FILL, maxcolor_};
  s_.fillpattern.fill(0xFF);
  s_.view = {0, 0, width_ - 1, height_ - 1, true};
  s_.palette = getdefaultpalette();
  Changed();
}

void Bgi::getaspectratio(int& xasp, int& yasp) const {
  const ModeInfo* m = FindMode(driver_, mode_);
  xasp = m ? m->xasp : kYAsp;
  yasp = kYAsp;
}

// --- Colours and palette ---

void Bgi::setcolor(int color) {
  s_.color = Mask(color);
}

void Bgi::setbkcolor(int color) {
  s_.bkcolor = color;
  s_.palette.colors[0] = kEgaDefault.colors[static_cast<std::size_t>(color & 15)];
  Changed();
}

void Bgi::setpalette(int colornum, int color) {
  if (colornum < 0 || colornum >= s_.palette.size) {
    result_ = grError;
    return;
  }
  s_.palette.colors[static_cast<std::size_t>(colornum)] = static_cast<signed char>(color & 0x3F);
  Changed();
}

const palettetype& Bgi::getdefaultpalette() const {
  return maxcolor_ == 1 ? kTwoColourDefault : kEgaDefault;
}

void Bgi::setallpalette(const palettetype& palette) {
  const int n = std::min<int>(palette.size, s_.palette.size);
  for (int i = 0; i < n; ++i) {
    const signed char c = palette.colors[static_cast<std::size_t>(i)];
    if (c >= 0) s_.palette.colors[static_cast<std::size_t>(i)] = static_cast<signed char>(c & 0x3F);
  }
  Changed();
}

std::uint32_t Bgi::EgaRgb(int v) {
  auto level = [v](int primary, int secondary) {
    return static_cast<std::uint32_t>(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
  };
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

std::array<std::uint32_t, 16> Bgi::PaletteRgb() const {
  std::array<std::uint32_t, 16> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = EgaRgb(s_.palette.colors[i] & 0x3F);
  return rgb;
}

// --- Pixels ---

Bgi::Clip Bgi::ClipRect() const {
  if (!s_.view.clip) return {0, 0, width_ - 1, height_ - 1};
  return {std::max(0, s_.view.left), std::max(0, s_.view.top), std::min(width_ - 1, s_.view.right),
          std::min(height_ - 1, s_.view.bottom)};
}

void Bgi::Plot(int sx, int sy, int color, int op) {
  const Clip c = ClipRect();
  if (sx < c.x1 || sx > c.x2 || sy < c.y1 || sy > c.y2) return;
  std::uint8_t& px = Screen()[static_cast<std::size_t>(sy) * width_ + sx];
  int v = color;
  switch (op) {
    case XOR_PUT:
      v = px ^ color;
      break;
    case OR_PUT:
      v = px | color;
      break;
    case AND_PUT:
      v = px & color;
      break;
    case NOT_PUT:
      v = ~color;
      break;
    default:
      break;
  }
  px = static_cast<std::uint8_t>(Mask(v));
  ++version_;
}

void Bgi::FillRect(int x1, int y1, int x2, int y2, std::uint8_t value) {
  const Clip c = ClipRect();
  x1 = std::max(x1, c.x1), y1 = std::max(y1, c.y1);
  x2 = std::min(x2, c.x2), y2 = std::min(y2, c.y2);
  for (int y = y1; y <= y2; ++y)
    std::fill_n(Screen().begin() + static_cast<std::ptrdiff_t>(y) * width_ + x1,
                std::max(0, x2 - x1 + 1), value);
  ForgetText(x1, y1, x2, y2);
  Changed();
}

void Bgi::ForgetText(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2) return;
  std::erase_if(text_, [&](const DrawnChar& c) {
    return c.x <= x2 && c.x + 7 >= x1 && c.y <= y2 && c.y + 7 >= y1;
  });
}

std::vector<DrawnChar> Bgi::DrawnText() const {
  std::vector<DrawnChar> shown;
  for (const DrawnChar& c : text_) {
    const Glyph8x8& g = kFont8x8[c.ch];
    bool intact = true;
    for (int r = 0; r < 8 && intact; ++r) {
      const std::uint8_t* row = Screen().data() + static_cast<std::size_t>(c.y + r) * width_ + c.x;
      for (unsigned bits = g[static_cast<std::size_t>(r)]; bits != 0 && intact; bits &= bits - 1)
        intact = row[7 - std::countr_zero(bits)] == c.colour;
    }
    if (intact) shown.push_back(c);
  }
  return shown;
}

void Bgi::putpixel(int x, int y, int color) {
  Plot(x + s_.view.left, y + s_.view.top, Mask(color), COPY_PUT);
}

int Bgi::getpixel(int x, int y) const {
  const int sx = x + s_.view.left, sy = y + s_.view.top;
  if (sx < 0 || sx >= width_ || sy < 0 || sy >= height_) return 0;
  return Screen()[static_cast<std::size_t>(sy) * width_ + sx];
}

// --- Lines and shapes ---

void Bgi::setlinestyle(int linestyle, unsigned upattern, int thickness) {
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
      (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
    result_ = grError;
    return;
  }
  s_.line.linestyle = linestyle;
  s_.line.upattern = linestyle == USERBIT_LINE ? (upattern & 0xFFFF)
                                               : kLinePatterns[static_cast<std::size_t>(linestyle)];
  s_.line.thickness = thickness;
}

void Bgi::setwritemode(int mode) {
  if (mode == COPY_PUT || mode == XOR_PUT) s_.writemode = mode;
}

void Bgi::moveto(int x, int y) {
  s_.cpx = x, s_.cpy = y;
}
void Bgi::moverel(int dx, int dy) {
  s_.cpx += dx, s_.cpy += dy;
}

void Bgi::PlotLinePoint(int sx, int sy, bool steep) {
  if (s_.line.thickness == THICK_WIDTH) {
    for (int d = -1; d <= 1; ++d)
      Plot(steep ? sx + d : sx, steep ? sy : sy + d, s_.color, s_.writemode);
  } else {
    Plot(sx, sy, s_.color, s_.writemode);
  }
}

void Bgi::line(int x1, int y1, int x2, int y2) {
  // Coordinates are 16-bit integers on the PC: a value beyond them wraps, as the caller's
  // conversion did there. That also keeps a line to a wild point short and its steps within int.
  x1 = static_cast<std::int16_t>(x1), y1 = static_cast<std::int16_t>(y1);
  x2 = static_cast<std::int16_t>(x2), y2 = static_cast<std::int16_t>(y2);
  // Bresenham; the pattern starts afresh with bit 15 at the first point of every line.
  int x = x1 + s_.view.left, y = y1 + s_.view.top;
  const int ex = x2 + s_.view.left, ey = y2 + s_.view.top;
  const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
  const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  const bool steep = -dy > dx;
  int err = dx + dy;
  for (int i = 0;; ++i) {
    if ((s_.line.upattern >> (15 - (i & 15))) & 1) PlotLinePoint(x, y, steep);
    if (x == ex && y == ey) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void Bgi::lineto(int x, int y) {
  line(s_.cpx, s_.cpy, x, y);
  moveto(x, y);
}

void Bgi::linerel(int dx, int dy) {
  lineto(s_.cpx + dx, s_.cpy + dy);
}

void Bgi::rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void Bgi::circle(int x, int y, int radius) {
  // Round on the screen: the vertical radius follows the pixel aspect.
  int xasp = kYAsp, yasp = kYAsp;
  getaspectratio(xasp, yasp);
  const int rx = std::abs(radius);
  const int ry = static_cast<int>((static_cast<long long>(rx) * xasp + yasp / 2) / yasp);
  const int cx = x + s_.view.left, cy = y + s_.view.top;
  auto dot = [&](int px, int py) {
    if (s_.line.thickness == THICK_WIDTH) {
      for (int d = -1; d <= 1; ++d)
        Plot(px + d, py, s_.color, COPY_PUT), Plot(px, py + d, s_.color, COPY_PUT);
    } else {
      Plot(px, py, s_.color, COPY_PUT);
    }
  };
  auto four = [&](int ox, int oy) {
    dot(cx + ox, cy + oy), dot(cx - ox, cy + oy), dot(cx + ox, cy - oy), dot(cx - ox, cy - oy);
  };
  if (rx == ry) {
    // Midpoint circle.
    int px = 0, py = rx, d = 1 - rx;
    while (px <= py) {
      four(px, py), four(py, px);
      if (d < 0) {
        d += 2 * px + 3;
      } else {
        d += 2 * (px - py) + 5;
        --py;
      }
      ++px;
    }
    return;
  }
  if (ry == 0) {
    for (int px = -rx; px <= rx; ++px) dot(cx + px, cy);
    return;
  }
  // Midpoint ellipse, in two regions.
  const long long a2 = static_cast<long long>(rx) * rx, b2 = static_cast<long long>(ry) * ry;
  long long px = 0, py = ry;
  long long d1 = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * px <= a2 * py) {
    four(static_cast<int>(px), static_cast<int>(py));
    if (d1 < 0) {
      d1 += 4 * b2 * (2 * px + 3);
    } else {
      d1 += 4 * b2 * (2 * px + 3) - 8 * a2 * (py - 1);
      --py;
    }
    ++px;
  }
  long long d2 = b2 * (2 * px + 1) * (2 * px + 1) + 4 * a2 * (py - 1) * (py - 1) - 4 * a2 * b2;
  while (py >= 0) {
    four(static_cast<int>(px), static_cast<int>(py));
    if (d2 > 0) {
      d2 += 4 * a2 * (3 - 2 * py);
    } else {
      d2 += 8 * b2 * (px + 1) + 4 * a2 * (3 - 2 * py);
      ++px;
    }
    --py;
  }
}

// --- Fills ---

void Bgi::setfillstyle(int pattern, int color) {
  if (pattern != EMPTY_FILL && pattern != SOLID_FILL && pattern != USER_FILL) {
    result_ = grError;
    return;
  }
  s_.fill = {pattern, Mask(color)};
}

void Bgi::setfillpattern(const std::array<std::uint8_t, 8>& upattern, int color) {
  s_.fillpattern = upattern;
  s_.fill = {USER_FILL, Mask(color)};
}

void Bgi::bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int x1 = left + s_.view.left, y1 = top + s_.view.top;
  const int x2 = right + s_.view.left, y2 = bottom + s_.view.top;
  if (s_.fill.pattern == EMPTY_FILL) return FillRect(x1, y1, x2, y2, 0);
  if (s_.fill.pattern == SOLID_FILL)
    return FillRect(x1, y1, x2, y2, static_cast<std::uint8_t>(s_.fill.color));
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const bool on = (s_.fillpattern[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1;
      Plot(x, y, on ? s_.fill.color : 0, COPY_PUT);
    }
  const Clip c = ClipRect();
  ForgetText(std::max(x1, c.x1), std::max(y1, c.y1), std::min(x2, c.x2), std::min(y2, c.y2));
}

// --- Text ---

void Bgi::outtextxy(int x, int y, std::string_view text) {
  const Clip c = ClipRect();
  int sx = x + s_.view.left;
  const int sy = y + s_.view.top;
  for (unsigned char ch : text) {
    // With clipping on, a character that does not fit wholly inside the viewport is left out.
    const bool whole = sx >= c.x1 && sx + 7 <= c.x2 && sy >= c.y1 && sy + 7 <= c.y2;
    if (!s_.view.clip || whole) {
      const Glyph8x8& g = kFont8x8[ch];
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
          if ((g[static_cast<std::size_t>(r)] >> (7 - b)) & 1)
            Plot(sx + b, sy + r, s_.color, COPY_PUT);
      // Kept for the front end only when the whole glyph is on the screen; it covers whatever
      // character was under it.
      if (sx >= 0 && sx + 7 < width_ && sy >= 0 && sy + 7 < height_) {
        ForgetText(sx, sy, sx + 7, sy + 7);
        if (s_.color != 0) text_.push_back(DrawnChar{sx, sy, s_.color, ch});
        Changed();
      }
    }
    sx += 8;
  }
}

void Bgi::outtext(std::string_view text) {
  outtextxy(s_.cpx, s_.cpy, text);
  s_.cpx += textwidth(text);
}

// --- Viewport and clearing ---

void Bgi::setviewport(int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right >= width_ || bottom >= height_ || left > right || top > bottom) {
    result_ = grError;
    return;
  }
  s_.view = {left, top, right, bottom, clip};
  moveto(0, 0);
}

void Bgi::clearviewport() {
  const bool clip = s_.view.clip;
  s_.view.clip = true;
  FillRect(s_.view.left, s_.view.top, s_.view.right, s_.view.bottom, 0);
  s_.view.clip = clip;
  moveto(0, 0);
}

void Bgi::cleardevice() {
  std::fill(Screen().begin(), Screen().end(), 0);
  text_.clear();
  moveto(0, 0);
  Changed();
}

// --- Images ---

unsigned Bgi::imagesize(int left, int top, int right, int bottom) const {
  const unsigned w = static_cast<unsigned>(std::abs(right - left) + 1);
  const unsigned h = static_cast<unsigned>(std::abs(bottom - top) + 1);
  return 4 + w * h;
}

void Bgi::getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> bitmap) const {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const unsigned need = imagesize(left, top, right, bottom);
  if (bitmap.size() < need) return;
  const int w = right - left + 1, h = bottom - top + 1;
  bitmap[0] = static_cast<std::uint8_t>(w & 0xFF), bitmap[1] = static_cast<std::uint8_t>(w >> 8);
  bitmap[2] = static_cast<std::uint8_t>(h & 0xFF), bitmap[3] = static_cast<std::uint8_t>(h >> 8);
  std::size_t k = 4;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) bitmap[k++] = static_cast<std::uint8_t>(getpixel(x, y));
}

void Bgi::putimage(int left, int top, std::span<const std::uint8_t> bitmap, int op) {
  if (bitmap.size() < 4) return;
  const int w = bitmap[0] | bitmap[1] << 8, h = bitmap[2] | bitmap[3] << 8;
  if (bitmap.size() < 4 + static_cast<std::size_t>(w) * h) return;
  std::size_t k = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      Plot(left + s_.view.left + x, top + s_.view.top + y, bitmap[k++], op);
  Changed();
}

}  // namespace pc
