// The values of the environment the program reads, as any bytes: the input is the values of
// VALDRUNE_HOME, XDG_DATA_HOME, HOME, SOURCE_DATE_EPOCH, COLORTERM, TERM, TMUX and STY, separated
// by NUL bytes (which no value can hold), and a last byte for terminfo's colour count.
// VALDRUNE_PRINTER is a path taken as it is, with nothing to parse. SOURCE_DATE_EPOCH is used
// exactly when it is digits within range, and is said otherwise; the user's folders are absolute
// or none; a colour depth and a multiplexer answer come from any text.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/data_folder.h"
#include "app/source_date_epoch.h"
#include "fuzz_check.h"
#include "term/capabilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> v;
  for (std::size_t at = 0; v.size() < 8;) {
    const std::size_t end = std::min(input.find('\0', at), input.size());
    v.emplace_back(input.substr(std::min(at, input.size()), end - std::min(at, input.size())));
    at = end + 1;
  }
  const std::string &valdruneHome = v[0], &xdg = v[1], &home = v[2], &epoch = v[3],
                    &colorterm = v[4], &termName = v[5], &tmux = v[6], &sty = v[7];

  const vd::SourceDateEpoch e = vd::ParseSourceDateEpoch(epoch.c_str());
  bool digits = !epoch.empty();
  std::int64_t value = 0;  // saturated just past the limit
  for (char c : epoch) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) value = std::min(value * 10 + (c - '0'), vd::kLatestSourceDateEpoch_S + 1);
  }
  if (e.stamp) {
    Check(digits && e.fault.empty());
    Check(std::chrono::duration_cast<std::chrono::seconds>(e.stamp->time_since_epoch()).count() ==
          value);
  } else {
    Check(!digits || value > vd::kLatestSourceDateEpoch_S);
    Check(e.fault.empty() == epoch.empty());
    for (char c : e.fault) Check(static_cast<unsigned char>(c) >= 32 && c != 127);
  }

  const vd::DataFolderPlaces places = vd::UserDataPlaces("/work", valdruneHome, xdg, home);
  Check(places.Current == "/work");
  Check(places.ValdruneHome.empty() == valdruneHome.empty());
  Check(places.UserData.empty() || places.UserData.filename() == "valdrune");
  Check(places.Installed.empty());

  const int colours = size > 0 ? static_cast<int>(data[size - 1]) - 16 : 8;
  for (bool rgb : {false, true}) {
    const term::ColourMode m = term::ChooseColourMode(colours, rgb, colorterm);
    Check(!rgb || m == term::ColourMode::kDirect);
    if (colorterm == "truecolor" || colorterm == "24bit") Check(m == term::ColourMode::kDirect);
  }
  if (!tmux.empty() || !sty.empty()) Check(term::InsideMultiplexer(tmux, sty, termName));
  return 0;
}
