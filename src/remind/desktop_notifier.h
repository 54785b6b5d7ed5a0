#pragma once
// Desktop notifications: org.freedesktop.Notifications.Notify on the user's session bus, through
// sd-bus. Calls go out without waiting for their answers, which the program's loop takes in when
// the bus's descriptor is ready. A bus or a notification service that is not there is said once
// on err (again only after a notification got through), and the calls after it try anew.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "remind/announcement_text.h"

struct sd_bus;

namespace vd {

// The hints of the desktop notifications protocol that an announcement sets.
struct NotificationHints {
  std::uint8_t Urgency = 1;  // 0 low, 1 normal, 2 critical
  std::string SoundName;     // a name of the freedesktop sound names; none when empty
  bool SuppressSound = false;
};

class DesktopNotifier {
 public:
  // Connects to the session bus at once, so that a missing one is said when the program starts.
  explicit DesktopNotifier(std::ostream& err);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  void Notify(const NotificationText& text, const NotificationHints& hints);

  // For poll: the bus's descriptor (-1 without a bus), the events it waits for and the
  // milliseconds until sd-bus needs to run (-1: no limit).
  int Fd() const;
  short Events() const;
  int TimeoutMs() const;
  // Takes in what the bus has: answers, errors, a connection that ended.
  void Process();
  // The answer to a notification: empty when it got through, else what the service said.
  void Answered(const std::string& problem);

 private:
  bool Connect();
  void Drop(int fault, const char* what);
  void Problem(const std::string& text);

  std::ostream& err_;
  sd_bus* bus_ = nullptr;
  bool said_ = false;
};

}  // namespace vd
