#include "term/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

// ncurses defines macros (timeout, clear, ...) that clash with ordinary names: keep it last.
#include <curses.h>

#include "pc/exit.h"
#include "term/keys.h"
#include "term/picture.h"
#include "term/symbol_helper.h"
#include "term/symbols.h"
#include "term/terminfo.h"

namespace term {
namespace {

// What a signal handler needs to put the terminal back. It is the program's one piece of mutable
// global state: a handler cannot be given a context. Written before `armed` is set, read only by
// the handlers.
struct SignalRestore {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t resumed = 0;  // set on SIGCONT: the screen must be drawn again
  int fd = -1;
  termios saved{};
  char reset[256] = {};
  std::size_t reset_len = 0;
};
SignalRestore g_restore;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// ncurses notes a resize in its signal handler but reports it only from its next read; a signal
// that lands just before we sleep would wait for the next key. So sleeps are cut into slices.
constexpr int kResizeCheckMs = 200;

extern "C" void OnFatalSignal(int sig) {
  if (g_restore.armed) {
    // Only async-signal-safe calls: write(2) and tcsetattr(3).
    std::size_t done = 0;
    while (done < g_restore.reset_len) {
      const ssize_t n = write(g_restore.fd, g_restore.reset + done, g_restore.reset_len - done);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
  }
  // The handler was installed with SA_RESETHAND: the default action ends the process.
  raise(sig);
}

extern "C" void OnContinue(int) {
  g_restore.resumed = 1;
}

void InstallHandlers() {
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    // A signal the program was started with ignored (nohup) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
  struct sigaction sa {};
  sa.sa_handler = OnContinue;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &sa, nullptr);
}

void RemoveHandlers() {
  g_restore.armed = 0;
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == OnFatalSignal) signal(sig, SIG_DFL);
  }
  signal(SIGCONT, SIG_DFL);
}

bool Usable(const char* cap) {
  return cap != nullptr && cap != reinterpret_cast<char*>(-1);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;  // the terminal went away; nothing sensible is left to do with the output
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// How long the start-up question waits for the terminal's answers at most.
constexpr int kAnswerWaitMs = 300;

// A whole picture costs a scaling of the screen at least: while the program only polls the
// keyboard (plotting), one is presented at most this often.
constexpr auto kPollPicturePeriod = std::chrono::milliseconds(200);

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Asks the terminal what it can do, with a short deadline: a terminal that does not answer costs
// this wait once, at start. Returns everything read: the answers and any keys typed meanwhile.
std::string AskTerminal(int fd, const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return {};
  WriteAll(fd, CapabilityQuery(InsideMultiplexer(Env("TMUX"), Env("STY"), Env("TERM"))));
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<std::size_t>(n));
    // The answers are a few dozen bytes; a terminal that sends on and on is not waited for.
    constexpr std::size_t kLongestAnswer = 64 * 1024;
    if (answer.size() >= kLongestAnswer || ParseReplies(answer).device_attributes) break;
  }
  tcsetattr(fd, TCSANOW, &saved);
  return answer;
}

std::string Cap(const char* name) {
  const char* s = tigetstr(name);
  return Usable(s) ? std::string(s) : std::string();
}

}  // namespace

Terminal::Terminal(pc::Crt& crt, pc::Bgi& bgi)
    : crt_(crt), bgi_(bgi), renderer_(ColourMode::kAnsi16) {
  if (g_restore.armed) throw TerminalError("the terminal is already in use");
  fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw TerminalError("cannot open the terminal /dev/tty");
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) {
    close(fd_);
    throw TerminalError("/dev/tty is not a terminal");
  }

  // Our handlers go in before ncurses starts, so that it leaves these signals to us.
  g_restore.fd = fd_;
  g_restore.saved = saved;
  InstallHandlers();

  const std::string answer = AskTerminal(fd_, saved);
  replies_ = ParseReplies(answer);
  // Keys typed while the question waited are the program's first keys.
  for (const KeyEvent& e : KeyEventsFromBytes(answer)) {
    const DosKeys k = DosKeysFromCurses(e.function_key, e.code);
    for (int i = 0; i < k.count; ++i) keys_.push_back(k.codes[i]);
  }

  in_ = fdopen(dup(fd_), "r");
  out_ = fdopen(dup(fd_), "w");
  // A type terminfo does not know is found by setupterm first: newterm would say the same but
  // lose the memory it took.
  if (terminfo::KnowsTerm(fd_) && in_ != nullptr && out_ != nullptr)
    screen_ = newterm(nullptr, out_, in_);
  if (screen_ == nullptr) {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    tcsetattr(fd_, TCSANOW, &saved);
    close(fd_);
    RemoveHandlers();
    throw TerminalError(UnknownTerminalMessage(std::getenv("TERM")));
  }
  if (!Usable(tigetstr("cup"))) {
    endwin();
    delscreen(screen_);
    std::fclose(in_);
    std::fclose(out_);
    tcsetattr(fd_, TCSANOW, &saved);
    close(fd_);
    RemoveHandlers();
    throw TerminalError("this terminal cannot place the cursor, so it cannot show the screen");
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  set_escdelay(25);  // Esc answers at once, and Esc then a key does not read as Alt+key
  refresh();         // ncurses's own start (alternate screen, keypad mode) goes out now

  for (const KnownSequence& k : kKnownSequences) {
    const std::string seq(k.bytes);
    if (key_defined(seq.c_str()) == 0) define_key(seq.c_str(), CursesCode(k));
  }
  WINDOW* pad = newpad(1, 1);
  keypad(pad, TRUE);
  nodelay(pad, TRUE);
  input_ = pad;

  const bool rgb = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
  renderer_ = CellRenderer(ChooseColourMode(tigetnum("colors"), rgb, Env("COLORTERM")),
                           NoColourAsked(Env("NO_COLOR")));
  picture_ = ChoosePictureMode(replies_, true);
  symbols_ = ChooseSymbolSet(Env("TERM"));
  if (picture_ == PictureMode::kBlocks) {
    // Symbol pictures are drawn by a program of ours beside this one; without it, none.
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string helper =
        n > 0 ? FindSymbolHelper(std::string(exe, static_cast<std::size_t>(n))) : std::string();
    if (helper.empty())
      picture_ = PictureMode::kNone;
    else
      symbol_helper_ = std::make_unique<SymbolHelper>(helper);
  }
  bgi_.SetDisplayAvailable(picture_ != PictureMode::kNone);

  // The PC's text cursor is a blinking underline; terminals that can shape theirs show it so.
  const std::string shape = Cap("Ss");
  if (!shape.empty() && !Cap("Se").empty()) Send(tiparm(shape.c_str(), 3));

  const std::string reset = "\x1b[0m\x1b[?25h" + Cap("Se") + Cap("rmkx") + Cap("rmcup");
  g_restore.reset_len = std::min(reset.size(), sizeof g_restore.reset);
  std::memcpy(g_restore.reset, reset.data(), g_restore.reset_len);
  g_restore.armed = 1;
}

Terminal::~Terminal() {
  g_restore.armed = 0;
  std::string bye = "\x1b[0m" + Cap("Se");
  if (picture_shown_ && picture_ == PictureMode::kKitty) bye += kKittyDeleteAll;
  Send(bye);
  delwin(static_cast<WINDOW*>(input_));
  endwin();
  delscreen(screen_);
  std::fclose(in_);
  std::fclose(out_);
  tcsetattr(fd_, TCSANOW, &g_restore.saved);
  RemoveHandlers();
  close(fd_);
}

void Terminal::Send(std::string_view bytes) {
  WriteAll(fd_, bytes);
}

void Terminal::ReadAvailable() {
  WINDOW* pad = static_cast<WINDOW*>(input_);
  std::vector<KeyEvent> events;
  for (;;) {
    wint_t ch = 0;
    const int r = wget_wch(pad, &ch);
    if (r == ERR) break;
    if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
      stale_ = true;
      renderer_.Invalidate();
      continue;
    }
    events.push_back(KeyEvent{r == KEY_CODE_YES, static_cast<std::uint32_t>(ch)});
  }
  DropTerminalReplies(events);
  for (const KeyEvent& e : events) {
    const DosKeys k = DosKeysFromCurses(e.function_key, e.code);
    for (int i = 0; i < k.count; ++i) keys_.push_back(k.codes[i]);
  }
  if (g_restore.resumed) {
    g_restore.resumed = 0;
    stale_ = true;
    renderer_.Invalidate();
  }
}

void Terminal::Pump(int timeout_ms) {
  const auto deadline =
      SteadyClock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    ReadAvailable();
    if (stale_) Present();
    if (!keys_.empty()) return;
    int wait = kResizeCheckMs;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
              .count();
      if (left <= 0) return;
      wait = static_cast<int>(std::min<long long>(left, kResizeCheckMs));
    }
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, wait);
    if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      ReadAvailable();
      // The terminal is gone (hung up while SIGHUP is ignored): nobody is left to answer.
      if (keys_.empty()) throw pc::ProgramExit{1};
    }
  }
}

int Terminal::ReadKey() {
  if (keys_.empty()) {
    Present();
    while (keys_.empty()) Pump(-1);
  }
  const int k = keys_.front();
  keys_.pop_front();
  if (hint_ == Hint::kShowing) {
    hint_ = Hint::kDone;
    stale_ = true;
  }
  return k;
}

bool Terminal::KeyPressed() {
  if (keys_.empty()) {
    Present(true);
    Pump(0);
  }
  return !keys_.empty();
}

void Terminal::Delay(int ms) {
  Present();
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
  // Keys typed meanwhile stay queued for the program; a resize is answered at once.
  for (;;) {
    // Rounded up: a pause never ends early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    if (left <= 0) return;
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left, kResizeCheckMs)));
    ReadAvailable();
    if (stale_) Present();
    if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
    // Input the decoder keeps (half an escape sequence) would wake poll again at once.
    if (r > 0 && keys_.empty()) usleep(5000);
  }
}

void Terminal::Present(bool from_poll) {
  winsize ws{};
  int cols = 80, rows = 25, xpixel = 0, ypixel = 0;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
    xpixel = ws.ws_xpixel;
    ypixel = ws.ws_ypixel;
  }
  if (cols != cols_ || rows != rows_) stale_ = true;
  // What a picture drawn next will be shown on: with symbols, a few pixels a cell.
  if (picture_ == PictureMode::kBlocks) {
    const CellRect pic = SymbolPictureCells(cols, rows, CellPixels(cols, rows, xpixel, ypixel));
    bgi_.SetDisplayCells(pic.width, pic.height);
  }
  if (bgi_.InGraphicsMode() && picture_ != PictureMode::kNone)
    PresentPicture(cols, rows, xpixel, ypixel, from_poll);
  else
    PresentText(cols, rows);
  cols_ = cols;
  rows_ = rows;
  stale_ = false;
}

void Terminal::PresentText(int cols, int rows) {
  if (picture_shown_) {
    // Back from graphics: the picture goes and the text screen is drawn whole.
    if (picture_ == PictureMode::kKitty) Send(kKittyDeleteAll);
    picture_shown_ = false;
    renderer_.Invalidate();
    stale_ = true;
  }
  const bool view = rows == pc::Crt::kRows - 1 && cols >= pc::Crt::kCols;
  if (view && hint_ == Hint::kNotYet) {
    hint_ = Hint::kShowing;
    stale_ = true;
  }
  if (!stale_ && crt_.Version() == crt_version_ && crt_.CursorCol() == cursor_col_ &&
      crt_.CursorRow() == cursor_row_)
    return;
  const int top = SlideView(view_, crt_);
  Send(renderer_.Render(TextFrame(crt_, cols, rows, top, view && hint_ == Hint::kShowing)));
  crt_version_ = crt_.Version();
  cursor_col_ = crt_.CursorCol();
  cursor_row_ = crt_.CursorRow();
}

Palette Terminal::PicturePalette() const {
  return renderer_.Monochrome() ? Greyed(bgi_.PaletteRgb()) : bgi_.PaletteRgb();
}

Size Terminal::CellPixels(int cols, int rows, int xpixel, int ypixel) const {
  // A cell's size in pixels, when the terminal tells it.
  Size cell{xpixel > 0 ? xpixel / cols : replies_.cell_w,
            ypixel > 0 ? ypixel / rows : replies_.cell_h};
  if (cell.w <= 0 || cell.h <= 0) cell = {};
  return cell;
}

void Terminal::PresentPicture(int cols, int rows, int xpixel, int ypixel, bool from_poll) {
  if (!stale_ && picture_shown_ && bgi_.Version() == bgi_version_) return;
  // The last picture goes when the program next waits for a key.
  const auto now = SteadyClock::now();
  if (from_poll && picture_shown_ && !stale_ && now - picture_time_ < kPollPicturePeriod) return;
  picture_time_ = now;
  const IndexedImage image{bgi_.Width(), bgi_.Height(), bgi_.Pixels()};
  Size cell = CellPixels(cols, rows, xpixel, ypixel);
  if (picture_ == PictureMode::kBlocks && (cols < kMinCols || rows < kMinRows)) {
    // Symbols need the text screen's size for the picture's words.
    Send(renderer_.Render(MessageFrame(TooSmallMessage(cols, rows), cols, rows)));
  } else if (picture_ == PictureMode::kBlocks) {
    const std::vector<pc::DrawnChar> text = bgi_.DrawnText();
    Send(renderer_.Render(SymbolFrame(
        image, PicturePalette(), cols, rows, text, cell, SymbolStyle{renderer_.Mode(), symbols_},
        [this](const SymbolRequest& request) { return symbol_helper_->Draw(request); })));
  } else {
    if (cell.w == 0) cell = {8, 16};
    // A sixel image larger than the terminal's limit is not shown at all.
    const Size limit =
        picture_ == PictureMode::kSixel ? Size{replies_.sixel_max_w, replies_.sixel_max_h} : Size{};
    const Placement at = PlacePicture(cols, rows, cell.w, cell.h, limit);
    std::string out = "\x1b[0m\x1b[?25l";
    if (picture_ == PictureMode::kKitty) out += kKittyDeleteAll;
    if (!picture_shown_ || stale_) out += "\x1b[40m\x1b[H\x1b[2J\x1b[0m";
    out += "\x1b[" + std::to_string(at.top + 1) + ';' + std::to_string(at.left + 1) + 'H';
    if (picture_ == PictureMode::kKitty) {
      out += EncodeKitty(image, PicturePalette(), at.cols, at.rows);
    } else {
      const std::vector<std::uint8_t> px = ScaleIndexed(image, at.pixels.w, at.pixels.h);
      out += EncodeSixel(IndexedImage{at.pixels.w, at.pixels.h, px}, PicturePalette());
    }
    Send(out);
    renderer_.Invalidate();  // the text screen is no longer what the renderer sent
  }
  picture_shown_ = true;
  bgi_version_ = bgi_.Version();
}

}  // namespace term
