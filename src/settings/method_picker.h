#pragma once
// Choice M of the defaults screen: the table of methods on the framed screen, one chosen with
// the cursor keys and Enter or by its key, the choice in force at once, and the box that saves it
// to valdrune.conf (DEFAULTS.VLD is not touched).

#include <optional>
#include <string>

#include "shell/program.h"

namespace vd {

// The key of each row: '0' for none, then '1'..'9' and 'A'.. for the methods in table order.
char MethodKey(int row);

// The chosen method's name, "" for none (Fajr and Isha at the defaults' twilight angle), or
// nothing after Esc (EscapeFlag set).
std::optional<std::string> PickMethod(Program& p);

// PickMethod; the state's settings take the method; then the save box.
void ChooseMethod(Program& p);

}  // namespace vd
