#pragma once
// Text to a file descriptor through write(2): no stream of the C++ library.

#include <string>
#include <string_view>

#include "pc/text_out.h"

namespace pc {

// Writes all of text to fd, again after an interrupted write; the error of the first write that
// fails (EIO for one that writes nothing), else 0.
int WriteAll(int fd, std::string_view text);

// Standard error a line at a time, as each message is made of pieces; what it cannot write is
// lost, as a message to a closed terminal is.
class ErrorOutput : public TextOut {
 public:
  ErrorOutput() = default;
  ~ErrorOutput() override { Flush(); }
  ErrorOutput(const ErrorOutput&) = delete;
  ErrorOutput& operator=(const ErrorOutput&) = delete;
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  std::string line_;
};

}  // namespace pc
