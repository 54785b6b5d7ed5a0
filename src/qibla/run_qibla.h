#pragma once
// Main-menu choice 4: the initial great-circle bearing and the distance from the current place to
// Makkah, shown as a text report or on the map viewer.

#include <cstdint>
#include <string>

#include "shell/program.h"

namespace vd {

// What ComputeQibla finds for a place; pure, so the numbers can be checked on their own.
struct QiblaResult {
  bool failed = false;          // within the tolerance of Makkah, or no bearing could be formed
  bool bearingDefined = false;  // false when the north component of the bearing was exactly 0
  long double bearing = 0;      // degrees clockwise from true north, [0, 360); valid if defined
  std::int32_t nauticalMiles = 0;
  std::int32_t kilometres = 0;
  std::int32_t statuteMiles = 0;
};
QiblaResult QiblaFromPlace(double latitudeDeg, double longitudeDeg);

// Writes the five result fields of the global state from its place; the text screen only gets
// the message of a bearing that cannot be formed.
void ComputeQibla(Program& p);
// Place selection, then the text report or the map viewer.
void RunQibla(Program& p);
void QiblaTextReport(Program& p);

// The report's bearing and distance lines, as they stand on the screen, for the command line.
std::string QiblaReportLines(const GlobalState& g);

}  // namespace vd
