#pragma once
// A fuzz target's check: a broken promise aborts, which the fuzzer reports with the input.

#include <cstdlib>

inline void Check(bool ok) {
  if (!ok) std::abort();
}
