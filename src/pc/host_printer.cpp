#include "pc/host_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

#include "pc/fd_out.h"

extern char** environ;

namespace pc {

namespace {

// Closes a descriptor once, whatever path leaves the scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// The parent's environment with the locale forced to C, so lpstat answers in English.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view kv(*e);
    if (kv.starts_with("LC_ALL=") || kv.starts_with("LANG=") || kv.starts_with("LANGUAGE=") ||
        kv.starts_with("LC_MESSAGES="))
      continue;
    env.emplace_back(kv);
  }
  env.emplace_back("LC_ALL=C");
  env.emplace_back("LANG=C");
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Writing into a pipe whose reader has gone raises SIGPIPE; keep it blocked while we write and
// swallow one that became pending, so the program is never killed by a spooler that quit early.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_{}, old_{};
  bool was_pending_ = false;
};

std::optional<int> Spawn(const std::vector<std::string>& argv, const std::string& input,
                         std::string* output, int timeoutMs) {
  if (argv.empty() || argv[0].empty()) return std::nullopt;
  int in_pipe[2], out_pipe[2];
  if (::pipe2(in_pipe, O_CLOEXEC) != 0) return std::nullopt;
  Fd in_read(in_pipe[0]), in_write(in_pipe[1]);
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return std::nullopt;
  Fd out_read(out_pipe[0]), out_write(out_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_read.Get(), 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.Get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child starts with default signal handling, whatever the terminal front end installed.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChildEnvironment();
  auto cargs = CStrings(args);
  auto cenv = CStrings(env);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, &attr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  in_read.Reset();
  out_write.Reset();
  if (rc != 0) return std::nullopt;

  SigpipeGuard guard;
  ::fcntl(in_write.Get(), F_SETFL, O_NONBLOCK);
  std::string_view pending = input;
  if (pending.empty()) in_write.Reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool timed_out = false;
  // Feed the input and drain the output together, so neither pipe can fill up and stall both.
  while (out_read.Get() >= 0 || in_write.Get() >= 0) {
    pollfd fds[2];
    int n = 0;
    const int out_slot = out_read.Get() >= 0 ? n++ : -1;
    if (out_slot >= 0) fds[out_slot] = {out_read.Get(), POLLIN, 0};
    const int in_slot = in_write.Get() >= 0 ? n++ : -1;
    if (in_slot >= 0) fds[in_slot] = {in_write.Get(), POLLOUT, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    const int ready = ::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in_slot >= 0 && fds[in_slot].revents != 0) {
      const ssize_t w = ::write(in_write.Get(), pending.data(), pending.size());
      if (w > 0) pending.remove_prefix(static_cast<std::size_t>(w));
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || pending.empty()) in_write.Reset();
    }
    if (out_slot >= 0 && fds[out_slot].revents != 0) {
      char buf[4096];
      const ssize_t r = ::read(out_read.Get(), buf, sizeof buf);
      if (r > 0) {
        if (output) output->append(buf, static_cast<std::size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        out_read.Reset();
      }
    }
  }
  in_write.Reset();
  out_read.Reset();
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, timed_out ? 0 : WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (done == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        timed_out = true;
        ::kill(pid, SIGKILL);
      } else {
        const timespec tick{0, 5'000'000};
        nanosleep(&tick, nullptr);
      }
    }
  }
  // A program that could not be exec'd after the fork reports 127.
  if (timed_out || !WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
  return WEXITSTATUS(status);
}

// The VALDRUNE_PRINTER form: every job is appended to a file or written to a device.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}

  bool Ready() override {
    // Non-blocking, so a FIFO without a reader answers "not ready" instead of hanging.
    Fd fd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    return fd.Get() >= 0;
  }

  std::unique_ptr<TextSink> OpenText() override {
    class Job : public TextSink {
     public:
      explicit Job(FilePrinter& printer) : printer_(printer) {}
      bool Write(std::string_view bytes) override {
        text_.append(bytes);
        return true;
      }
      bool Close() override { return printer_.Append(text_); }

     private:
      FilePrinter& printer_;
      std::string text_;
    };
    return std::make_unique<Job>(*this);
  }

  // A dump streams to the device as it is made, as a parallel port would take it.
  bool WriteRaw(std::string_view bytes) override {
    if (raw_.Get() < 0) raw_.Reset(Open());
    return raw_.Get() >= 0 && WriteAll(raw_.Get(), bytes) == 0;
  }
  bool EndRaw() override {
    const bool ok = raw_.Get() >= 0;
    raw_.Reset();
    return ok;
  }

  bool Append(std::string_view bytes) {
    Fd fd(Open());
    return fd.Get() >= 0 && WriteAll(fd.Get(), bytes) == 0;
  }

 private:
  int Open() const {
    return ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }

  std::string path_;
  Fd raw_;
};

// The print spooler through its command-line tools.
class SpoolerPrinter : public Printer {
 public:
  explicit SpoolerPrinter(CommandRunner runner) : runner_(std::move(runner)) {}

  bool Ready() override {
    std::string answer;
    if (runner_({"lpstat", "-d"}, {}, &answer) != 0) return false;
    const std::string name = DefaultDestination(answer);
    if (name.empty()) return false;
    answer.clear();
    if (runner_({"lpstat", "-a", name}, {}, &answer) != 0) return false;
    return AcceptsRequests(answer, name);
  }

  std::unique_ptr<TextSink> OpenText() override {
    class Job : public TextSink {
     public:
      explicit Job(SpoolerPrinter& printer) : printer_(printer) {}
      bool Write(std::string_view bytes) override {
        text_.append(bytes);
        return true;
      }
      bool Close() override {
        return printer_.runner_({"lp", "-s", "-t", "Valdrune"}, text_, nullptr) == 0;
      }

     private:
      SpoolerPrinter& printer_;
      std::string text_;
    };
    return std::make_unique<Job>(*this);
  }

  bool WriteRaw(std::string_view bytes) override {
    raw_.append(bytes);
    return true;
  }
  bool EndRaw() override {
    std::string job;
    job.swap(raw_);
    if (job.empty()) return true;
    return runner_({"lp", "-s", "-t", "Valdrune", "-o", "raw"}, job, nullptr) == 0;
  }

 private:
  CommandRunner runner_;
  std::string raw_;
};

}  // namespace

CommandRunner SpawnRunner(int timeoutMs) {
  return [timeoutMs](const std::vector<std::string>& argv, const std::string& input,
                     std::string* output) { return Spawn(argv, input, output, timeoutMs); };
}

std::string DefaultDestination(const std::string& lpstatAnswer) {
  std::istringstream lines(lpstatAnswer);
  std::string line;
  constexpr std::string_view kLead = "system default destination: ";
  while (std::getline(lines, line)) {
    if (!line.starts_with(kLead)) continue;
    std::string name = line.substr(kLead.size());
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    if (const auto slash = name.find('/'); slash != std::string::npos) name.resize(slash);
    if (name.empty() || name[0] == '-' || name.find_first_of(" \t#") != std::string::npos)
      return {};
    return name;
  }
  return {};
}

bool AcceptsRequests(const std::string& lpstatAnswer, const std::string& name) {
  std::istringstream lines(lpstatAnswer);
  std::string line;
  const std::string lead = name + " accepting requests";
  while (std::getline(lines, line))
    if (line.starts_with(lead)) return true;
  return false;
}

std::unique_ptr<Printer> MakeFilePrinter(std::string path) {
  return std::make_unique<FilePrinter>(std::move(path));
}

std::unique_ptr<Printer> MakeSpoolerPrinter(CommandRunner runner) {
  return std::make_unique<SpoolerPrinter>(std::move(runner));
}

std::unique_ptr<Printer> MakeHostPrinter(const char* printerPath, CommandRunner runner) {
  if (printerPath && *printerPath) return MakeFilePrinter(printerPath);
  return MakeSpoolerPrinter(std::move(runner));
}

std::unique_ptr<Printer> MakeHostPrinter() {
  return MakeHostPrinter(std::getenv("VALDRUNE_PRINTER"), SpawnRunner());
}

}  // namespace pc
