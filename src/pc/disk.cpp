#include "pc/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "pc/exit.h"
#include "pc/fd_out.h"

namespace pc {

namespace fs = std::filesystem;

std::string RuntimeErrorText(int code) {
  switch (code) {
    case io::kDiskReadError:
      return "disk read error";
    case io::kDiskWriteError:
      return "disk write error";
    case io::kFileNotAssigned:
      return "file not assigned";
    case io::kFileNotOpen:
      return "file not open";
    case io::kFileNotOpenForInput:
      return "file not open for input";
    case io::kFileNotOpenForOutput:
      return "file not open for output";
    default:
      return "I/O error";
  }
}

void ThrowRuntimeError(int code) {
  throw RuntimeError{code, RuntimeErrorText(code)};
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

namespace {

// DOS result code of a failed open or create.
int DosCode(int err, bool creating) {
  switch (err) {
    case ENOENT:
      return creating ? io::kPathNotFound : io::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return io::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return io::kTooManyOpenFiles;
    default:
      return io::kAccessDenied;
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  return pc::WriteAll(fd, std::string_view(reinterpret_cast<const char*>(p), n)) == 0;
}

// Makes the rename itself durable. Folders that cannot be flushed (EINVAL) are left as they are.
bool SyncFolder(const fs::path& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return true;
  const bool ok = ::fsync(dfd) == 0 || errno == EINVAL || errno == EROFS;
  ::close(dfd);
  return ok;
}

// Opens an existing regular file for reading. Anything else under the name is refused before it
// is opened (a named pipe would block the open, a device could have effects of its own), and the
// open does not block either, for a name that changed in between; the descriptor is checked again.
int OpenForReading(const fs::path& path, std::int64_t& size) {
  if (path.empty()) return -ENOTDIR;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -errno;
  if (!S_ISREG(st.st_mode)) return -EACCES;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -errno;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -EACCES;
  }
  // O_NONBLOCK stays: it means nothing to a regular file's reads.
  size = st.st_size;
  return fd;
}

// Reads up to n bytes at offset into p; fewer only at the end of the file.
bool ReadAt(int fd, std::uint8_t* p, std::size_t n, std::int64_t offset, std::size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r =
        ::pread(fd, p + got, n - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// Flushes the filled temporary file, closes it and renames it over target, then flushes the
// folder. Removes the temporary file on any fault.
bool FinishReplacement(int fd, bool ok, const fs::path& temp, const fs::path& target, bool had_old,
                       unsigned old_mode) {
  if (ok && had_old) ok = ::fchmod(fd, static_cast<mode_t>(old_mode & 07777)) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  return SyncFolder(target.parent_path());
}

}  // namespace

bool CommitReplacement(int fd, const fs::path& temp, const fs::path& target,
                       std::span<const std::uint8_t> bytes, bool had_old, unsigned old_mode) {
  const bool ok = WriteAll(fd, bytes.data(), bytes.size());
  return FinishReplacement(fd, ok, temp, target, had_old, old_mode);
}

// ---------------------------------------------------------------------------------------------
// Disk

fs::path Disk::Resolve(std::string_view name) const {
  if (!IsPlainName(name)) return {};
  fs::path exact = folder_ / std::string(name);
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0 || errno != ENOENT) return exact;
  // No file of exactly this name: look for one that differs only in letter case. The first in
  // name order wins, so the choice does not depend on the order of the folder's entries.
  // The folder is read with the C library's directory calls: a missing DEFAULTS.VLD is looked for
  // this way on every start, so each entry costs a comparison and no allocation.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder_.c_str()), ::closedir);
  if (!dir) return exact;
  std::string found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entryName = entry->d_name;
    if (SameLetters(entryName, name) && (found.empty() || entryName < found)) found = entryName;
  }
  return found.empty() ? exact : folder_ / found;
}

namespace {

// Temporary files of this name left by a run that was killed part way (they are named
// ".NAME.<pid>-<n>.tmp") are removed once their process is gone; the real file beside them is
// always whole, old or new.
void RemoveStaleTemps(const fs::path& folder, const std::string& base) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() <= base.size() + 4 || entry.compare(0, base.size(), base) != 0 ||
        entry.compare(entry.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string rest = entry.substr(base.size(), entry.size() - base.size() - 4);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos ||
        rest.find_first_not_of("0123456789-") != std::string::npos)
      continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace

int Disk::CreateTemp(const fs::path& target, fs::path& temp) {
  const std::string base = "." + target.filename().string() + ".";
  RemoveStaleTemps(target.parent_path(), base);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target.parent_path() /
           (base + std::to_string(::getpid()) + "-" + std::to_string(++temp_serial_) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -errno;
  }
  return -EEXIST;
}

int Disk::PrepareReplace(std::string_view name, fs::path& target, fs::path& temp, int& fd,
                         bool& had_old, unsigned& old_mode) {
  target = Resolve(name);
  if (target.empty()) return io::kPathNotFound;
  had_old = false;
  struct stat st {};
  // A link to a file is kept: the file it leads to is the one replaced, from beside it. A link
  // that leads nowhere is itself replaced; one to a folder or a device is refused below.
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
      ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::error_code ec;
    const fs::path real = fs::canonical(target, ec);
    if (!ec) target = real;
  }
  if (::stat(target.c_str(), &st) == 0) {
    // A folder of that name, or a file marked read-only, is not replaced: DOS refuses both. Nor
    // is a named pipe, a device or a socket: they are not the program's files.
    if (!S_ISREG(st.st_mode)) return io::kAccessDenied;
    if ((st.st_mode & 0222) == 0) return io::kAccessDenied;
    if (::access(target.c_str(), W_OK) != 0) return DosCode(errno, true);
    had_old = S_ISREG(st.st_mode);
    old_mode = st.st_mode;
  } else if (errno != ENOENT) {
    return DosCode(errno, true);
  }
  fd = CreateTemp(target, temp);
  if (fd < 0) return DosCode(-fd, true);
  return io::kOk;
}

int Disk::Reset(RecordFile& f, std::string_view name, std::size_t record_size) {
  if (record_size == 0) throw std::invalid_argument("record size 0");
  f.Abandon();
  std::int64_t size = 0;
  const int fd = OpenForReading(Resolve(name), size);
  if (fd < 0) return DosCode(-fd, false);
  f.mode_ = RecordFile::Mode::kReading;
  f.fd_ = fd;
  f.record_size_ = record_size;
  f.byte_size_ = size;
  f.pos_ = 0;
  return io::kOk;
}

int Disk::Rewrite(RecordFile& f, std::string_view name, std::size_t record_size) {
  if (record_size == 0) throw std::invalid_argument("record size 0");
  f.Abandon();
  int fd = -1;
  const int rc = PrepareReplace(name, f.target_, f.temp_, fd, f.had_old_, f.old_mode_);
  if (rc != io::kOk) return rc;
  f.mode_ = RecordFile::Mode::kWriting;
  f.fd_ = fd;
  f.record_size_ = record_size;
  f.data_.clear();
  f.pos_ = 0;
  return io::kOk;
}

namespace {

// A text file being written: bytes go to the temporary file as they come, and the file replaces
// the old one when it is closed. A fault is reported to the TextFile (the reports show their own
// warning for it) and leaves the old file as it was.
class DiskTextSink : public TextSink {
 public:
  DiskTextSink(int fd, fs::path temp, fs::path target, bool had_old, unsigned old_mode)
      : fd_(fd),
        temp_(std::move(temp)),
        target_(std::move(target)),
        had_old_(had_old),
        old_mode_(old_mode) {}
  ~DiskTextSink() override { Discard(); }
  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    pending_.append(bytes);
    if (pending_.size() >= kChunk) {
      const bool ok =
          WriteAll(fd_, reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size());
      pending_.clear();
      if (!ok) {
        Discard();
        return false;
      }
    }
    return true;
  }
  bool Close() override {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    const bool ok = CommitReplacement(
        fd, temp_, target_,
        std::span(reinterpret_cast<const std::uint8_t*>(pending_.data()), pending_.size()),
        had_old_, old_mode_);
    pending_.clear();
    return ok;
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  void Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
  }
  int fd_;
  fs::path temp_, target_;
  bool had_old_;
  unsigned old_mode_;
  std::string pending_;
};

}  // namespace

int Disk::RewriteText(TextFile& f, std::string_view name) {
  fs::path target, temp;
  int fd = -1;
  bool had_old = false;
  unsigned old_mode = 0;
  const int rc = PrepareReplace(name, target, temp, fd, had_old, old_mode);
  if (rc != io::kOk) return rc;
  f.Attach(std::make_unique<DiskTextSink>(fd, temp, target, had_old, old_mode));
  return io::kOk;
}

int Disk::ResetText(TextReader& f, std::string_view name, std::int64_t max_bytes) {
  f.Close();
  std::int64_t size = 0;
  const int fd = OpenForReading(Resolve(name), size);
  if (fd < 0) return DosCode(-fd, false);
  f.fd_ = fd;
  f.left_ = max_bytes;
  f.size_ = size;
  f.buf_.clear();
  f.at_ = 0;
  f.ended_ = false;
  return io::kOk;
}

std::string Disk::ReadRefusal(std::string_view name) const {
  const std::string n(name);
  const fs::path path = Resolve(name);
  if (path.empty()) return n + " is not a plain file name";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? std::string() : n + " cannot be read: " + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return n + " is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return n + " is a named pipe, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return n + " is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return n + " is a socket, not a file";
  if (!S_ISREG(st.st_mode)) return n + " is not a file";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  if (errno == EACCES || errno == EPERM) return "No permission to read " + n;
  return n + " cannot be read: " + std::strerror(errno);
}

int Disk::KeepCopy(std::string_view name, std::string_view copy_name) {
  std::int64_t size = 0;
  const int from = OpenForReading(Resolve(name), size);
  if (from < 0) return DosCode(-from, false);
  fs::path target, temp;
  int to = -1;
  bool had_old = false;
  unsigned old_mode = 0;
  const int rc = PrepareReplace(copy_name, target, temp, to, had_old, old_mode);
  if (rc != io::kOk) {
    ::close(from);
    return rc;
  }
  std::vector<std::uint8_t> chunk(1 << 16);
  std::int64_t at = 0;
  bool ok = true;
  for (;;) {
    std::size_t got = 0;
    if (!ReadAt(from, chunk.data(), chunk.size(), at, got)) ok = false;
    if (!ok || got == 0) break;
    if (!WriteAll(to, chunk.data(), got)) {
      ok = false;
      break;
    }
    at += static_cast<std::int64_t>(got);
  }
  ::close(from);
  return FinishReplacement(to, ok, temp, target, had_old, old_mode) ? io::kOk : io::kDiskWriteError;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock Disk::LockFolder() const {
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock();
  // Polled rather than waited for, so that a program stopped in the middle of its save (Ctrl-Z)
  // cannot stop this one for ever.
  constexpr int kPollMs = 5;
  for (int waited = 0; waited <= kLockWaitMs; waited += kPollMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd);
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    const timespec pause{0, kPollMs * 1'000'000L};
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
  return FolderLock();
}

// ---------------------------------------------------------------------------------------------
// RecordFile

RecordFile::~RecordFile() {
  Abandon();
}

void RecordFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  if (mode_ == Mode::kWriting) ::unlink(temp_.c_str());
  fd_ = -1;
  mode_ = Mode::kClosed;
  data_.clear();
  data_.shrink_to_fit();
}

std::int64_t RecordFile::ByteSize() const {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  return mode_ == Mode::kReading ? byte_size_ : static_cast<std::int64_t>(data_.size());
}

std::int64_t RecordFile::FileSize() const {
  return ByteSize() / static_cast<std::int64_t>(record_size_);
}

void RecordFile::Seek(std::int64_t n) {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  if (n < 0 || n > FileSize()) ThrowRuntimeError(io::kDiskReadError);
  pos_ = n;
}

void RecordFile::Read(std::span<std::uint8_t> record) {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  if (record.size() != record_size_) throw std::invalid_argument("record buffer size");
  ReadRecords(record);
}

void RecordFile::ReadRecords(std::span<std::uint8_t> records) {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  if (record_size_ == 0 || records.size() % record_size_ != 0)
    throw std::invalid_argument("record buffer size");
  const auto count = static_cast<std::int64_t>(records.size() / record_size_);
  if (count > FileSize() - pos_) ThrowRuntimeError(io::kDiskReadError);
  const auto offset = pos_ * static_cast<std::int64_t>(record_size_);
  if (mode_ == Mode::kWriting) {
    std::memcpy(records.data(), data_.data() + offset, records.size());
  } else {
    std::size_t got = 0;
    while (got < records.size()) {
      const ssize_t r = ::pread(fd_, records.data() + got, records.size() - got,
                                static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) ThrowRuntimeError(io::kDiskReadError);
      got += static_cast<std::size_t>(r);
    }
  }
  pos_ += count;
}

void RecordFile::Write(std::span<const std::uint8_t> record) {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  if (mode_ != Mode::kWriting) ThrowRuntimeError(io::kFileNotOpenForOutput);
  if (record.size() != record_size_) throw std::invalid_argument("record buffer size");
  const auto offset = static_cast<std::size_t>(pos_) * record_size_;
  if (offset + record_size_ > data_.size()) data_.resize(offset + record_size_);
  std::memcpy(data_.data() + offset, record.data(), record_size_);
  ++pos_;
}

void RecordFile::Close() {
  if (mode_ == Mode::kClosed) ThrowRuntimeError(io::kFileNotOpen);
  if (mode_ == Mode::kReading) {
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    mode_ = Mode::kClosed;
    if (!ok) ThrowRuntimeError(io::kDiskReadError);
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  mode_ = Mode::kClosed;
  const bool ok = CommitReplacement(fd, temp_, target_, data_, had_old_, old_mode_);
  data_.clear();
  if (!ok) ThrowRuntimeError(io::kDiskWriteError);
}

// ---------------------------------------------------------------------------------------------
// TextReader

TextReader::~TextReader() {
  Close();
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buf_.clear();
  at_ = 0;
}

int TextReader::Peek() {
  if (fd_ < 0) ThrowRuntimeError(io::kFileNotOpen);
  if (ended_) return -1;
  if (at_ >= buf_.size()) {
    // Chunks of 64 KB, or the whole of a smaller file (and a byte to find its end).
    const std::int64_t chunk =
        std::min<std::int64_t>(64 * 1024, std::max<std::int64_t>(size_ + 1, 512));
    buf_.resize(static_cast<std::size_t>(std::min<std::int64_t>(chunk, left_)));
    ssize_t r = 0;
    do {
      if (buf_.empty()) break;
      r = ::read(fd_, buf_.data(), buf_.size());
    } while (r < 0 && errno == EINTR);
    if (r < 0) ThrowRuntimeError(io::kDiskReadError);
    buf_.resize(static_cast<std::size_t>(r));
    left_ -= r;
    at_ = 0;
    if (r == 0) {
      ended_ = true;
      return -1;
    }
  }
  const int c = static_cast<unsigned char>(buf_[at_]);
  if (c == 26) {
    ended_ = true;
    return -1;
  }
  return c;
}

bool TextReader::Eof() {
  return Peek() < 0;
}

bool TextReader::ReadLine(std::string& line, std::size_t max_chars) {
  line.clear();
  if (Peek() < 0) return false;
  for (;;) {
    if (Peek() < 0) return true;
    // The buffered run up to a line end or a Ctrl-Z goes in at once.
    const char* begin = buf_.data() + at_;
    const char* stop = buf_.data() + buf_.size();
    for (const int mark : {int{'\n'}, int{'\r'}, 26})
      if (const void* at = std::memchr(begin, mark, static_cast<std::size_t>(stop - begin)))
        stop = static_cast<const char*>(at);
    const char* end = buf_.data() + buf_.size();
    const std::size_t run = static_cast<std::size_t>(stop - begin);
    if (line.size() < max_chars) line.append(begin, std::min(run, max_chars - line.size()));
    at_ += run;
    if (stop == end) continue;
    const int c = Peek();  // a Ctrl-Z ends the file here
    if (c < 0) return true;
    ++at_;
    if (c == '\r' && Peek() == '\n') ++at_;
    return true;
  }
}

}  // namespace pc
