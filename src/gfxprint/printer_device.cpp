#include "gfxprint/printer_device.h"

namespace vd {

void OpenPrinterDevice(Program&) {}

}  // namespace vd
