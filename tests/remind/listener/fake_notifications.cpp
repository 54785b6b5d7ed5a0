// A stand-in for the desktop's notification service on a test's private session bus: it owns
// org.freedesktop.Notifications, answers Notify as a server does (a new id) and writes each call
// as one JSON line on stdout with the moment it arrived (CLOCK_REALTIME, seconds since 1970):
//   {"time": 1767225600.123, "app": ..., "icon": ..., "summary": ..., "body": ...,
//    "hints": {"urgency": 1, "sound-name": "...", ...}, "expire": -1}
// It writes "ready" once it owns the name, and runs until killed.

#include <systemd/sd-bus.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Json(const char* text) {
  std::string s = "\"";
  for (const char* c = text; c && *c; ++c) {
    if (*c == '"' || *c == '\\') {
      s += '\\';
      s += *c;
    } else if (static_cast<unsigned char>(*c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", *c);
      s += escaped;
    } else {
      s += *c;
    }
  }
  return s + "\"";
}

// One hint's value as JSON; types other than those the notifications protocol gives its hints are
// skipped.
int ReadHint(sd_bus_message* m, std::string& out) {
  char type = 0;
  const char* contents = nullptr;
  int r = sd_bus_message_peek_type(m, &type, &contents);
  if (r < 0) return r;
  if ((r = sd_bus_message_enter_container(m, 'v', contents)) < 0) return r;
  const std::string c = contents ? contents : "";
  if (c == "y") {
    std::uint8_t v = 0;
    r = sd_bus_message_read(m, "y", &v);
    out = std::to_string(v);
  } else if (c == "b") {
    int v = 0;
    r = sd_bus_message_read(m, "b", &v);
    out = v ? "true" : "false";
  } else if (c == "s") {
    const char* v = nullptr;
    r = sd_bus_message_read(m, "s", &v);
    out = Json(v);
  } else if (c == "i") {
    std::int32_t v = 0;
    r = sd_bus_message_read(m, "i", &v);
    out = std::to_string(v);
  } else {
    r = sd_bus_message_skip(m, contents);
    out = "null";
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

int Notify(sd_bus_message* m, void* userdata, sd_bus_error*) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
  std::uint32_t replaces = 0;
  int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
  if (r >= 0) r = sd_bus_message_skip(m, "as");
  std::string hints;
  if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "{sv}");
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* key = nullptr;
    std::string value;
    if ((r = sd_bus_message_read(m, "s", &key)) < 0) break;
    if ((r = ReadHint(m, value)) < 0) break;
    hints += (hints.empty() ? "" : ", ") + Json(key) + ": " + value;
    r = sd_bus_message_exit_container(m);
  }
  if (r >= 0) r = sd_bus_message_exit_container(m);
  std::int32_t expire = 0;
  if (r >= 0) r = sd_bus_message_read(m, "i", &expire);
  if (r < 0) return r;
  std::printf(
      "{\"time\": %lld.%06ld, \"app\": %s, \"icon\": %s, \"summary\": %s, \"body\": %s, "
      "\"hints\": {%s}, \"expire\": %d}\n",
      static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, Json(app).c_str(), Json(icon).c_str(),
      Json(summary).c_str(), Json(body).c_str(), hints.c_str(), expire);
  std::fflush(stdout);
  auto* id = static_cast<std::uint32_t*>(userdata);
  return sd_bus_reply_method_return(m, "u", ++*id);
}

int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "as", 2, "body", "sound");
}

int Information(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "ssss", "fake_notifications", "valdrune tests", "1", "1.2");
}

int Close(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", Information, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

int main() {
  sd_bus* bus = nullptr;
  std::uint32_t id = 0;
  int r = sd_bus_open_user(&bus);
  if (r >= 0)
    r = sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", kVtable, &id);
  if (r >= 0) r = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0);
  if (r < 0) {
    std::fprintf(stderr, "fake_notifications: %s\n", std::strerror(-r));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    r = sd_bus_process(bus, nullptr);
    if (r < 0) break;
    if (r > 0) continue;
    if ((r = sd_bus_wait(bus, UINT64_MAX)) < 0) break;
  }
  std::fprintf(stderr, "fake_notifications: %s\n", std::strerror(-r));
  return 1;
}
