#include "app/main_program.h"

namespace vd {

int MainProgram(Program&) { return 0; }

}  // namespace vd
