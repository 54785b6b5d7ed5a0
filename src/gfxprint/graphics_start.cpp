#include "gfxprint/graphics_start.h"

#include <array>
#include <string>
#include <string_view>

#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "shell/colours.h"
#include "shell/toolkit.h"

namespace vd {

namespace {

struct BuiltInDriver {
  std::string_view name;
  pc::DriverImage image;
};

constexpr std::array<BuiltInDriver, 3> kDrivers{{
    {"CGA", pc::kCgaDriverImage},
    {"EGA-VGA", pc::kEgaVgaDriverImage},
    {"Hercules", pc::kHerculesDriverImage},
}};

void GraphicsErrorScreen(Program& p, int result) {
  WarningBox(p);
  p.crt.GotoXY(12, 2);
  p.crt.Write("WARNING: Graphics Error !");
  p.crt.GotoXY(2, 3);
  p.crt.Write(pc::Bgi::grapherrormsg(result));
  p.clock.Delay(3000);
  p.crt.TextBackground(colour::kBlue);
  p.g.EscapeFlag = 1;
}

}  // namespace

void RegisterDisplayDrivers(Program& p) {
  for (const BuiltInDriver& d : kDrivers) {
    if (p.bgi.registerbgidriver(d.image) >= 0) continue;
    p.crt.WriteLn();
    p.crt.WriteLn(std::string(d.name) + " : " + pc::Bgi::grapherrormsg(p.bgi.graphresult()));
  }
}

long double AspectFactorFor(int maxy) {
  if (maxy == 399) return 1.0L;
  return 480.0L / static_cast<long double>(maxy);
}

void EnterGraphicsMode(Program& p) {
  // Leaving graphics blanks the text screen this PC shares with it.
  p.bgi.SetTextScreen(&p.crt);
  int driver = pc::DETECT, mode = 0;
  p.bgi.detectgraph(driver, mode);
  if (driver == pc::CGA) mode = pc::CGAHI;
  if (driver == pc::HERCMONO || mode == pc::CGAHI) p.g.MonitorType = kMonoMonitor;
  p.bgi.initgraph(driver, mode, "");
  const int result = p.bgi.graphresult();
  if (result != pc::grOk) return GraphicsErrorScreen(p, result);
  p.g.AspectFactor = AspectFactorFor(p.bgi.getmaxy());
}

}  // namespace vd
