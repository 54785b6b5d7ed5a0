#include "app/remind_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folder.h"

namespace vd {

namespace {

constexpr const char* kReminderProgram = "valdrune-remind";

// The reminder program beside the running binary, when there is one; else it is looked for on
// PATH.
std::optional<std::filesystem::path> ReminderBesideBinary(const std::filesystem::path& binary) {
  if (binary.empty()) return std::nullopt;
  const std::filesystem::path beside = binary.parent_path() / kReminderProgram;
  if (::access(beside.c_str(), X_OK) != 0) return std::nullopt;
  return beside;
}

}  // namespace

int RemindCommand(const CommandArgs& a, const CommandContext&, pc::TextOut& out, pc::TextOut& err) {
  std::vector<std::string> words{kReminderProgram};
  words.insert(words.end(), a.words.begin(), a.words.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Whatever this process buffered goes out before another program takes its descriptors.
  out.Flush();
  err.Flush();
  const std::filesystem::path binary = RunningBinary();
  if (const auto beside = ReminderBesideBinary(binary)) {
    ::execv(beside->c_str(), argv.data());
    err << "valdrune: cannot start " << beside->string() << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  ::execvp(kReminderProgram, argv.data());
  const int fault = errno;
  err << "valdrune: remind needs " << kReminderProgram << ", which is neither beside "
      << (binary.empty() ? std::string("this program") : binary.string()) << " nor on PATH ("
      << std::strerror(fault) << ")\n";
  return 1;
}

}  // namespace vd
