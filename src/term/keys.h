#pragma once
// Terminal keys as ncurses decodes them, turned into the PC's keys: a character, or 0 followed by
// the scan code of an extended key.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace term {

struct DosKeys {
  int count = 0;  // 0 when the key means nothing to the program
  int codes[2] = {0, 0};
  bool operator==(const DosKeys&) const = default;
};

// function_key: wget_wch said KEY_CODE_YES, code is a KEY_* constant; otherwise code is the
// Unicode character typed.
DosKeys DosKeysFromCurses(bool function_key, std::uint32_t code);

// One event of ncurses's key decoding.
struct KeyEvent {
  bool function_key = false;
  std::uint32_t code = 0;
  bool operator==(const KeyEvent&) const = default;
};

// Removes answers to the start-up question that came too late (a slow remote link) and so reached
// the key decoder: device attributes (ESC [ ? ... c), sixel geometry (ESC [ ? ... S), cell size
// (ESC [ 6 ; ... t) and kitty graphics replies (ESC _ G ... ESC \). Left in, their Esc would
// abandon whatever the program was doing.
void DropTerminalReplies(std::vector<KeyEvent>& events);

// The keys typed while the start-up question waited, from the bytes read then (before ncurses
// decodes keys): the answers left out, an answer cut off at the end dropped, the sequences of
// kKnownSequences decoded to their keys, the rest characters (UTF-8) in order.
std::vector<KeyEvent> KeyEventsFromBytes(std::string_view bytes);

// Sequences that terminals send for these keys whatever their terminfo entry says (a terminal
// multiplexer or emulator of another family under TERM=xterm-256color, the Linux console).
// The front end teaches ncurses those that the entry leaves unbound.
enum class Named { kUp, kDown, kLeft, kRight, kPgUp, kPgDn, kHome, kEnd, kIns, kDel, kEnter, kF1 };
struct KnownSequence {
  std::string_view bytes;
  Named key;
  int f = 0;  // for kF1: 0 for F1 .. 9 for F10
};
inline constexpr std::array<KnownSequence, 40> kKnownSequences = {{
    {"\x1b[A", Named::kUp},      {"\x1bOA", Named::kUp},      {"\x1b[B", Named::kDown},
    {"\x1bOB", Named::kDown},    {"\x1b[D", Named::kLeft},    {"\x1bOD", Named::kLeft},
    {"\x1b[C", Named::kRight},   {"\x1bOC", Named::kRight},   {"\x1b[5~", Named::kPgUp},
    {"\x1b[6~", Named::kPgDn},   {"\x1b[1~", Named::kHome},   {"\x1b[7~", Named::kHome},
    {"\x1b[H", Named::kHome},    {"\x1bOH", Named::kHome},    {"\x1b[4~", Named::kEnd},
    {"\x1b[8~", Named::kEnd},    {"\x1b[F", Named::kEnd},     {"\x1bOF", Named::kEnd},
    {"\x1b[2~", Named::kIns},    {"\x1b[3~", Named::kDel},    {"\x1bOM", Named::kEnter},
    {"\x1bOP", Named::kF1, 0},   {"\x1bOQ", Named::kF1, 1},   {"\x1bOR", Named::kF1, 2},
    {"\x1bOS", Named::kF1, 3},   {"\x1b[11~", Named::kF1, 0}, {"\x1b[12~", Named::kF1, 1},
    {"\x1b[13~", Named::kF1, 2}, {"\x1b[14~", Named::kF1, 3}, {"\x1b[15~", Named::kF1, 4},
    {"\x1b[17~", Named::kF1, 5}, {"\x1b[18~", Named::kF1, 6}, {"\x1b[19~", Named::kF1, 7},
    {"\x1b[20~", Named::kF1, 8}, {"\x1b[21~", Named::kF1, 9}, {"\x1b[[A", Named::kF1, 0},
    {"\x1b[[B", Named::kF1, 1},  {"\x1b[[C", Named::kF1, 2},  {"\x1b[[D", Named::kF1, 3},
    {"\x1b[[E", Named::kF1, 4},
}};

// The ncurses key code of a named key.
int CursesCode(const KnownSequence& s);

}  // namespace term
