#pragma once
// Report files on the disk. The text is kept until the file is closed, then written to a
// temporary file beside it, flushed and renamed over the old file: a disk that fills up leaves
// the old file whole and makes Close report the fault, instead of losing the report halfway.

#include <string_view>

#include "pc/text_file.h"
#include "shell/program.h"

namespace vd {

// Creates (empties) `name` in the program's folder and attaches it to `file`. Returns a DOS result
// code: 0, 3 when the name is not a plain name or the folder is missing, 5 when the folder or the
// file cannot be written.
int CreateReportFile(Program& p, std::string_view name, pc::TextFile& file);

}  // namespace vd
