#pragma once
// What the terminal can do, asked once at start: picture protocols and colour depth.

#include <string_view>

#include "term/renderer.h"

namespace term {

// Sent once at start: a kitty graphics query, the cell size in pixels, then the primary device
// attributes. Every terminal answers the last, so its reply ends the wait early.
inline constexpr std::string_view kCapabilityQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c";

struct Replies {
  bool device_attributes = false;  // the terminal answered the last query
  bool sixel = false;              // attribute 4 in the device attributes
  bool kitty = false;              // the kitty query was answered OK
  int cell_w = 0, cell_h = 0;      // pixels, 0 when not told
  bool operator==(const Replies&) const = default;
};

Replies ParseReplies(std::string_view bytes);

enum class PictureMode { kNone, kBlocks, kSixel, kKitty };

// The best picture protocol the terminal offers; blocks need only cursor positioning.
PictureMode ChoosePictureMode(const Replies& replies, bool can_position_cursor);

// colours: terminfo's colour count; rgb: terminfo says direct colour (RGB or Tc); colorterm: the
// COLORTERM variable, "truecolor" or "24bit" where the terminal has direct colour.
ColourMode ChooseColourMode(int colours, bool rgb, std::string_view colorterm);

}  // namespace term
