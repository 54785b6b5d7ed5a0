#pragma once
// Devices of a PC that nobody watches (the command line's reports, the fuzz targets): no key
// ever comes (a question that asks anyway reads Esc and gives up), pauses take no time, and the
// printer is never ready.

#include <memory>
#include <string_view>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/printer.h"

namespace pc {

class NoKeyboard : public Keyboard {
 public:
  int ReadKey() override { return key::kEsc; }
  bool KeyPressed() override { return false; }
};

class NoClock : public Clock {
 public:
  void Delay(int) override {}
};

class NoPrinter : public Printer {
 public:
  bool Ready() override { return false; }
  std::unique_ptr<TextSink> OpenText() override { return nullptr; }
  bool WriteRaw(std::string_view) override { return false; }
  bool EndRaw() override { return false; }
};

}  // namespace pc
