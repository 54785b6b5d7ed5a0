#pragma once
// A DOS text file opened for writing on a disk file or on the printer device "PRN". The disk or
// the printer supplies the sink; the file only forwards text and reports write faults.

#include <memory>
#include <string>
#include <string_view>

namespace pc {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // Returns false when the bytes could not be written (disk full, printer fault).
  virtual bool Write(std::string_view bytes) = 0;
  // Finishes the output (a file is made durable, a print job is sent); false on failure.
  virtual bool Close() = 0;
};

class TextFile {
 public:
  bool IsOpen() const { return sink_ != nullptr; }
  // Lines end in CR LF, as DOS text files do.
  void Write(std::string_view text) {
    if (sink_ && !sink_->Write(text)) failed_ = true;
  }
  void WriteLn(std::string_view text = {}) {
    Write(text);
    Write("\r\n");
  }
  // True once any write or the close failed since the file was opened.
  bool Failed() const { return failed_; }
  bool Close() {
    if (sink_ && !sink_->Close()) failed_ = true;
    sink_.reset();
    return !failed_;
  }
  void Attach(std::unique_ptr<TextSink> sink) {
    Close();
    sink_ = std::move(sink);
    failed_ = false;
  }

 private:
  std::unique_ptr<TextSink> sink_;
  bool failed_ = false;
};

}  // namespace pc
