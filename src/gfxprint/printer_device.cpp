#include "gfxprint/printer_device.h"

#include "pc/printer.h"

namespace vd {

void OpenPrinterDevice(Program&) {}

bool PrinterReady(Program& p) {
  return p.printer.Ready();
}

}  // namespace vd
