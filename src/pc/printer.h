#pragma once
// The printer: its status (the BIOS status service), the text device "PRN" for timetables and
// the raw device for graphics dumps. The host mapping (print spooler or a file named by
// VALDRUNE_PRINTER) lives in one place, behind this interface.

#include <memory>
#include <string_view>

#include "pc/text_file.h"

namespace pc {

class Printer {
 public:
  virtual ~Printer() = default;
  // Selected, not busy and not out of paper.
  virtual bool Ready() = 0;
  // The text device: what is written goes to the printer as one job when the sink is closed.
  virtual std::unique_ptr<TextSink> OpenText() = 0;
  // The raw device: bytes pass unchanged; false on a fault.
  virtual bool WriteRaw(std::string_view bytes) = 0;
  // Ends a raw dump (sends the job); false on a fault.
  virtual bool EndRaw() = 0;
};

}  // namespace pc
