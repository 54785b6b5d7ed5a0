#pragma once
// The program's own texts that start-up puts into the state and the reports print.

#include <string_view>

#include "shell/global_state.h"

namespace vd {

inline constexpr std::string_view kVersionText = "Version 2.5";
// At most 46 characters: the width inside the menu box.
inline constexpr std::string_view kMenuCreditLine = "   Prayer times and Qibla, anywhere on Earth";
inline constexpr std::string_view kCreditLine =
    "Valdrune: prayer times and the Qibla for any place on Earth";

inline void SetProgramTexts(GlobalState& g) {
  g.VersionText = kVersionText;
  g.MenuCreditLine = kMenuCreditLine;
  g.CreditLine = kCreditLine;
}

}  // namespace vd
