#pragma once
// valdrune remind [PLACE]: hands the command line over to valdrune-remind, the program that
// waits and announces. It is a program of its own so that the report commands stay one static
// file: the desktop's D-Bus library is a shared library only.

#include "app/command_args.h"
#include "app/command_line.h"
#include "pc/text_out.h"

namespace vd {

// Replaces this process with valdrune-remind and the command's words; returns only when neither
// beside the binary nor on PATH one can be started (said on err, exit code 1).
int RemindCommand(const CommandArgs& a, const CommandContext& context, pc::TextOut& out,
                  pc::TextOut& err);

}  // namespace vd
