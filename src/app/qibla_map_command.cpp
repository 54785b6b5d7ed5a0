#include "app/qibla_map_command.h"

#include "app/command_place.h"
#include "app/screen_picture.h"
#include "qibla/map_viewer.h"
#include "qibla/run_qibla.h"

namespace vd {

int QiblaMapCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut&,
                    pc::TextOut& err) {
  if (a.output.empty()) throw UsageError{"qibla --map writes a PNG file: give -o FILE.png"};
  const PictureSize size = ParsePictureSize(a.size);  // a bad size is said before any file is read
  PlaceRun run(a, context, err);
  const bool globe = a.globe;
  const std::optional<pc::Bgi> screen = DrawCommandScreen(run, [globe](Program& p) {
    ComputeQibla(p);
    MapViewState view = InitialMapView(p.g.Latitude_DEG);
    view.Map = globe ? MapMode::kGlobe : MapMode::kFlat;
    RunMapViewer(p, view);
  });
  if (!screen) {
    err << "valdrune: the map could not be drawn\n";
    return 1;
  }
  return WriteScreenPng(*screen, size, a.output, err);
}

}  // namespace vd
