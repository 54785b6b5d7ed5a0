#include "pc/bgi.h"

namespace pc {

Bgi::Bgi() : pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

}  // namespace pc
