#pragma once
// What the commands that save a graphics screen share: the screen drawn by the program's own code
// on a PC nobody watches, for the place of a command, as it stands when the program first waits
// for a key; the size asked for; the PNG written to its file.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_args.h"
#include "app/command_place.h"
#include "pc/bgi.h"
#include "pc/text_out.h"
#include "shell/program.h"

namespace vd {

struct PictureSize {
  int width = 0, height = 0;  // 0 x 0: the screen's own
};

// "WxH" of --size, each 16..8192; the screen's own size when the text is empty.
PictureSize ParsePictureSize(std::string_view text);

// The state of a program for the run's place, defaults and calculation, as a graphics command
// draws with it.
void SetCommandState(Program& p, const PlaceRun& run);

// The graphics screen that draw leaves on a PC nobody watches, with the disk in folder, as it
// stands when draw first reads a key in graphics mode (the keys come in turn, then Esc); none when
// no graphics screen came up.
std::optional<pc::Bgi> FirstGraphicsScreen(const std::filesystem::path& folder,
                                           std::deque<int> keys,
                                           const std::function<void(Program&)>& draw);

// The screen that draw leaves when it first waits for a key (the key is Space, then Esc), with
// the state of the run's place, defaults and calculation; none when no graphics screen came up.
std::optional<pc::Bgi> DrawCommandScreen(const PlaceRun& run,
                                         const std::function<void(Program&)>& draw);

// The screen as a PNG in the file at path, at size: 0 done, 1 when it cannot be written (said on
// err).
int WriteScreenPng(const pc::Bgi& screen, PictureSize size, const std::string& path,
                   pc::TextOut& err);

}  // namespace vd
