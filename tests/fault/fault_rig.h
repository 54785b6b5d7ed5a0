#pragma once
// Saves that fail part way, run in a child process of their own: the child may get a mount
// namespace of its own (mounts vanish with it), a file size limit or an immutable folder, and
// reports back what the screen showed and what became of the files as "key=value" lines.

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fault {

namespace fs = std::filesystem;
using Findings = std::map<std::string, std::string>;

// What a scenario that cannot be set up on this machine returns, with the reason.
inline constexpr const char* kSkipKey = "skip";

// Runs `scenario` in a forked child and returns the lines it wrote, parsed. A child that dies
// reports how.
inline Findings InChild(const std::function<Findings()>& scenario) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {{"error", "pipe"}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string out;
    try {
      for (const auto& [k, v] : scenario()) out += k + "=" + v + "\n";
    } catch (const std::exception& e) {
      out = std::string("error=exception ") + e.what() + "\n";
    } catch (...) {
      out = "error=unknown exception\n";
    }
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      const ssize_t n = ::write(pipeFds[1], p, left);
      if (n <= 0) break;
      p += n, left -= static_cast<std::size_t>(n);
    }
    ::close(pipeFds[1]);
    _exit(0);  // nothing of the test runner's state may unwind or flush in the child
  }
  ::close(pipeFds[1]);
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Findings f;
  if (WIFSIGNALED(status))
    f["error"] = "child killed by signal " + std::to_string(WTERMSIG(status));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) f[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return f;
}

// A mount namespace of this process's own, so that what it mounts goes when it ends. Empty on
// success, else why not.
inline std::string PrivateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("private mounts: ") + std::strerror(errno);
  return {};
}

inline std::string MountTmpfs(const fs::path& dir, const std::string& options) {
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("mount tmpfs: ") + std::strerror(errno);
  return {};
}

inline std::string ReadOnlyBind(const fs::path& dir) {
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("bind mount: ") + std::strerror(errno);
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return std::string("read-only remount: ") + std::strerror(errno);
  return {};
}

// The immutable attribute (chattr +i): nothing in the folder can be created, removed or renamed,
// not even by root.
inline std::string SetImmutable(const fs::path& dir, bool on) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::string("open: ") + std::strerror(errno);
  int flags = 0;
  std::string why;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    why = std::string("get flags: ") + std::strerror(errno);
  } else {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
      why = std::string("set flags: ") + std::strerror(errno);
  }
  ::close(fd);
  return why;
}

// Files that take up the rest of a small file system: one that fills its blocks, or empty ones
// until no inode is left. True when the file system ended up full.
inline bool FillBlocks(const fs::path& dir) {
  const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::vector<char> chunk(4096, 'f');
  bool full = false;
  for (int i = 0; i < 1 << 16; ++i) {
    if (::write(fd, chunk.data(), chunk.size()) < 0) {
      full = errno == ENOSPC;
      break;
    }
  }
  // Single bytes for a partly used last page.
  while (full && ::write(fd, "f", 1) == 1) {
  }
  ::close(fd);
  return full;
}

inline bool FillInodes(const fs::path& dir) {
  for (int i = 0; i < 1 << 16; ++i) {
    const int fd = ::open((dir / ("f" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return errno == ENOSPC;
    ::close(fd);
  }
  return false;
}

// A file size limit far below what a save writes; writes beyond it fail instead of killing.
inline void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &r);
}

}  // namespace fault
