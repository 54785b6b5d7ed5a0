#include "term/picture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using term::IndexedImage;
using term::Size;

std::vector<std::uint8_t> Random(int w, int h, unsigned seed, int colours = 16) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h);
  for (auto& p : px) p = static_cast<std::uint8_t>(rng() % colours);
  return px;
}

// Paints a sixel image back into palette indices; 255 where nothing was painted.
std::vector<std::uint8_t> DecodeSixel(const std::string& s, int* w, int* h) {
  EXPECT_TRUE(s.starts_with("\x1bP9;1;0q\"1;1;"));
  EXPECT_TRUE(s.ends_with("\x1b\\"));
  std::size_t i = s.find('q') + 1;
  int pan = 0, pad = 0;
  EXPECT_EQ(std::sscanf(s.c_str() + i, "\"%d;%d;%d;%d", &pan, &pad, w, h), 4);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(*w) * *h, 255);
  int x = 0, y = 0, colour = 0;
  i = s.find_first_of("#-$!?", i);
  auto number = [&]() {
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      n = n * 10 + (s[i++] - '0');
    return n;
  };
  while (i < s.size() && s[i] != '\x1b') {
    const char ch = s[i];
    if (ch == '#') {
      ++i;
      colour = number();
      if (i < s.size() && s[i] == ';') {  // a colour definition
        while (i < s.size() && (s[i] == ';' || std::isdigit(static_cast<unsigned char>(s[i])))) ++i;
      }
    } else if (ch == '$') {
      x = 0;
      ++i;
    } else if (ch == '-') {
      x = 0;
      y += 6;
      ++i;
    } else {
      int n = 1;
      if (ch == '!') {
        ++i;
        n = number();
      }
      const int bits = s[i++] - '?';
      EXPECT_TRUE(bits >= 0 && bits < 64);
      for (int k = 0; k < n; ++k, ++x)
        for (int b = 0; b < 6; ++b)
          if ((bits >> b & 1) && x < *w && y + b < *h)
            px[static_cast<std::size_t>(y + b) * *w + x] = static_cast<std::uint8_t>(colour);
    }
  }
  return px;
}

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(
      static_cast<unsigned char>(s[at]) << 24 | static_cast<unsigned char>(s[at + 1]) << 16 |
      static_cast<unsigned char>(s[at + 2]) << 8 | static_cast<unsigned char>(s[at + 3]));
}

std::uint32_t BitwiseCrc(std::string_view s) {
  std::uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Inflates stored and fixed-Huffman deflate blocks from data[pos]; pos ends after the last block.
std::string Inflate(const std::string& data, std::size_t& pos) {
  std::size_t bit = pos * 8;
  auto get = [&](int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) {
      if (bit / 8 >= data.size()) {
        ADD_FAILURE() << "deflate data ends early";
        return v;
      }
      v |= static_cast<std::uint32_t>((static_cast<unsigned char>(data[bit / 8]) >> (bit % 8)) & 1)
           << i;
    }
    return v;
  };
  auto code = [&](int n) {  // Huffman codes come most significant bit first
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | get(1);
    return v;
  };
  const int len_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  const int len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::string out;
  for (bool last = false; !last && !testing::Test::HasFailure();) {
    last = get(1);
    const std::uint32_t type = get(2);
    if (type == 0) {
      bit = (bit + 7) / 8 * 8;
      const std::uint32_t n = get(16), nn = get(16);
      EXPECT_EQ(n ^ 0xFFFF, nn);
      out += data.substr(bit / 8, n);
      bit += 8 * n;
      continue;
    }
    EXPECT_EQ(type, 1u) << "only fixed codes are expected";
    for (;;) {
      // Fixed literal/length codes: 7 bits 0..23, 8 bits 48..199 and 192..199, 9 bits 400..511.
      std::uint32_t c = code(7);
      int sym;
      if (c <= 23) {
        sym = 256 + static_cast<int>(c);
      } else {
        c = c << 1 | get(1);
        if (c >= 0x30 && c <= 0xBF)
          sym = static_cast<int>(c - 0x30);
        else if (c >= 0xC0 && c <= 0xC7)
          sym = 280 + static_cast<int>(c - 0xC0);
        else
          sym = 144 + static_cast<int>((c << 1 | get(1)) - 0x190);
      }
      if (sym < 256) {
        out += static_cast<char>(sym);
        continue;
      }
      if (sym == 256) break;
      const int li = sym - 257;
      EXPECT_LT(li, 29);
      if (li >= 29) return out;
      const int len = len_base[li] + static_cast<int>(get(len_extra[li]));
      const int dcode = static_cast<int>(code(5));
      EXPECT_LT(dcode, 30);
      int dist = 1, extra = 0;
      for (int d = 0; d < dcode; ++d) {  // rebuild the distance bases from their extra bits
        extra = d < 2 ? 0 : d / 2 - 1;
        dist += 1 << extra;
      }
      extra = dcode < 2 ? 0 : dcode / 2 - 1;
      dist += static_cast<int>(get(extra));
      EXPECT_LE(static_cast<std::size_t>(dist), out.size());
      if (static_cast<std::size_t>(dist) > out.size()) return out;
      for (int k = 0; k < len; ++k) out += out[out.size() - dist];
    }
  }
  pos = (bit + 7) / 8;
  return out;
}

// Reads back a PNG: checks every CRC, the zlib header and checksum.
std::vector<std::uint8_t> DecodePng(const std::string& png, int* w, int* h, term::Palette* pal) {
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
  std::string idat;
  std::size_t at = 8;
  int depth = 0, type = 0;
  while (at + 12 <= png.size()) {
    const std::uint32_t len = Be32(png, at);
    const std::string name = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    EXPECT_EQ(Be32(png, at + 8 + len), BitwiseCrc(png.substr(at + 4, 4 + len))) << name;
    if (name == "IHDR") {
      *w = static_cast<int>(Be32(data, 0));
      *h = static_cast<int>(Be32(data, 4));
      depth = data[8];
      type = data[9];
    } else if (name == "PLTE") {
      EXPECT_EQ(len, 48u);
      for (int i = 0; i < 16; ++i)
        (*pal)[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(data[3 * i]) << 16 |
                                               static_cast<unsigned char>(data[3 * i + 1]) << 8 |
                                               static_cast<unsigned char>(data[3 * i + 2]));
    } else if (name == "IDAT") {
      idat += data;
    }
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(idat.substr(0, 2), "\x78\x01");
  std::size_t p = 2;
  const std::string raw = Inflate(idat, p);
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(Be32(idat, p), b << 16 | a);
  const std::size_t stride = (*w + 1) / 2;
  EXPECT_EQ(raw.size(), (stride + 1) * *h);
  std::vector<std::uint8_t> px;
  for (int y = 0; y < *h; ++y) {
    EXPECT_EQ(raw[y * (stride + 1)], 0);
    for (int x = 0; x < *w; ++x) {
      const unsigned char byte = raw[y * (stride + 1) + 1 + x / 2];
      px.push_back(x % 2 ? byte & 15 : byte >> 4);
    }
  }
  return px;
}

TEST(Picture, FourByThreeFit) {
  EXPECT_EQ(term::FitFourByThree(640, 480), (Size{640, 480}));
  EXPECT_EQ(term::FitFourByThree(1000, 480), (Size{640, 480}));
  EXPECT_EQ(term::FitFourByThree(640, 1000), (Size{640, 480}));
  EXPECT_EQ(term::FitFourByThree(80, 50), (Size{66, 50}));
  EXPECT_EQ(term::FitFourByThree(0, 50), (Size{}));
}

TEST(Picture, PlacementKeepsTheBottomRowFreeAndCentres) {
  const term::Placement p = term::PlacePicture(80, 25, 10, 20);
  EXPECT_EQ(p.pixels, (Size{640, 480}));
  EXPECT_EQ(p.cols, 64);
  EXPECT_EQ(p.rows, 24);
  EXPECT_EQ(p.left, 8);
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(term::PlacePicture(80, 1, 10, 20), term::Placement{});
}

TEST(Picture, PlacementStaysWithinTheTerminalsLargestSixel) {
  struct Case {
    int cols, rows, cell_w, cell_h;
    Size limit;
    term::Placement expected;
  };
  const Case cases[] = {
      // xterm's cells at font size 14; its largest sixel is 1000 x 1000.
      {100, 30, 13, 27, {1000, 1000}, {11, 0, 77, 28, {1000, 750}}},
      {200, 60, 13, 27, {1000, 1000}, {61, 15, 77, 28, {1000, 750}}},
      {80, 25, 10, 20, {1000, 1000}, {8, 0, 64, 24, {640, 480}}},
      {100, 30, 13, 27, {800, 480}, {25, 5, 50, 18, {640, 480}}},
      // No limit (kitty scales the picture itself).
      {100, 30, 13, 27, {}, {9, 0, 81, 29, {1044, 783}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(term::PlacePicture(c.cols, c.rows, c.cell_w, c.cell_h, c.limit), c.expected)
        << c.cols << "x" << c.rows << " limit " << c.limit.w << "x" << c.limit.h;
}

TEST(Picture, ShrinkingKeepsThinLinesAndEnlargingRepeats) {
  // A one-pixel line on a 640 x 480 screen must still show at a quarter of the size.
  std::vector<std::uint8_t> px(640 * 480, 0);
  for (int x = 0; x < 640; ++x) px[201 * 640 + x] = 14;
  for (int y = 0; y < 480; ++y) px[y * 640 + 333] = 2;
  const auto small = term::ScaleIndexed(IndexedImage{640, 480, px}, 160, 120);
  for (int x = 0; x < 160; ++x)
    if (x != 83) {
      EXPECT_EQ(small[50 * 160 + x], 14) << x;
    }
  for (int y = 0; y < 120; ++y)
    if (y != 50) {
      EXPECT_EQ(small[y * 160 + 83], 2) << y;
    }
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[119 * 160 + 159], 0);

  const std::vector<std::uint8_t> two = {1, 2, 3, 4};
  const auto big = term::ScaleIndexed(IndexedImage{2, 2, two}, 4, 4);
  EXPECT_EQ(big, (std::vector<std::uint8_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  const auto same = term::ScaleIndexed(IndexedImage{2, 2, two}, 2, 2);
  EXPECT_EQ(same, two);
}

TEST(Picture, SixelPaintsEveryPixelInItsColour) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{13, 7}, std::pair{1, 1}, std::pair{5, 12}}) {
    const auto px = Random(w, h, static_cast<unsigned>(w * h), w > 100 ? 3 : 16);
    term::Palette pal = term::kVgaRgb;
    pal[2] = 0x00FF00;
    const std::string s = term::EncodeSixel(IndexedImage{w, h, px}, pal);
    int dw = 0, dh = 0;
    const auto back = DecodeSixel(s, &dw, &dh);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(back, px) << w << "x" << h;
    EXPECT_NE(s.find("#2;2;0;100;0"), std::string::npos);
    EXPECT_NE(s.find("#14;2;100;100;33"), std::string::npos);
  }
  EXPECT_EQ(term::EncodeSixel(IndexedImage{0, 0, {}}, term::kVgaRgb), "");
}

TEST(Picture, PngHoldsThePixelsAndThePalette) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{3, 2}, std::pair{1, 1}}) {
    const auto px = Random(w, h, 11);
    term::Palette pal = term::kVgaRgb;
    pal[0] = 0x0000AA;  // setbkcolor(blue)
    int dw = 0, dh = 0;
    term::Palette back_pal{};
    const auto back = DecodePng(term::EncodePng(IndexedImage{w, h, px}, pal), &dw, &dh, &back_pal);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(back, px);
    EXPECT_EQ(back_pal, pal);
  }
}

// Screens as the program draws them: long runs, repeated rows, lines, and runs longer than a
// deflate match; each must come back exactly and be far smaller than its raw pixels.
TEST(Picture, PngOfDrawnScreensComesBackAndIsSmall) {
  std::vector<std::vector<std::uint8_t>> screens;
  screens.emplace_back(640 * 480, 0);  // cleardevice
  std::vector<std::uint8_t> lines(640 * 480, 0);
  for (int x = 0; x < 640; ++x) lines[240 * 640 + x] = 15, lines[((x * 3) % 480) * 640 + x] = 14;
  for (int y = 0; y < 480; ++y) lines[y * 640 + 100] = 2, lines[y * 640 + 101] = 3;
  screens.push_back(lines);
  std::vector<std::uint8_t> stripes(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      stripes[y * 640 + x] = static_cast<std::uint8_t>((x / 7 + y / 50) % 16);
  screens.push_back(stripes);
  for (const auto& px : screens) {
    const std::string png = term::EncodePng(IndexedImage{640, 480, px}, term::kVgaRgb);
    int w = 0, h = 0;
    term::Palette pal{};
    EXPECT_EQ(DecodePng(png, &w, &h, &pal), px);
    EXPECT_LT(png.size(), 640u * 480 / 2 / 8) << "less than an eighth of the packed pixels";
  }
}

TEST(Picture, Base64) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (auto [in, out] : cases) EXPECT_EQ(term::Base64(in), out);
}

TEST(Picture, KittyCommandsCarryThePngInChunks) {
  const auto px = Random(640, 480, 5);
  const IndexedImage image{640, 480, px};
  const std::string s = term::EncodeKitty(image, term::kVgaRgb, 64, 24);
  ASSERT_TRUE(s.starts_with("\x1b_Ga=T,f=100,q=2,C=1,c=64,r=24,m=1;"));
  std::string payload;
  std::size_t at = 0;
  int commands = 0;
  bool last = false;
  while (at < s.size()) {
    ASSERT_FALSE(last) << "data after the last chunk";
    ASSERT_EQ(s.substr(at, 3), "\x1b_G");
    const std::size_t semi = s.find(';', at);
    const std::size_t end = s.find("\x1b\\", at);
    const std::string keys = s.substr(at + 3, semi - at - 3);
    last = keys.ends_with("m=0");
    const std::string chunk = s.substr(semi + 1, end - semi - 1);
    EXPECT_LE(chunk.size(), 4096u);
    payload += chunk;
    at = end + 2;
    ++commands;
  }
  EXPECT_TRUE(last);
  EXPECT_GT(commands, 1);
  EXPECT_EQ(payload, term::Base64(term::EncodePng(image, term::kVgaRgb)));
}

}  // namespace
