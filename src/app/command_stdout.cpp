#include "app/command_stdout.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/source_date_epoch.h"
#include "pc/fd_out.h"

namespace vd {

namespace {

// Standard output through write(2), keeping the first error: after it nothing more is written.
class CheckedOutput : public pc::TextOut {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) {}
  ~CheckedOutput() override { Flush(); }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  int Error() const { return error_; }

  void Write(std::string_view text) override {
    if (used_ + text.size() > sizeof buffer_) {
      Flush();
      if (text.size() >= sizeof buffer_) {
        if (error_ == 0) error_ = pc::WriteAll(fd_, text);
        return;
      }
    }
    text.copy(buffer_ + used_, text.size());
    used_ += text.size();
  }
  void Flush() override {
    if (error_ == 0) error_ = pc::WriteAll(fd_, std::string_view(buffer_, used_));
    used_ = 0;
  }

 private:
  int fd_;
  int error_ = 0;
  std::size_t used_ = 0;
  // 16 KB: each page of the buffer a run fills costs a page fault (more than a write(2) does), so
  // a year's table goes out in a few writes from four pages rather than in one from ten.
  char buffer_[1 << 14];
};

}  // namespace

int RunCommandLineOnStdout(
    const std::vector<std::string>& args, const std::filesystem::path& current,
    std::function<int(const PlaceRun&, const std::function<void(Program&)>&)> showOnTerminal) {
  // Writes are checked rather than killed by SIGPIPE, so that a full disk is said and every
  // failed write ends with exit code 1.
  std::signal(SIGPIPE, SIG_IGN);
  pc::ErrorOutput err;
  CommandContext context(DataFolderPlacesOf(current));
  const SourceDateEpoch epoch = ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
  if (!epoch.fault.empty()) err << "valdrune: " << epoch.fault << "\n";
  context.stamp = epoch.stamp;
  context.showOnTerminal = std::move(showOnTerminal);
  CheckedOutput out(STDOUT_FILENO);
  const int code = RunCommandLine(args, context, out, err);
  out.Flush();
  // A reader that went away (`| head`) wanted no more: the output stops without a word, as other
  // tools stop, and the exit code says it was cut short.
  if (out.Error() == EPIPE) return 1;
  if (out.Error() != 0) {
    err << "valdrune: cannot write to standard output: " << std::strerror(out.Error()) << "\n";
    return 1;
  }
  return code;
}

}  // namespace vd
