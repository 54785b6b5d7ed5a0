#pragma once

namespace pc {

class Clock {
 public:
  virtual ~Clock() = default;
  // Pauses for ms milliseconds; the front end presents the screen first.
  virtual void Delay(int ms) = 0;
};

}  // namespace pc
