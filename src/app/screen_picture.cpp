#include "app/screen_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <deque>
#include <utility>

#include "gfxprint/graphics_start.h"
#include "gfxprint/png_file.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/fd_out.h"
#include "pc/keyboard.h"
#include "pc/silent_devices.h"
#include "settings/defaults_state.h"
#include "shell/day_state.h"

namespace vd {

namespace {

// Keys in turn, then Esc; the screen is kept as it stands at the first key read in graphics mode.
class FirstPictureKeys : public pc::Keyboard {
 public:
  FirstPictureKeys(const pc::Bgi& bgi, std::deque<int> keys) : bgi_(bgi), keys_(std::move(keys)) {}
  int ReadKey() override {
    if (bgi_.InGraphicsMode() && !shot) shot = bgi_;
    if (keys_.empty()) return pc::key::kEsc;
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool KeyPressed() override { return false; }
  std::optional<pc::Bgi> shot;

 private:
  const pc::Bgi& bgi_;
  std::deque<int> keys_;
};

bool Number(std::string_view text, int& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

PictureSize ParsePictureSize(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t x = text.find('x');
  PictureSize s;
  if (x == std::string_view::npos || !Number(text.substr(0, x), s.width) ||
      !Number(text.substr(x + 1), s.height) || s.width < 16 || s.height < 16 || s.width > 8192 ||
      s.height > 8192)
    throw UsageError{"--size is WIDTHxHEIGHT in pixels, each 16..8192 (e.g. 1280x960), not " +
                     Quoted(text)};
  return s;
}

std::optional<pc::Bgi> FirstGraphicsScreen(const std::filesystem::path& folder,
                                           std::deque<int> keys,
                                           const std::function<void(Program&)>& draw) {
  pc::Crt crt;
  pc::Bgi bgi;
  bgi.SetTextScreen(&crt);
  FirstPictureKeys keyboard(bgi, std::move(keys));
  pc::NoClock clock;
  pc::NoPrinter printer;
  pc::Disk disk(folder);
  Program p(Devices{crt, keyboard, clock, bgi, printer, disk});
  draw(p);
  return keyboard.shot;
}

std::optional<pc::Bgi> DrawCommandScreen(const PlaceRun& run,
                                         const std::function<void(Program&)>& draw) {
  return FirstGraphicsScreen(run.folder(), {pc::key::kSpace}, [&](Program& p) {
    SetCommandState(p, run);
    draw(p);
  });
}

void SetCommandState(Program& p, const PlaceRun& run) {
  RegisterDisplayDrivers(p);
  GlobalState& g = p.g;
  DefaultsToState(run.files().defaults(), g);
  ApplyCalculationSettings(g, run.settings());
  const Place& place = run.place();
  g.PlaceName = place.Name;
  g.Latitude_DEG = place.Latitude_DEG;
  g.Longitude_DEG = place.Longitude_DEG;
  g.ReferenceLongitude_DEG = place.ReferenceLongitude_DEG;
  g.Height_M = place.Height_M;
  g.TownUsesSummerTime = place.KeepsSummerTime ? 1 : 0;
  g.PlaceZone = place.Zone;
}

int WriteScreenPng(const pc::Bgi& screen, PictureSize size, const std::string& path,
                   pc::TextOut& err) {
  const std::string png = ScreenPng(screen, size.width, size.height);
  // Through the system's calls, as every file of a command: no stream of the C++ library.
  bool written = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const bool whole = pc::WriteAll(fd, png) == 0;
    written = ::close(fd) == 0 && whole && !png.empty();
  }
  if (!written) {
    err << "valdrune: cannot write " << Quoted(path) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vd
