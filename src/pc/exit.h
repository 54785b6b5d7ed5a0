#pragma once
// Ways out of the program that unwind to main instead of calling exit(), so the terminal is
// restored and tests can observe them.

#include <string>

namespace pc {

// A normal end of the process with an exit code.
struct ProgramExit {
  int code = 0;
};

// The run-time I/O error report: "Runtime error N: text", exit code N.
struct RuntimeError {
  int code = 0;
  std::string text;
};

}  // namespace pc
