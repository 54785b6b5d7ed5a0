#pragma once
// Seeds of the tests that draw random numbers: VALDRUNE_SEED from the environment when it is
// set, else the test's own fixed seed. The seed is printed, so a failure can be replayed.

#include <cstdint>
#include <string_view>

namespace vt {

std::uint64_t TestSeed(std::uint64_t fallback, std::string_view what);

}  // namespace vt
