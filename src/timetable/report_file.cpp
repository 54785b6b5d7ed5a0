#include "timetable/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "pc/disk.h"

namespace vd {

namespace {

constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;

int DosCode(int error) {
  return error == ENOENT || error == ENOTDIR ? kPathNotFound : kAccessDenied;
}

bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

class ReportFileSink : public pc::TextSink {
 public:
  ReportFileSink(int fd, std::filesystem::path temp, std::filesystem::path target)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}
  ReportFileSink(const ReportFileSink&) = delete;
  ReportFileSink& operator=(const ReportFileSink&) = delete;
  ~ReportFileSink() override { Discard(); }

  bool Write(std::string_view bytes) override {
    text_.append(bytes);
    return fd_ >= 0;
  }

  bool Close() override {
    if (fd_ < 0) return false;
    std::string_view rest = text_;
    bool ok = true;
    while (ok && !rest.empty()) {
      const ssize_t n = ::write(fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok = false;
      else
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ok = ok && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
      ::unlink(temp_.c_str());
      return false;
    }
    const int dir = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

 private:
  void Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }

  int fd_;
  std::filesystem::path temp_, target_;
  std::string text_;
};

}  // namespace

int CreateReportFile(Program& p, std::string_view name, pc::TextFile& file) {
  file.Close();
  if (!PlainName(name)) return kPathNotFound;
  const std::filesystem::path folder = p.disk.Folder();
  const std::filesystem::path target = folder / std::string(name);
  struct stat st {};
  // As on DOS, a read-only file or something that is not a file cannot be rewritten.
  if (::stat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0))
    return kAccessDenied;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path temp =
        folder / ("." + std::string(name) + "." + std::to_string(::getpid()) + "-" +
                  std::to_string(attempt) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      file.Attach(std::make_unique<ReportFileSink>(fd, temp, target));
      return 0;
    }
    if (errno != EEXIST) return DosCode(errno);
  }
  return kAccessDenied;
}

}  // namespace vd
