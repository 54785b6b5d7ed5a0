#include "support/seed.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace vt {

std::uint64_t TestSeed(std::uint64_t fallback, std::string_view what) {
  std::uint64_t seed = fallback;
  if (const char* env = std::getenv("VALDRUNE_SEED"); env != nullptr && *env != '\0') {
    std::size_t used = 0;
    try {
      seed = std::stoull(env, &used, 0);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used == 0 || env[used] != '\0')
      throw std::invalid_argument(std::string("VALDRUNE_SEED is not a number: ") + env);
  }
  std::cout << what << ": seed " << seed << " (VALDRUNE_SEED=" << seed << " replays it)"
            << std::endl;
  return seed;
}

}  // namespace vt
