#pragma once
// Terminal keys as ncurses decodes them, turned into the PC's keys: a character, or 0 followed by
// the scan code of an extended key.

#include <cstdint>

namespace term {

struct DosKeys {
  int count = 0;  // 0 when the key means nothing to the program
  int codes[2] = {0, 0};
  bool operator==(const DosKeys&) const = default;
};

// function_key: wget_wch said KEY_CODE_YES, code is a KEY_* constant; otherwise code is the
// Unicode character typed.
DosKeys DosKeysFromCurses(bool function_key, std::uint32_t code);

}  // namespace term
