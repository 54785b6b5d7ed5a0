#include "term/keys.h"

#include <curses.h>

#include "pc/keyboard.h"
#include "term/cp437.h"

namespace term {
namespace {

constexpr DosKeys Char(int c) {
  return DosKeys{1, {c, 0}};
}
constexpr DosKeys Ext(int scan) {
  return DosKeys{2, {0, scan}};
}

}  // namespace

DosKeys DosKeysFromCurses(bool function_key, std::uint32_t code) {
  namespace k = pc::key;
  if (function_key) {
    const int c = static_cast<int>(code);
    if (c >= KEY_F(1) && c <= KEY_F(10)) return Ext(k::kF1 + (c - KEY_F(1)));
    switch (c) {
      case KEY_UP:
        return Ext(k::kUp);
      case KEY_DOWN:
        return Ext(k::kDown);
      case KEY_LEFT:
        return Ext(k::kLeft);
      case KEY_RIGHT:
        return Ext(k::kRight);
      case KEY_PPAGE:
      case KEY_A3:
        return Ext(k::kPgUp);
      case KEY_NPAGE:
      case KEY_C3:
        return Ext(k::kPgDn);
      case KEY_HOME:
      case KEY_A1:
        return Ext(k::kHome);
      case KEY_END:
      case KEY_C1:
        return Ext(k::kEnd);
      case KEY_IC:
        return Ext(k::kIns);
      case KEY_DC:
        return Ext(k::kDel);
      case KEY_ENTER:
        return Char(k::kEnter);
      case KEY_BACKSPACE:
        return Char(k::kBackspace);
      default:
        return {};
    }
  }
  switch (code) {
    case 0:
      return {};  // would read as the prefix of an extended key
    case 10:
    case 13:
      return Char(k::kEnter);
    case 8:
    case 127:
      return Char(k::kBackspace);
    default:
      break;
  }
  const int byte = Cp437FromUnicode(static_cast<char32_t>(code));
  if (byte < 0) return {};
  return Char(byte);
}

namespace {

bool IsChar(const KeyEvent& e, char c) {
  return !e.function_key && e.code == static_cast<unsigned char>(c);
}
bool IsParam(const KeyEvent& e) {
  return !e.function_key && ((e.code >= '0' && e.code <= '9') || e.code == ';');
}

// Length of the reply starting at events[i], or 0 when none starts there.
std::size_t ReplyAt(const std::vector<KeyEvent>& ev, std::size_t i) {
  const std::size_t n = ev.size();
  if (i + 2 >= n || !IsChar(ev[i], '\x1b')) return 0;
  if (IsChar(ev[i + 1], '[') && (IsChar(ev[i + 2], '?') || IsChar(ev[i + 2], '6'))) {
    // ESC [ ? ... c (device attributes), ESC [ ? ... S (sixel geometry), ESC [ 6 ; ... t.
    const bool query = IsChar(ev[i + 2], '?');
    std::size_t j = i + 3;
    if (!query && !(j < n && IsChar(ev[j], ';'))) return 0;
    while (j < n && IsParam(ev[j])) ++j;
    if (j >= n) return 0;
    const bool ends = query ? IsChar(ev[j], 'c') || IsChar(ev[j], 'S') : IsChar(ev[j], 't');
    return ends ? j + 1 - i : 0;
  }
  if (IsChar(ev[i + 1], '_') && IsChar(ev[i + 2], 'G')) {
    for (std::size_t j = i + 3; j + 1 < n; ++j)
      if (IsChar(ev[j], '\x1b') && IsChar(ev[j + 1], '\\')) return j + 2 - i;
  }
  return 0;
}

}  // namespace

void DropTerminalReplies(std::vector<KeyEvent>& events) {
  std::vector<KeyEvent> kept;
  kept.reserve(events.size());
  for (std::size_t i = 0; i < events.size();) {
    const std::size_t len = ReplyAt(events, i);
    if (len > 0) {
      i += len;
    } else {
      kept.push_back(events[i++]);
    }
  }
  events.swap(kept);
}

namespace {

// The start of an answer cut off at the end of what was read: ESC [, ESC [ ? or ESC [ 6 ; with
// parameters, or ESC _ G without its end.
bool CutAnswerAt(const std::vector<KeyEvent>& ev, std::size_t i) {
  const std::size_t n = ev.size();
  if (i + 1 >= n || !IsChar(ev[i], '\x1b')) return false;
  if (IsChar(ev[i + 1], '_')) {
    for (std::size_t j = i + 2; j < n; ++j)
      if (IsChar(ev[j], '\x1b')) return false;
    return true;
  }
  if (!IsChar(ev[i + 1], '[')) return false;
  std::size_t j = i + 2;
  if (j < n && IsChar(ev[j], '?')) {
    ++j;
  } else if (j < n && IsChar(ev[j], '6')) {
    if (j + 1 < n && !IsChar(ev[j + 1], ';')) return false;
    ++j;
  }
  while (j < n && IsParam(ev[j])) ++j;
  return j == n;
}

}  // namespace

std::vector<KeyEvent> KeyEventsFromBytes(std::string_view bytes) {
  std::vector<KeyEvent> chars;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    std::uint32_t code = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra ? b & 0x1Fu : b;
    ++i;
    for (; extra > 0 && i < bytes.size(); --extra, ++i)
      code = code << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    if (extra == 0 && (b < 0x80 || b >= 0xC0)) chars.push_back(KeyEvent{false, code});
  }
  DropTerminalReplies(chars);
  for (std::size_t i = 0; i < chars.size(); ++i)
    if (CutAnswerAt(chars, i)) {
      chars.resize(i);
      break;
    }
  std::vector<KeyEvent> keys;
  for (std::size_t i = 0; i < chars.size();) {
    const KnownSequence* match = nullptr;
    if (IsChar(chars[i], '\x1b'))
      for (const KnownSequence& k : kKnownSequences) {
        if (i + k.bytes.size() > chars.size()) continue;
        bool same = true;
        for (std::size_t j = 0; j < k.bytes.size() && same; ++j)
          same = IsChar(chars[i + j], k.bytes[j]);
        if (same) match = &k;
      }
    if (match) {
      keys.push_back(KeyEvent{true, static_cast<std::uint32_t>(CursesCode(*match))});
      i += match->bytes.size();
    } else {
      keys.push_back(chars[i++]);
    }
  }
  return keys;
}

int CursesCode(const KnownSequence& s) {
  switch (s.key) {
    case Named::kUp:
      return KEY_UP;
    case Named::kDown:
      return KEY_DOWN;
    case Named::kLeft:
      return KEY_LEFT;
    case Named::kRight:
      return KEY_RIGHT;
    case Named::kPgUp:
      return KEY_PPAGE;
    case Named::kPgDn:
      return KEY_NPAGE;
    case Named::kHome:
      return KEY_HOME;
    case Named::kEnd:
      return KEY_END;
    case Named::kIns:
      return KEY_IC;
    case Named::kDel:
      return KEY_DC;
    case Named::kEnter:
      return KEY_ENTER;
    case Named::kF1:
      return KEY_F(1) + s.f;
  }
  return 0;
}

}  // namespace term
