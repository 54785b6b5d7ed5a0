// What the terminal sends: answers to the start-up question and keys typed while it waits, as
// any bytes. The answers give sizes that are positive or not told, a picture mode the table
// knows; the keys give events whose PC keys are none, one, or 0 and a scan code, and dropping
// late answers from the events only ever takes some away.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "term/capabilities.h"
#include "term/keys.h"

namespace {

void CheckKeys(const term::DosKeys& k) {
  Check(k.count >= 0 && k.count <= 2);
  if (k.count == 2) Check(k.codes[0] == 0 && k.codes[1] > 0 && k.codes[1] < 256);
  if (k.count == 1) Check(k.codes[0] > 0 && k.codes[0] < 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const term::Replies r = term::ParseReplies(bytes);
  Check(r.cell_w >= 0 && r.cell_h >= 0 && (r.cell_w == 0) == (r.cell_h == 0));
  Check(r.sixel_max_w > 0 && r.sixel_max_h > 0);
  Check(!r.sixel || r.device_attributes);
  for (bool cursor : {false, true}) {
    const term::PictureMode m = term::ChoosePictureMode(r, cursor);
    Check(m == term::PictureMode::kNone || m == term::PictureMode::kBlocks ||
          m == term::PictureMode::kSixel || m == term::PictureMode::kKitty);
    Check(cursor || m == term::PictureMode::kNone);
  }

  const std::vector<term::KeyEvent> events = term::KeyEventsFromBytes(bytes);
  Check(events.size() <= bytes.size());
  for (const term::KeyEvent& e : events) CheckKeys(term::DosKeysFromCurses(e.function_key, e.code));

  // The bytes as ncurses would hand them over one by one, late answers among them.
  std::vector<term::KeyEvent> raw;
  for (unsigned char c : bytes) raw.push_back({false, c});
  const std::size_t before = raw.size();
  term::DropTerminalReplies(raw);
  Check(raw.size() <= before);
  for (const term::KeyEvent& e : raw) CheckKeys(term::DosKeysFromCurses(e.function_key, e.code));
  // Any code ncurses may give, as a function key and as a character.
  if (size >= 4) {
    const std::uint32_t code = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                               std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    CheckKeys(term::DosKeysFromCurses(true, code));
    CheckKeys(term::DosKeysFromCurses(false, code));
  }
  return 0;
}
