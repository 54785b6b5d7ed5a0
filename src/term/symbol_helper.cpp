#include "term/symbol_helper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace term {
namespace {

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// MSG_NOSIGNAL: a helper that died must not take this program with it by SIGPIPE.
bool SendAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = send(fd, data, n, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool ReceiveAll(int fd, char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t got = recv(fd, data, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::string FindSymbolHelper(const std::string& exe) {
  // A path of one's own (tests, whose programs are elsewhere; an unusual installation).
  if (const char* own = std::getenv("VALDRUNE_SYMBOLS"); own != nullptr && *own != '\0')
    return access(own, X_OK) == 0 ? std::string(own) : std::string();
  const std::string folder = Folder(exe);
  for (const std::string& candidate :
       {folder + "/valdrune-symbols", folder + "/../libexec/valdrune/valdrune-symbols"})
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  return {};
}

SymbolHelper::~SymbolHelper() {
  Stop();
}

bool SymbolHelper::Start() {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
  // Its messages, if any, would land on the screen.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The terminal's signals keep their default actions in the helper, whatever this program
  // does with them.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* const argv[] = {const_cast<char*>(path_.c_str()), nullptr};
  char* const envp[] = {nullptr};
  const int r = posix_spawn(&pid_, path_.c_str(), &actions, &attr, argv, envp);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  if (r != 0) {
    close(pair[0]);
    pid_ = -1;
    return false;
  }
  fd_ = pair[0];
  return true;
}

void SymbolHelper::Stop() {
  if (fd_ >= 0) close(fd_);  // the helper ends at the end of its input
  fd_ = -1;
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

SymbolCells SymbolHelper::Draw(const SymbolRequest& request) {
  if (failed_) return {};
  if (fd_ < 0 && !Start()) {
    failed_ = true;
    return {};
  }
  const std::string framed = Framed(EncodeSymbolRequest(request));
  char reply[4];
  std::string cells;
  bool ok = SendAll(fd_, framed.data(), framed.size()) && ReceiveAll(fd_, reply, 4);
  if (ok) {
    const std::uint32_t length = Le32(std::string_view(reply, 4));
    cells.resize(length);
    ok = length > 0 && ReceiveAll(fd_, cells.data(), length);
  }
  const std::optional<SymbolCells> decoded =
      ok ? DecodeSymbolCells(cells, static_cast<std::size_t>(request.cols) * request.rows)
         : std::nullopt;
  if (!decoded) {
    failed_ = true;
    Stop();
    return {};
  }
  return *decoded;
}

}  // namespace term
