// The DATA.VLD reader and the atlas editor on whatever it read. The input is a two-byte length L
// (little-endian), then L bytes of DATA.VLD, then keys for the atlas menu; once the keys run out
// every key is Esc, which ends any question, the view and the menu. Checks that every file gives
// sound towns that read back unchanged, and that a save always leaves a sound file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "atlas/atlas_file.h"
#include "atlas/atlas_menu.h"
#include "fuzz_check.h"
#include "pc/bgi.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/exit.h"
#include "pc/keyboard.h"
#include "pc/printer.h"
#include "pc/silent_devices.h"

namespace {

class FuzzKeyboard : public pc::Keyboard {
 public:
  explicit FuzzKeyboard(std::span<const std::uint8_t> keys) : keys_(keys) {}
  int ReadKey() override { return at_ < keys_.size() ? keys_[at_++] : pc::key::kEsc; }
  bool KeyPressed() override { return true; }

 private:
  std::span<const std::uint8_t> keys_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the reader took from a file must be sound and survive a round trip unchanged.
void CheckImage(std::span<const std::uint8_t> file) {
  const vd::AtlasImage image = vd::ParseAtlasImage(file);
  Check(image.towns.size() <= vd::TownTable::kCapacity);
  if (!image.damaged) {
    Check(static_cast<int>(image.towns.size()) == image.declaredCount);
    Check(vd::AtlasDamageMessages(image).empty());
  } else {
    Check(!vd::AtlasDamageMessages(image).empty());
  }
  for (const std::string& m : vd::AtlasDamageMessages(image)) Check(m.size() <= 45);

  auto table = std::make_unique<vd::TownTable>();
  table->Towns[0] = image.header;
  table->TownCount = static_cast<std::int16_t>(image.towns.size());
  for (std::size_t i = 0; i < image.towns.size(); ++i) {
    const vd::TownRecordBytes b = vd::EncodeTownRecord(image.towns[i]);
    Check(vd::TownRecordFault(b).empty());
    table->Towns[i + 1] = image.towns[i];
  }
  const std::vector<std::uint8_t> saved = vd::SerializeAtlas(*table);
  const vd::AtlasImage again = vd::ParseAtlasImage(saved);
  Check(!again.damaged && again.towns.size() == image.towns.size());
  Check(vd::SerializeAtlas(*table) == saved);
  if (file.size() >= vd::kTownRecordSize)
    Check(std::equal(saved.begin() + 2, saved.begin() + vd::kTownRecordSize, file.begin() + 2));

  vd::SortTowns(*table);
  std::vector<bool> seen(static_cast<std::size_t>(table->TownCount) + 1, false);
  for (int i = 1; i <= table->TownCount; ++i) {
    const int slot = table->SortIndex[static_cast<std::size_t>(i)];
    Check(slot >= 1 && slot <= table->TownCount && !seen[static_cast<std::size_t>(slot)]);
    seen[static_cast<std::size_t>(slot)] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::size_t declared = size >= 2 ? (input[0] | input[1] << 8) : 0;
  const std::size_t fileSize = std::min(declared, size - std::min<std::size_t>(size, 2));
  const auto file = input.subspan(std::min<std::size_t>(size, 2), fileSize);
  const auto keys = input.subspan(std::min<std::size_t>(size, 2) + fileSize);

  CheckImage(file);

  char folderTemplate[] = "/tmp/valdrune-fuzz-atlas-XXXXXX";
  if (::mkdtemp(folderTemplate) == nullptr) return 0;
  const std::filesystem::path folder = folderTemplate;
  const std::filesystem::path atlas = folder / "DATA.VLD";
  {
    std::ofstream out(atlas, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }

  pc::Crt crt;
  FuzzKeyboard keyboard(keys);
  pc::NoClock clock;
  pc::Bgi bgi;
  pc::NoPrinter printer;
  pc::Disk disk(folder);
  vd::Program p(vd::Devices{crt, keyboard, clock, bgi, printer, disk});
  p.g.MonitorType = (size & 1) ? 'B' : 'C';
  p.g.MenuChoice = vd::MainChoice::kAtlas;
  vd::AtlasMenu(p);
  Check(p.atlas.TownCount >= 0 && p.atlas.TownCount <= vd::TownTable::kCapacity);

  // Either nothing was saved, or the saved file is sound.
  const std::vector<std::uint8_t> after = Bytes(atlas);
  if (!std::equal(after.begin(), after.end(), file.begin(), file.end())) {
    const vd::AtlasImage image = vd::ParseAtlasImage(after);
    Check(!image.damaged);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
