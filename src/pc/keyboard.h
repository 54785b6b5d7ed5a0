#pragma once
// The keyboard: ReadKey returns one byte; an extended key arrives as 0 followed by its scan code.

#include <string>

namespace pc {

class Crt;

namespace key {
constexpr int kEnter = 13, kEsc = 27, kBackspace = 8, kSpace = 32;
// Scan codes, each delivered after a 0.
constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kPgUp = 73, kPgDn = 81;
constexpr int kHome = 71, kEnd = 79, kIns = 82, kDel = 83, kF1 = 59, kF10 = 68;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key is there. The front end presents the screen before it waits.
  virtual int ReadKey() = 0;
  // True when a key is waiting; never blocks.
  virtual bool KeyPressed() = 0;
};

// Console line input with its own editing (printable keys echo, Backspace erases the last one, Esc
// the whole line, Enter ends the line and moves to the next). Extended keys are ignored. At most
// 127 characters, as on DOS.
std::string ReadLine(Crt& crt, Keyboard& keyboard);

}  // namespace pc
