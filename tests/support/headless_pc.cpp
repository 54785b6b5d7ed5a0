#include "support/headless_pc.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vt {

ScriptKeyboard& ScriptKeyboard::Text(std::string_view text) {
  for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  return *this;
}

ScriptKeyboard& ScriptKeyboard::Key(int code) {
  keys_.push_back(code);
  return *this;
}

ScriptKeyboard& ScriptKeyboard::Ext(int scan) {
  keys_.push_back(0);
  keys_.push_back(scan);
  return *this;
}

int ScriptKeyboard::ReadKey() {
  if (keys_.empty()) throw KeysExhausted();
  const int k = keys_.front();
  keys_.pop_front();
  ++consumed_;
  idle_polls_ = 0;
  return k;
}

bool ScriptKeyboard::KeyPressed() {
  if (!keys_.empty()) return true;
  // A loop that polls forever with nothing left to read would hang the test.
  if (++idle_polls_ > 1000000) throw KeysExhausted();
  return false;
}

namespace {
class FakeTextJob : public pc::TextSink {
 public:
  explicit FakeTextJob(FakePrinter& printer) : printer_(printer) {}
  bool Write(std::string_view bytes) override {
    text_.append(bytes);
    return !printer_.fail_writes;
  }
  bool Close() override {
    printer_.text_jobs.push_back(text_);
    return !printer_.fail_writes;
  }

 private:
  FakePrinter& printer_;
  std::string text_;
};
}  // namespace

std::unique_ptr<pc::TextSink> FakePrinter::OpenText() {
  return std::make_unique<FakeTextJob>(*this);
}

std::filesystem::path MakeTempFolder(std::string_view prefix) {
  std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  if (mkdtemp(name.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  return name;
}

ScratchFolder::ScratchFolder() : path_(MakeTempFolder("valdrune-test-")) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

HeadlessPc::HeadlessPc()
    : disk(folder.Path()), program(vd::Devices{crt, keys, clock, bgi, printer, disk}) {}

std::string HeadlessPc::Row(int r) const {
  return Text(1, r, pc::Crt::kCols);
}

std::string HeadlessPc::Text(int c1, int r, int c2) const {
  std::string s;
  for (int c = c1; c <= c2; ++c) s.push_back(static_cast<char>(crt.At(c, r).ch));
  return s;
}

std::string HeadlessPc::Dump() const {
  std::string out = "screen:\n";
  for (int r = 1; r <= pc::Crt::kRows; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + Row(r) + "|\n";
  }
  out += "backgrounds:\n";
  for (int r = 1; r <= pc::Crt::kRows; ++r) {
    for (int c = 1; c <= pc::Crt::kCols; ++c) out.push_back(static_cast<char>('0' + Bg(c, r)));
    out += "\n";
  }
  return out;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vt
