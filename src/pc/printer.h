#pragma once
// The printer: its status, the text device "PRN" for timetables and the raw device for dumps.

namespace pc {

class Printer {
 public:
  virtual ~Printer() = default;
};

}  // namespace pc
