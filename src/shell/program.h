#pragma once
// The program's context: the global state, the town table and the PC's devices. Every procedure
// takes it first, so a test can build a fresh Program on a headless PC and two can live side by
// side. There are no mutable globals.

#include <memory>

#include "calendar/hijri.h"
#include "shell/global_state.h"
#include "shell/town_table.h"

namespace pc {
class Crt;
class Keyboard;
class Clock;
class Bgi;
class Printer;
class Disk;
}  // namespace pc

namespace vd {

struct Devices {
  pc::Crt& crt;
  pc::Keyboard& keyboard;
  pc::Clock& clock;
  pc::Bgi& bgi;
  pc::Printer& printer;
  pc::Disk& disk;
};

struct Program {
  explicit Program(const Devices& d)
      : crt(d.crt),
        keyboard(d.keyboard),
        clock(d.clock),
        bgi(d.bgi),
        printer(d.printer),
        disk(d.disk),
        towns_(std::make_unique<TownTable>()),
        atlas(*towns_) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GlobalState g;
  HijriCalendar hijri;  // the date step's, kept so a run of days counts on within a month
  pc::Crt& crt;
  pc::Keyboard& keyboard;
  pc::Clock& clock;
  pc::Bgi& bgi;
  pc::Printer& printer;
  pc::Disk& disk;

 private:
  std::unique_ptr<TownTable> towns_;  // about 150 KB: kept off the stack

 public:
  TownTable& atlas;
};

}  // namespace vd
