#pragma once
// The headless PC for screen tests: a scripted keyboard that throws when it runs dry (a test can
// never hang), a virtual clock, a scratch working folder, and screen dumps for failure messages.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "shell/program.h"

namespace vt {

struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran dry") {}
};

class ScriptKeyboard : public pc::Keyboard {
 public:
  // Literal characters, each one key.
  ScriptKeyboard& Text(std::string_view text);
  ScriptKeyboard& Key(int code);
  ScriptKeyboard& Ext(int scan);  // 0 then the scan code
  ScriptKeyboard& Enter() { return Key(pc::key::kEnter); }
  ScriptKeyboard& Esc() { return Key(pc::key::kEsc); }
  ScriptKeyboard& Space() { return Key(pc::key::kSpace); }
  ScriptKeyboard& Up() { return Ext(pc::key::kUp); }
  ScriptKeyboard& Down() { return Ext(pc::key::kDown); }
  ScriptKeyboard& Left() { return Ext(pc::key::kLeft); }
  ScriptKeyboard& Right() { return Ext(pc::key::kRight); }
  ScriptKeyboard& PgUp() { return Ext(pc::key::kPgUp); }
  ScriptKeyboard& PgDn() { return Ext(pc::key::kPgDn); }

  int ReadKey() override;
  bool KeyPressed() override;
  std::size_t Remaining() const { return keys_.size(); }
  std::size_t Consumed() const { return consumed_; }

 private:
  std::deque<int> keys_;
  std::size_t consumed_ = 0;
  long idle_polls_ = 0;
};

class VirtualClock : public pc::Clock {
 public:
  void Delay(int ms) override {
    now_ms += ms;
    delays.push_back(ms);
  }
  std::int64_t now_ms = 0;
  std::vector<int> delays;
};

// A new, empty folder under the system's temp folder whose name begins with prefix.
std::filesystem::path MakeTempFolder(std::string_view prefix);

// A fresh scratch folder under the system's temp folder, removed when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A printer for tests: ready or not as the test says; keeps every text job and the raw bytes.
class FakePrinter : public pc::Printer {
 public:
  bool Ready() override { return ready; }
  std::unique_ptr<pc::TextSink> OpenText() override;
  bool WriteRaw(std::string_view bytes) override {
    raw.append(bytes);
    return !fail_writes;
  }
  bool EndRaw() override {
    ++raw_jobs;
    return !fail_writes;
  }
  bool ready = false;
  bool fail_writes = false;
  std::vector<std::string> text_jobs;  // one entry per closed text job
  std::string raw;
  int raw_jobs = 0;
};

class HeadlessPc {
 public:
  HeadlessPc();
  pc::Crt crt;
  ScriptKeyboard keys;
  VirtualClock clock;
  pc::Bgi bgi;
  FakePrinter printer;
  ScratchFolder folder;
  pc::Disk disk;
  vd::Program program;

  // Row r (1-based) of the screen as text, 80 characters.
  std::string Row(int r) const;
  // Columns c1..c2 of row r.
  std::string Text(int c1, int r, int c2) const;
  int Fg(int c, int r) const { return crt.At(c, r).attr & 0x0F; }
  int Bg(int c, int r) const { return (crt.At(c, r).attr >> 4) & 0x07; }
  // The whole screen as text, then a map of background colours, for failure messages.
  std::string Dump() const;
};

// Bytes of a file, and writing a file, for fixtures.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vt
