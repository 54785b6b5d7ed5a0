#include "qibla/run_qibla.h"

namespace vd {

QiblaResult QiblaFromPlace(double, double) {
  return {};
}
void ComputeQibla(Program&) {}
void RunQibla(Program&) {}
void QiblaTextReport(Program&) {}
std::string QiblaReportLines(const GlobalState&) {
  return {};
}

}  // namespace vd
