#pragma once
// The program's year graph or Qibla globe for GREENWICH in 2026 (colour, all times shown), drawn
// on a PC with the state set by hand: the pictures the screen tests and the picture benchmark
// look at. Header only, so the benchmark needs no test library.

#include "gfxprint/graphics_start.h"
#include "graph/prayer_graph.h"
#include "qibla/map_viewer.h"
#include "qibla/run_qibla.h"
#include "shell/program.h"

namespace vt {

inline void DrawGreenwichScreen(vd::Program& p, bool graph) {
  vd::RegisterDisplayDrivers(p);
  vd::GlobalState& g = p.g;
  g.MonitorType = 'C';
  g.PlaceName = "GREENWICH";
  g.Latitude_DEG = 51 + 32.0 / 60;
  g.Longitude_DEG = 0;
  if (graph) {
    g.MenuChoice = vd::MainChoice::kYearGraph;
    g.Year = 2026;
    g.TwilightAngle = 18;
    g.FajrOption = g.IshaOption = g.AsrOption = 3;
    vd::ShowPrayerGraph(p);
  } else {
    vd::ComputeQibla(p);
    vd::MapViewState view = vd::InitialMapView(g.Latitude_DEG);
    vd::RunMapViewer(p, view);
  }
}

}  // namespace vt
