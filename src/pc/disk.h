#pragma once
// Files in one folder (the program's current folder) with DOS semantics: record files of fixed
// record size, text files, result codes for open and create, and atomic replacement.

#include <filesystem>

namespace pc {

class Disk {
 public:
  explicit Disk(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace pc
