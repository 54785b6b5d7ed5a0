// The report commands on whatever DEFAULTS.VLD and DATA.VLD they find. The input is a two-byte
// length (little-endian) and that many bytes of DEFAULTS.VLD (none at all for the length 0xFFFF),
// the same for DATA.VLD, then one byte picking day, month or qibla and the arguments separated
// by NUL bytes; a place may be a town of the damaged atlas. Checks the exit codes, that nothing
// read from a file or an argument puts a control character on standard error or an escape on
// standard output, and that the folder is left as it was.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "cmdline_scope.h"
#include "fuzz_check.h"
#include "pc/text_out.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The next length-prefixed file of the input; false when the file is absent.
bool TakeFile(std::span<const std::uint8_t>& input, std::span<const std::uint8_t>& file) {
  if (input.size() < 2) {
    input = {};
    return false;
  }
  const std::size_t n = input[0] | input[1] << 8;
  input = input.subspan(2);
  if (n == 0xFFFF) return false;
  file = input.first(std::min(n, input.size()));
  input = input.subspan(file.size());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  std::span<const std::uint8_t> defaults, atlas;
  const bool haveDefaults = TakeFile(input, defaults);
  const bool haveAtlas = TakeFile(input, atlas);

  char name[] = "/tmp/valdrune-fuzz-cmdfiles-XXXXXX";
  if (::mkdtemp(name) == nullptr) return 0;
  const fs::path folder = name;
  if (haveDefaults) Write(folder / "DEFAULTS.VLD", defaults);
  if (haveAtlas) Write(folder / "DATA.VLD", atlas);

  constexpr const char* kCommands[] = {"day", "month", "qibla"};
  std::vector<std::string> args;
  if (!input.empty()) {
    args.emplace_back(kCommands[input[0] % 3]);
    std::string current;
    for (std::size_t i = 1; i < input.size(); ++i) {
      if (input[i] == 0) {
        args.push_back(current);
        current.clear();
      } else {
        current.push_back(static_cast<char>(input[i]));
      }
    }
    args.push_back(current);
  }
  if (args.size() > 8) args.resize(8);
  if (RunsOrWritesElsewhere(args)) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
  }

  pc::StringOut out, err;
  const int code = vd::RunCommandLine(args, folder, out, err);
  Check(code == 0 || code == 2);
  if (code == 2) Check(out.str().empty());
  if (code == 0) Check(!out.str().empty());
  for (char c : err.str()) {
    const auto u = static_cast<unsigned char>(c);
    Check((u >= 32 && u != 127) || c == '\n');
  }
  Check(out.str().find('\x1b') == std::string::npos);
  Check(Read(folder / "DEFAULTS.VLD") == Bytes(defaults.begin(), defaults.end()));
  Check(Read(folder / "DATA.VLD") == Bytes(atlas.begin(), atlas.end()));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  Check(entries == static_cast<std::size_t>(haveDefaults) + static_cast<std::size_t>(haveAtlas));

  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
