#include "pc/fd_out.h"

#include <unistd.h>

#include <cerrno>

namespace pc {

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void ErrorOutput::Write(std::string_view text) {
  line_ += text;
  if (!line_.empty() && line_.back() == '\n') Flush();
}

void ErrorOutput::Flush() {
  WriteAll(STDERR_FILENO, line_);
  line_.clear();
}

}  // namespace pc
