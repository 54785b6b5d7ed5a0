// The DEFAULTS.VLD reader: the first 108 bytes are the file, any further bytes are keys for the
// defaults editor that runs on what was read. Checks that every file gives sound values that pass
// the check again unchanged, and that the damage screen, the view screen and the questions cope
// with anything.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "fuzz_check.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/exit.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "pc/silent_devices.h"
#include "settings/defaults_editor.h"
#include "settings/defaults_file.h"
#include "settings/defaults_state.h"

namespace {

// Keys from the input; once they run out, Enter and Esc in turn, so every question ends.
class FuzzKeyboard : public pc::Keyboard {
 public:
  explicit FuzzKeyboard(std::span<const std::uint8_t> keys) : keys_(keys) {}
  int ReadKey() override {
    if (at_ < keys_.size()) return keys_[at_++];
    return (++tail_ & 1) ? pc::key::kEnter : pc::key::kEsc;
  }
  bool KeyPressed() override { return true; }

 private:
  std::span<const std::uint8_t> keys_;
  std::size_t at_ = 0;
  unsigned tail_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const auto file = input.first(std::min<std::size_t>(size, vd::kDefaultsRecordSize));
  const auto keys = input.subspan(file.size());

  const vd::DefaultsCheck c = vd::CheckDefaults(file);
  const vd::DefaultsRecord& r = c.record;
  Check(c.tooShort == (file.size() < vd::kDefaultsRecordSize));
  Check(r.DefaultYear >= 1900 && r.DefaultYear <= 2300);
  Check(r.AsrOption >= 1 && r.AsrOption <= 3 && r.FajrOption >= 1 && r.FajrOption <= 3);
  Check(r.IshaOption >= 1 && r.IshaOption <= 3);
  Check(r.TwilightAngle >= 10 && r.TwilightAngle <= 20);
  Check(r.SummerStartMonth >= 1 && r.SummerStartMonth <= 12);
  Check(r.SummerEndMonth >= 1 && r.SummerEndMonth <= 12);
  Check(r.MonitorType == 'C' || r.MonitorType == 'B');
  const vd::DefaultsCheck again = vd::CheckDefaults(vd::EncodeDefaults(r));
  Check(again.faults.empty() && again.record == r);
  if (c.faults.empty()) {
    vd::DefaultsImage image;
    std::copy_n(file.begin(), image.size(), image.begin());
    Check(vd::DecodeDefaults(image) == r);
  }

  pc::Crt crt;
  FuzzKeyboard keyboard(keys);
  pc::NoClock clock;
  pc::Bgi bgi;
  pc::NoPrinter printer;
  pc::Disk disk("/nonexistent/valdrune-fuzz");  // nothing is ever written
  vd::Program p(vd::Devices{crt, keyboard, clock, bgi, printer, disk});
  vd::ApplyLoadedDefaults(p, file);
  Check(vd::DefaultsFromState(p.g) == r);
  try {
    vd::EditDefaults(p);
  } catch (const pc::ProgramExit&) {
    // The atlas cannot be created in a folder that does not exist: the program halts.
  }
  return 0;
}
