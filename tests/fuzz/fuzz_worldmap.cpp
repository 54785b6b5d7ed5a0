// The worldmap.vld reader: the input is the map file. Each line goes through the line parser,
// the file through the disk's text reader, and the whole map is drawn as the viewer draws it, on
// the globe (turned and tilted by the input's first bytes) and on the flat map, on a VGA screen.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "pc/silent_devices.h"
#include "qibla/world_map.h"

namespace {

void CheckLines(std::string_view text) {
  std::vector<vd::MapPoint> points;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const vd::MapLineKind kind = vd::ParseMapLine(line, points);
    if (kind != vd::MapLineKind::kPoints) Check(points.empty());
    // Every point needs an 'x' and a 'y' of its own.
    Check(points.size() <= line.size() / 2);
    for (const vd::MapPoint& pt : points)
      Check(std::isfinite(pt.longitude_DEG) && std::isfinite(pt.latitude_DEG));
  }
}

void CheckTextReader(pc::Disk& disk) {
  pc::TextReader reader;
  Check(disk.ResetText(reader, vd::kWorldMapFile) == pc::io::kOk);
  std::string line;
  while (reader.ReadLine(line, vd::kMapLineLimit)) {
    Check(line.size() <= vd::kMapLineLimit);
    Check(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
  }
  Check(reader.Eof());
  reader.Close();
}

void Draw(vd::Program& p, vd::MapMode mode, vd::Real6 offset, vd::Real6 tilt, vd::GlassMode glass) {
  p.bgi.cleardevice();
  vd::DrawWorldMap(p, mode, vd::Real6(-0.1278), vd::Real6(51.5074), offset, glass, tilt);
  const std::vector<std::uint8_t>& pixels = p.bgi.Pixels();
  Check(pixels.size() == static_cast<std::size_t>(p.bgi.Width()) * p.bgi.Height());
  for (std::uint8_t px : pixels) Check(px < 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLines(text);

  char folderTemplate[] = "/tmp/valdrune-fuzz-map-XXXXXX";
  if (::mkdtemp(folderTemplate) == nullptr) return 0;
  const std::filesystem::path folder = folderTemplate;
  {
    std::ofstream out(folder / vd::kWorldMapFile, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  pc::Crt crt;
  pc::NoKeyboard keyboard;
  pc::NoClock clock;
  pc::Bgi bgi;
  pc::NoPrinter printer;
  pc::Disk disk(folder);
  vd::Program p(vd::Devices{crt, keyboard, clock, bgi, printer, disk});
  CheckTextReader(disk);

  bgi.SetAdapter(pc::Adapter::kVga);
  bgi.registerbgidriver(pc::kEgaVgaDriverImage);
  int driver = pc::DETECT, mode = 0;
  bgi.initgraph(driver, mode, "");
  Check(bgi.graphresult() == pc::grOk);
  p.g.AspectFactor = 1.0L;
  p.g.MonitorType = (size & 1) ? 'B' : 'C';
  const int turn = size > 0 ? data[0] : 0;
  const int lean = size > 1 ? data[1] : 0;
  const vd::GlassMode glass = (size & 2) ? vd::GlassMode::kSeeThrough : vd::GlassMode::kOpaque;
  Draw(p, vd::MapMode::kGlobe, vd::Real6(turn * 10 - 1280), vd::Real6((lean % 181) - 90), glass);
  Draw(p, vd::MapMode::kFlat, vd::Real6(0), vd::Real6(0), glass);

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
