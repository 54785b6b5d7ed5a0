#include "app/command_line.h"

#include <ostream>

namespace vd {

int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path&,
                   std::ostream& out, std::ostream& err) {
  if (!args.empty() && args[0] == "--version") {
    out << "Valdrune Version 2.5\n";
    return 0;
  }
  err << "valdrune: takes no arguments yet\n";
  return 2;
}

}  // namespace vd
