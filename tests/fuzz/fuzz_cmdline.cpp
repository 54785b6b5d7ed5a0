// The command line of the reports: valdrune day|month|qibla ARGS (or any command and options
// taken from the input). The input's first byte picks
// the command (or none: the first argument is then taken from the input as well) and the folder
// it runs in; the rest are the arguments, separated by NUL bytes as argv holds them. Checks the
// exit codes, that a usage error says so on standard error alone, that no control character of
// an argument reaches the terminal, and that the folder is left as it was.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "atlas/atlas_file.h"
#include "cmdline_scope.h"
#include "fuzz_check.h"
#include "pc/text_out.h"
#include "settings/defaults_file.h"
#include "shell/town_table.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

Snapshot Snap(const fs::path& folder) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(folder)) s[e.path().filename()] = Bytes(e.path());
  return s;
}

// A few towns that reach the corners of the computation: the midnight sun, the far south, a
// town on the date line, one with summer time, and a name that is the start of another.
std::vector<std::uint8_t> SmallAtlas() {
  auto table = std::make_unique<vd::TownTable>();
  struct Town {
    const char* name;
    double lat, lon, ref;
    int summer, height;
  };
  constexpr Town kTowns[] = {
      {"TROMSO", 69.65, 18.96, 15, 1, 10},    {"MCMURDO", -77.85, 166.67, 180, 0, 24},
      {"SUVA", -18.14, 178.44, 180, 0, 5},    {"LONDON", 51.51, -0.13, 0, 1, 11},
      {"LONDONDERRY", 55.0, -7.32, 0, 1, 8},  {"MAKKAH", 21.42, 39.83, 45, 0, 277},
      {"QUITO", -0.18, -78.47, -75, 0, 2850},
  };
  table->Towns[0] = vd::GreenwichTown();
  table->Towns[1] = vd::GreenwichTown();
  int n = 1;
  for (const Town& t : kTowns) {
    vd::TownRecord& r = table->Towns[static_cast<std::size_t>(++n)];
    r = vd::GreenwichTown();
    r.Name = t.name;
    r.Latitude = t.lat;
    r.Longitude = t.lon;
    r.ReferenceLongitude = t.ref;
    r.SummerTime = static_cast<std::int16_t>(t.summer);
    r.Height = static_cast<std::int16_t>(t.height);
  }
  table->TownCount = static_cast<std::int16_t>(n);
  return vd::SerializeAtlas(*table);
}

// Three folders made once: a small atlas with no defaults, the same atlas with black-and-white
// defaults that show every option, and an empty folder.
struct Folders {
  Folders() {
    char name[] = "/tmp/valdrune-fuzz-cmdline-XXXXXX";
    Check(::mkdtemp(name) != nullptr);
    root = name;
    const std::vector<std::uint8_t> atlas = SmallAtlas();
    for (int i = 0; i < 3; ++i) {
      paths[i] = root / std::to_string(i);
      fs::create_directory(paths[i]);
      if (i < 2) WriteFile(paths[i] / "DATA.VLD", atlas);
    }
    vd::DefaultsRecord r = vd::BuiltInDefaults();
    r.AsrOption = 3;
    r.FajrOption = 3;
    r.IshaOption = 3;
    r.MonitorType = 'B';
    r.CustomLine = "Fuzzed heading";
    const vd::DefaultsImage image = vd::EncodeDefaults(r);
    WriteFile(paths[1] / "DEFAULTS.VLD", {image.begin(), image.end()});
    for (int i = 0; i < 3; ++i) before[i] = Snap(paths[i]);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;
  fs::path root;
  fs::path paths[3];
  Snapshot before[3];
};

const Folders& TheFolders() {
  static const Folders folders;
  return folders;
}

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 32 && c != '\n') || u == 127;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Folders& folders = TheFolders();
  constexpr const char* kCommands[] = {"day", "month", "qibla"};
  const int pick = data[0] & 3;
  const int where = (data[0] >> 2) % 3;

  std::vector<std::string> args;
  if (pick < 3) args.emplace_back(kCommands[pick]);
  std::string current;
  bool any = false;
  for (std::size_t i = 1; i < size; ++i) {
    any = true;
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (any) args.push_back(current);
  if (args.size() > 8) args.resize(8);
  if (RunsOrWritesElsewhere(args)) return 0;

  pc::StringOut out, err;
  const int code = vd::RunCommandLine(args, folders.paths[where], out, err);
  // 1 only for a towns listing that matched nothing.
  Check(code == 0 || code == 2 || (code == 1 && !args.empty() && args[0] == "towns"));
  if (code == 2) {
    Check(out.str().empty());
    Check(err.str().rfind("valdrune: ", 0) == 0);
    Check(err.str().back() == '\n');
  } else {
    Check(!out.str().empty() || code == 1);
  }
  Check(!HasControl(err.str()));
  Check(Snap(folders.paths[where]) == folders.before[where]);
  return 0;
}
