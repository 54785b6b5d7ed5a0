#include "remind/reminders.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/command_args.h"
#include "app/command_line.h"
#include "app/command_place.h"
#include "app/data_folder.h"
#include "app/place_words.h"
#include "calendar/time_zone.h"
#include "pc/fd_out.h"
#include "pc/text_out.h"
#include "remind/announcement_text.h"
#include "remind/command_runner.h"
#include "remind/desktop_notifier.h"
#include "remind/schedule.h"
#include "timetable/export.h"
#include "timetable/prayer_events.h"

namespace vd {

namespace {

// The command line's text to one of this program's streams.
class StreamOut : public pc::TextOut {
 public:
  explicit StreamOut(std::ostream& stream) : stream_(stream) {}
  void Write(std::string_view text) override {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  void Flush() override { stream_.flush(); }

 private:
  std::ostream& stream_;
};

// The place with its settings, and the times announced there; what the run says goes to Err.
struct Setup {
  std::unique_ptr<StreamOut> Err;
  std::unique_ptr<PlaceRun> Run;
  ReminderChoice Choice;
};

std::string JoinedKeys(const std::vector<std::string_view>& keys) {
  std::string s;
  for (const std::string_view k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
  return s;
}

// The times EventsOf gives with these options (where the sun gives them).
std::vector<std::string_view> OfferedKeys(const ReportOptions& options) {
  const CalculationSettings& s = options.Calculation;
  std::vector<std::string_view> keys;
  for (const PrayerTime which : kPrayerTimes) {
    if (!TimeShown(options, which)) continue;
    if ((which == PrayerTime::kAsr1 && s.NextAsr != 1) ||
        (which == PrayerTime::kAsr2 && s.NextAsr != 2))
      continue;
    keys.push_back(TimeKey(which));
  }
  for (const ExtraTime which : kExtraTimes)
    if (s.ExtraTimes[static_cast<std::size_t>(which)]) keys.push_back(ExtraKey(which));
  return keys;
}

// The files and the command line read: throws UsageError for what cannot be used. An extra time
// that --only names is added to those of valdrune.conf.
Setup MakeSetup(const CommandArgs& a, const CommandContext& context, std::ostream& err) {
  Setup setup;
  setup.Choice = {a.only, a.before_MIN};
  CommandArgs more = a;
  std::array<bool, kExtraTimeCount> named{};
  bool extraNamed = false;
  for (const ExtraTime which : kExtraTimes) {
    bool& n = named[static_cast<std::size_t>(which)];
    n = std::find(a.only.begin(), a.only.end(), ExtraKey(which)) != a.only.end();
    extraNamed = extraNamed || n;
  }
  if (extraNamed) {
    // The extra times of valdrune.conf and the options, read quietly: what the files have to
    // say is said by the run below.
    pc::StringOut quiet;
    const std::array<bool, kExtraTimeCount> extra =
        PlaceRun(a, context, quiet).options().Calculation.ExtraTimes;
    std::string list;
    for (const ExtraTime which : kExtraTimes) {
      const auto i = static_cast<std::size_t>(which);
      if (extra[i] || named[i]) list += (list.empty() ? "" : ",") + std::string(ExtraKey(which));
    }
    more.settings.emplace_back("extra-times", list);
  }
  setup.Err = std::make_unique<StreamOut>(err);
  setup.Run = std::make_unique<PlaceRun>(more, context, *setup.Err);
  const std::vector<std::string_view> offered = OfferedKeys(setup.Run->options());
  for (const std::string& name : a.only)
    if (std::find(offered.begin(), offered.end(), name) == offered.end())
      throw UsageError{"--only: " + Quoted(name) + " is not one of the times announced here (" +
                       JoinedKeys(offered) + ")" +
                       (name.rfind("asr", 0) == 0 ? "; --asr 1 or 2 says which Asr counts" : "")};
  return setup;
}

std::int64_t Now_S() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

// The announcements of the days about now on the place's clock.
std::vector<Announcement> KnownAt(std::int64_t now_S, const Setup& setup) {
  const Place& place = setup.Run->place();
  const Date today =
      TodayAt(place, std::chrono::system_clock::time_point(std::chrono::seconds(now_S)));
  Almanac almanac = setup.Run->MakeAlmanac();
  std::vector<PrayerEvent> events;
  for (const CivilDate& date : DaysAround({today.year, today.month, today.day})) {
    if (date.Year < 1900 || date.Year > 2300) continue;
    const std::vector<PrayerEvent> day = EventsOf(almanac.DayOn(date), setup.Run->options());
    events.insert(events.end(), day.begin(), day.end());
  }
  return AnnouncementsOf(events, setup.Choice);
}

// What the program says as it starts waiting, and after SIGHUP: the place and what comes next.
void SayNext(const Setup& setup, const ReminderStep& step, const std::vector<Announcement>& known,
             std::ostream& err) {
  err << "valdrune-remind: reminders for " << setup.Run->place().Name;
  for (const Announcement& a : known)
    if (step.Next_S && a.At_S == *step.Next_S) {
      DueAnnouncement next{a, 0, false};
      err << "; the next: "
          << AnnouncementLine(next, setup.Run->place().Name,
                              setup.Run->options().Calculation.Clock12);
      break;
    }
  err << "\n" << std::flush;
}

bool ArmTimer(int timer, std::int64_t at_S) {
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(at_S);
  return timerfd_settime(timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

int RunReminders(const std::vector<std::string>& words, const std::filesystem::path& current,
                 std::ostream& err) {
  std::vector<std::string> args{"remind"};
  args.insert(args.end(), words.begin(), words.end());
  if (words.size() == 1 && (words[0] == "--version")) args = words;
  CommandArgs a;
  try {
    a = ParseCommandArgs(args);
  } catch (const UsageError& e) {
    err << "valdrune-remind: " << e.message << "\n";
    return 2;
  }
  if (a.help || a.version) {
    StreamOut out(std::cout), errors(err);
    const int code = RunCommandLine(args, CommandContext(current), out, errors);
    std::cout.flush();
    return code;
  }
  if (current.empty()) {
    err << "valdrune-remind: the current folder cannot be used (it may have been deleted); "
           "change to a folder that exists\n";
    return 1;
  }

  // The signals wait in a descriptor from now on, so one that comes during the set-up is taken
  // as soon as the program waits.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&signals, s);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  const Descriptor signalFd(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
  const Descriptor timer(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK));
  if (signalFd.get() < 0 || timer.get() < 0) {
    err << "valdrune-remind: the system's timers cannot be used: " << std::strerror(errno) << "\n";
    return 1;
  }

  const CommandContext context(DataFolderPlacesOf(current));
  Setup setup;
  try {
    // A town's name typed without quotes (SAO PAULO) is one place, as for every command.
    a = JoinPlaceWords(a, context);
    setup = MakeSetup(a, context, err);
    if (!a.exec.empty())
      if (const std::string problem = ProgramProblem(a.exec[0], std::getenv("PATH"));
          !problem.empty())
        throw UsageError{"--exec: " + problem};
  } catch (const UsageError& e) {
    err << "valdrune-remind: " << e.message << "\n";
    return 2;
  }
  if (const std::string& zone = setup.Run->place().Zone; !zone.empty() && !ZoneExists(zone))
    err << "valdrune-remind: the time zone " << Quoted(zone)
        << " is not in the system's time-zone database; the clock follows DATA.VLD and "
           "DEFAULTS.VLD\n";

  DesktopNotifier desktop(err);
  CommandRunner runner(a.exec, err);
  const bool bell = a.bell && ::isatty(STDOUT_FILENO);
  ReminderSchedule schedule(Now_S());
  bool sayNext = true;
  for (;;) {
    const std::int64_t now = Now_S();
    const std::vector<Announcement> known = KnownAt(now, setup);
    const ReminderStep step = schedule.Advance(now, known);
    const std::string& place = setup.Run->place().Name;
    const bool clock12 = setup.Run->options().Calculation.Clock12;
    for (const DueAnnouncement& due : step.Due) {
      const std::string line =
          AnnouncementLine(due, place, clock12) + (bell && !due.Missed ? "\a\n" : "\n");
      if (const int fault = pc::WriteAll(STDOUT_FILENO, line); fault != 0) {
        // A reader that went away ends it quietly, as it does the reports; anything else is said.
        if (fault != EPIPE)
          err << "valdrune-remind: cannot write to standard output: " << std::strerror(fault)
              << "\n";
        return 1;
      }
      if (due.Missed) continue;
      const bool at = due.What.Kind == Cue::kAt;
      desktop.Notify(NotificationOf(due.What, place, clock12),
                     {1, at ? "alarm-clock-elapsed" : "dialog-information", !a.exec.empty()});
      if (!a.exec.empty()) runner.Run(ExecEnvironment(due.What, place));
    }
    if (sayNext) SayNext(setup, step, known, err);
    sayNext = false;
    if (!ArmTimer(timer.get(), step.WakeAt_S)) {
      err << "valdrune-remind: the timer cannot be set: " << std::strerror(errno) << "\n";
      return 1;
    }

    // Wait for the timer (or a change of the clock, which cancels it), a signal or the bus.
    for (bool again = true; again;) {
      pollfd fds[3] = {{timer.get(), POLLIN, 0},
                       {signalFd.get(), POLLIN, 0},
                       {desktop.Fd(), desktop.Events(), 0}};
      const int ready = ::poll(fds, fds[2].fd < 0 ? 2 : 3, desktop.TimeoutMs());
      if (ready < 0 && errno != EINTR) {
        err << "valdrune-remind: poll: " << std::strerror(errno) << "\n";
        return 1;
      }
      if (fds[2].fd >= 0 && (ready == 0 || fds[2].revents != 0)) desktop.Process();
      if (fds[1].revents & POLLIN) {
        signalfd_siginfo info{};
        while (::read(signalFd.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
          if (info.ssi_signo == SIGTERM || info.ssi_signo == SIGINT) return 0;
          if (info.ssi_signo == SIGCHLD) runner.Reap();
          if (info.ssi_signo == SIGHUP) {
            try {
              Setup fresh = MakeSetup(a, context, err);
              setup = std::move(fresh);
              err << "valdrune-remind: valdrune.conf and the atlas read again\n";
              sayNext = true;
            } catch (const UsageError& e) {
              err << "valdrune-remind: on SIGHUP: " << e.message
                  << "; the place and settings read before stay\n";
            }
            err << std::flush;
            again = false;
          }
        }
      }
      if (fds[0].revents & POLLIN) {
        // An expiry, or ECANCELED when the clock was set: either way the days are looked at
        // again from the clock's new reading.
        std::uint64_t expiries = 0;
        if (::read(timer.get(), &expiries, sizeof expiries) < 0 && errno != ECANCELED &&
            errno != EAGAIN) {
          err << "valdrune-remind: the timer: " << std::strerror(errno) << "\n";
          return 1;
        }
        again = false;
      }
    }
  }
}

}  // namespace vd
