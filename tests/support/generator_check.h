#pragma once
// Checks that a generated file of the tree is what its generator makes need tools the build does
// not (python3, R and its packages, a console font). Where one is missing the check is skipped,
// unless VALDRUNE_REQUIRE_GENERATORS=1 says the tools must be there (CI installs them): then it
// fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vt {

inline bool GeneratorToolsRequired() {
  const char* v = std::getenv("VALDRUNE_REQUIRE_GENERATORS");
  return v != nullptr && std::string_view(v) == "1";
}

}  // namespace vt

#define VT_GENERATOR_TOOL_MISSING(why)                     \
  do {                                                     \
    if (vt::GeneratorToolsRequired()) GTEST_FAIL() << why; \
    GTEST_SKIP() << why;                                   \
  } while (false)
