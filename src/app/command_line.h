#pragma once
// Reports without the dialogs: valdrune day|month|qibla ..., --help, --version.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vd {

struct Program;

// What `valdrune month` does once the folder is read and the place is in the state: the month's
// table as the program saves it, to out.
void WriteMonthTable(Program& p, int year, int month, std::ostream& out, std::ostream& err);

// args excludes the program name. Works in `folder` (DATA.VLD, DEFAULTS.VLD are read there); an
// empty folder (the current one is gone) leaves only --help and --version, the reports exit 1.
int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& folder,
                   std::ostream& out, std::ostream& err);

}  // namespace vd
