#include "atlas/zone_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>

#include "atlas/atlas_file.h"

namespace vd {

namespace {

constexpr std::string_view kMark = "#ZONES.VLD 2";
constexpr std::string_view kBeforeLine = "#before";
constexpr std::string_view kEndLine = "#end";
constexpr std::string_view kHeader =
    "# Time zones of the towns of DATA.VLD: the town's name, a tab, its zone in the time-zone "
    "database, a tab, the fingerprint of the town's record";
constexpr std::size_t kFingerprintDigits = 16;

bool PlainZoneText(std::string_view zone) {
  if (zone.empty() || zone.size() > kLongestZone) return false;
  for (char c : zone) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 127) return false;
  }
  return true;
}

std::optional<std::uint64_t> Hex(std::string_view text) {
  if (text.size() != kFingerprintDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::string HexText(std::uint64_t value) {
  std::string s(kFingerprintDigits, '0');
  for (std::size_t i = kFingerprintDigits; i-- > 0; value >>= 4)
    s[i] = "0123456789abcdef"[value & 0xF];
  return s;
}

bool HasZone(const TownTable& table) {
  for (int i = 1; i <= table.TownCount; ++i)
    if (!table.Towns[static_cast<std::size_t>(i)].Zone.empty()) return true;
  return false;
}

std::string LineOf(const TownRecord& town) {
  return town.Name.str() + "\t" + town.Zone + "\t" + HexText(TownFingerprint(town));
}

}  // namespace

std::uint64_t TownFingerprint(const TownRecord& town) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::uint8_t b : EncodeTownRecord(town)) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

namespace {

// A sound line's parts, in the line's own bytes.
struct ZoneLineParts {
  std::string_view town, zone;
  std::optional<std::uint64_t> fingerprint;
};

std::optional<ZoneLineParts> ZoneLinePartsOf(std::string_view line) {
  if (line.empty() || line[0] == '#') return std::nullopt;
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0 || tab > 15) return std::nullopt;
  ZoneLineParts z{line.substr(0, tab), line.substr(tab + 1), std::nullopt};
  if (const std::size_t second = z.zone.find('\t'); second != std::string_view::npos) {
    z.fingerprint = Hex(z.zone.substr(second + 1));
    if (!z.fingerprint) return std::nullopt;
    z.zone = z.zone.substr(0, second);
  }
  for (char c : z.town)
    if (static_cast<unsigned char>(c) < ' ') return std::nullopt;
  if (!PlainZoneText(z.zone)) return std::nullopt;
  return z;
}

ZoneLine ZoneLineOf(const ZoneLineParts& z) {
  return {std::string(z.town), std::string(z.zone), z.fingerprint};
}

}  // namespace

std::optional<ZoneLine> ParseZoneLine(std::string_view line) {
  const std::optional<ZoneLineParts> z = ZoneLinePartsOf(line);
  if (!z) return std::nullopt;
  return ZoneLineOf(*z);
}

namespace {

// The lines of a ZONES.VLD in order, into its text. With a town named, a file of the marked form
// gives only that town's lines: the others are passed over unread, and only what concerns the
// town and the file as a whole (its mark, its end line and what follows it) is checked. A file
// of the older form has no end line, so its damage shows only line by line: every line of it is
// checked, and of those only the town's are kept.
class ZoneTextReader {
 public:
  explicit ZoneTextReader(std::string_view town = {}) : town_(town) {}

  // True for a line that a town named passes over unread: one that begins neither with '#' nor
  // with the town's name (after the end line, every line is read). Inlined even where this
  // folder is built for size: it runs once a line.
  [[gnu::always_inline]] bool PassesOver(std::string_view line) const {
    return PassesOverLines() && !line.empty() && line[0] != '#' &&
           (line[0] != town_[0] || line.compare(0, town_.size(), town_) != 0);
  }
  // True while lines that begin with neither '#' nor the town's first letter are passed over.
  bool PassesOverLines() const {
    return !town_.empty() && !first_ && !checksEveryLine_ && part_ != Part::kEnded;
  }
  char TownInitial() const { return town_[0]; }

  // One line, its '\n' removed; a line longer than any sound one (overlong) may come cut short.
  // Inlined as PassesOver is: most lines read go no further.
  [[gnu::always_inline]] void Line(std::string_view line, bool overlong) {
    if (!PassesOver(line)) Read(line, overlong);
  }

  // The end of what was read: `unended` when its last line had no line end, `whole` false when
  // the file goes on beyond it (that line is then left unread, not counted as damage).
  ZoneFileText Finish(bool unended, bool whole) {
    // A last line without its line end may have lost the end of its zone ("Etc/GMT+1" of
    // "Etc/GMT+10"): it is not used.
    if (unended && whole) text_.cutShort = true;
    if (first_ && !unended) text_.empty = whole;
    if (text_.marked && part_ != Part::kEnded && whole) text_.cutShort = true;
    return std::move(text_);
  }

 private:
  enum class Part { kLines, kBefore, kEnded };

  // A line not passed over.
  void Read(std::string_view line, bool overlong) {
    if (!line.empty() && line.back() == '\r' && !overlong) line.remove_suffix(1);
    if (first_) {
      first_ = false;
      if (line == kMark && !overlong) {
        text_.marked = true;
        return;
      }
      checksEveryLine_ = true;  // the older form
    }
    if (part_ == Part::kEnded) {
      if (!line.empty()) ++text_.badLines;
      return;
    }
    if (text_.marked && !overlong && line == kEndLine) {
      part_ = Part::kEnded;
      return;
    }
    if (text_.marked && !overlong && line == kBeforeLine) {
      part_ = Part::kBefore;
      return;
    }
    if (line.empty() || line[0] == '#') return;
    const bool ofTown = town_.empty() || line.substr(0, line.find('\t')) == town_;
    if (!ofTown && !checksEveryLine_) return;
    const std::optional<ZoneLineParts> z = overlong ? std::nullopt : ZoneLinePartsOf(line);
    if (!z || (text_.marked && !z->fingerprint)) {
      ++text_.badLines;
      return;
    }
    if (ofTown) (part_ == Part::kBefore ? text_.before : text_.lines).push_back(ZoneLineOf(*z));
  }

  std::string_view town_;
  ZoneFileText text_;
  Part part_ = Part::kLines;
  bool first_ = true;
  bool checksEveryLine_ = false;  // a file of the older form: no line is passed over
};

}  // namespace

ZoneFileText ParseZoneFile(std::string_view bytes, bool whole) {
  ZoneTextReader reader;
  bool unended = false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      unended = true;
      break;
    }
    reader.Line(bytes.substr(at, end - at), false);
    at = end + 1;
  }
  return reader.Finish(unended, whole);
}

namespace {

// The first line start p in (from, to) whose line begins with a or b (bytes[p - 1] is '\n',
// bytes[p] is a or b); to when there is none. Sixteen bytes are looked at a step: most lines of
// the file are of other towns, and a town named reads only its own.
std::size_t NextLineStartingWith(const char* bytes, std::size_t from, std::size_t to, char a,
                                 char b) {
  using Bytes16 = char __attribute__((vector_size(16)));
  std::size_t i = from;
  for (; i + 17 <= to; i += 16) {
    Bytes16 here, next;
    std::memcpy(&here, bytes + i, 16);
    std::memcpy(&next, bytes + i + 1, 16);
    const Bytes16 hit = (here == '\n') & ((next == a) | (next == b));
#if defined(__SSE2__)
    const int mask = __builtin_ia32_pmovmskb128(hit);
    if (mask != 0)
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) + 1;
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &hit, 16);
    if ((halves[0] | halves[1]) == 0) continue;
    const int bit = halves[0] != 0 ? __builtin_ctzll(halves[0]) : 64 + __builtin_ctzll(halves[1]);
    return i + static_cast<std::size_t>(bit / 8) + 1;
#endif
  }
  for (; i + 1 < to; ++i)
    if (bytes[i] == '\n' && (bytes[i + 1] == a || bytes[i + 1] == b)) return i + 1;
  return to;
}

// ZONES.VLD (at most its cap) read a few pages at a time, its lines handed to reader as they
// come, so the file is never held whole; what is wrong with it is noted in check.
ZoneFileText ReadZoneText(pc::Disk& disk, ZoneFileCheck& check, ZoneTextReader& reader) {
  pc::RecordFile f;
  check.result = disk.Reset(f, kZoneFileName, 1);
  if (check.result != pc::io::kOk) {
    if (!AtlasFileMissing(check.result)) check.refusal = disk.ReadRefusal(kZoneFileName);
    return {};
  }
  check.tooLarge = f.FileSize() > kZoneFileMaxBytes;
  std::int64_t left = std::min<std::int64_t>(f.FileSize(), kZoneFileMaxBytes);
  // No sound line comes near this size: of a longer one only the start is kept, which is all
  // that tells a comment, a blank or the town it is for.
  std::array<char, kZoneFilePiece> buffer;
  constexpr std::size_t kKeptOfOverlong = 64;
  std::size_t held = 0;  // the start of a line not yet ended, at the start of buffer
  bool overlong = false;
  while (left > 0) {
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size() - held)));
    f.ReadRecords(std::span(reinterpret_cast<std::uint8_t*>(buffer.data() + held), n));
    left -= static_cast<std::int64_t>(n);
    const std::size_t filled = held + n;
    std::size_t at = 0;
    for (std::size_t from = held;;) {
      if (reader.PassesOverLines() && at < filled && buffer[at] != '#' &&
          buffer[at] != reader.TownInitial()) {
        // The line at `at` and those after it up to the next that may be read go unread.
        const std::size_t next =
            NextLineStartingWith(buffer.data(), at, filled, '#', reader.TownInitial());
        if (next == filled) {
          const std::size_t last = std::string_view(buffer.data() + at, filled - at).rfind('\n');
          if (last != std::string_view::npos) {
            at += last + 1;
            overlong = false;
          }
          break;
        }
        at = from = next;
        overlong = false;
      }
      const void* found = std::memchr(buffer.data() + from, '\n', filled - from);
      if (found == nullptr) break;
      const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
      const std::string_view line(buffer.data() + at, end - at);
      reader.Line(line, overlong);
      overlong = false;
      at = from = end + 1;
    }
    held = filled - at;
    if (held == buffer.size()) {
      held = kKeptOfOverlong;
      overlong = true;
    } else {
      std::memmove(buffer.data(), buffer.data() + at, held);
    }
  }
  f.Close();
  ZoneFileText text = reader.Finish(held > 0 || overlong, !check.tooLarge);
  check.empty = text.empty;
  check.cutShort = text.cutShort;
  check.badLines = text.badLines;
  return text;
}

}  // namespace

bool ZoneFileCheck::Damaged() const {
  const bool unreadable = result != pc::io::kOk && !AtlasFileMissing(result);
  return unreadable || empty || cutShort || tooLarge || badLines > 0;
}

std::vector<std::string> ZoneFileMessages(const ZoneFileCheck& check) {
  const std::string name(kZoneFileName);
  std::vector<std::string> messages;
  if (check.result != pc::io::kOk) {
    if (!AtlasFileMissing(check.result))
      messages.push_back(check.refusal.empty() ? "Unable to read " + name + ", no zones read"
                                               : check.refusal.substr(0, 45));
    return messages;
  }
  if (check.empty) messages.push_back(name + " is empty, no zones read");
  if (check.tooLarge) messages.push_back(name + " damaged: larger than 1 MB");
  if (check.cutShort) messages.push_back(name + " damaged: cut short");
  if (check.badLines > 0)
    messages.push_back(name + " damaged: " + std::to_string(check.badLines) +
                       (check.badLines == 1 ? " bad line" : " bad lines") + " left out");
  if (check.outOfStep.size() == 1)
    messages.push_back(name + " out of step for " + check.outOfStep.front());
  else if (check.outOfStep.size() > 1)
    messages.push_back(name + " out of step for " + std::to_string(check.outOfStep.size()) +
                       " towns");
  return messages;
}

std::string ZoneFileTextOf(const TownTable& table, const TownTable* before, bool* keptBefore) {
  if (keptBefore != nullptr) *keptBefore = false;
  std::string text = std::string(kMark) + "\r\n" + std::string(kHeader) + "\r\n";
  std::unordered_map<std::string, int> written;
  for (int i = 1; i <= table.TownCount; ++i) {
    const TownRecord& town = table.Towns[static_cast<std::size_t>(i)];
    if (town.Zone.empty()) continue;
    std::string line = LineOf(town);
    text += line + "\r\n";
    written[std::move(line)] = i;
  }
  if (before != nullptr) {
    std::string kept;
    for (int i = 1; i <= before->TownCount; ++i) {
      const TownRecord& town = before->Towns[static_cast<std::size_t>(i)];
      if (town.Zone.empty()) continue;
      const std::string line = LineOf(town);
      if (!written.contains(line)) kept += line + "\r\n";
    }
    if (!kept.empty()) {
      text += std::string(kBeforeLine) + "\r\n" + kept;
      if (keptBefore != nullptr) *keptBefore = true;
    }
  }
  return text + std::string(kEndLine) + "\r\n";
}

void ApplyZoneFile(ZoneFileText text, TownTable& table, ZoneFileCheck& check) {
  for (int i = 0; i <= table.TownCount; ++i) table.Towns[static_cast<std::size_t>(i)].Zone.clear();
  const auto slot = [&](int i) -> TownRecord& { return table.Towns[static_cast<std::size_t>(i)]; };
  std::vector<std::optional<std::uint64_t>> prints(static_cast<std::size_t>(table.TownCount) + 1);
  const auto printOf = [&](int i) {
    auto& p = prints[static_cast<std::size_t>(i)];
    if (!p) p = TownFingerprint(slot(i));
    return *p;
  };
  // The lines follow the atlas's order in the files the tool and the program write (towns without
  // a zone have no line), so each is looked for in the few towns after the last one matched; a
  // name out of order, or one of several towns, is looked up in an index of all names, made the
  // first time one is needed.
  constexpr int kLookAhead = 8;
  std::unordered_map<std::string_view, std::vector<int>> slots;
  const auto slotsOf = [&](std::string_view name) -> const std::vector<int>& {
    if (slots.empty())
      for (int i = 1; i <= table.TownCount; ++i) slots[slot(i).Name].push_back(i);
    static const std::vector<int> kNone;
    const auto found = slots.find(name);
    return found == slots.end() ? kNone : found->second;
  };
  // The slot the line is for: of its name and record, or for a line without a fingerprint the
  // last of its name (0: none). `named` tells whether a town of that name is there at all.
  const auto slotFor = [&](const ZoneLine& z, int from, bool& named) {
    named = false;
    for (int i = from; i <= table.TownCount && i < from + kLookAhead; ++i) {
      if (slot(i).Name.str() != z.town) continue;
      named = true;
      if (!z.fingerprint || printOf(i) == *z.fingerprint) return i;
      break;
    }
    const std::vector<int>& all = slotsOf(z.town);
    named = named || !all.empty();
    if (!z.fingerprint) return all.empty() ? 0 : all.back();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (printOf(*it) == *z.fingerprint) return *it;
    return 0;
  };
  std::vector<std::string> strays;  // names whose lines were written for other records
  int next = 1;
  for (std::vector<ZoneLine>* part : {&text.before, &text.lines}) {
    const bool current = part == &text.lines;
    for (ZoneLine& z : *part) {
      bool named = false;
      const int i = slotFor(z, next, named);
      if (i == 0) {
        if (named && current) strays.push_back(z.town);
        continue;
      }
      slot(i).Zone = std::move(z.zone);
      next = i + 1;
    }
  }
  for (const std::string& name : strays) {
    const std::vector<int>& all = slotsOf(name);
    const bool zoned =
        std::any_of(all.begin(), all.end(), [&](int i) { return !slot(i).Zone.empty(); });
    if (!zoned &&
        std::find(check.outOfStep.begin(), check.outOfStep.end(), name) == check.outOfStep.end())
      check.outOfStep.push_back(name);
  }
}

ZoneFileCheck ReadZoneFile(pc::Disk& disk, TownTable& table) {
  ZoneFileCheck check;
  ZoneTextReader reader;
  ZoneFileText text = ReadZoneText(disk, check, reader);
  table.ZoneFilePresent = check.Present();
  ApplyZoneFile(std::move(text), table, check);
  return check;
}

std::string ReadZoneOf(pc::Disk& disk, const TownRecord& town, ZoneFileCheck& check) {
  check = ZoneFileCheck{};
  const std::string name = town.Name.str();
  ZoneTextReader reader(name);
  const ZoneFileText text = ReadZoneText(disk, check, reader);
  const std::uint64_t print = TownFingerprint(town);
  std::string zone;
  bool stray = false;
  for (const std::vector<ZoneLine>* part : {&text.before, &text.lines})
    for (const ZoneLine& z : *part) {
      if (z.town != name) continue;
      if (!z.fingerprint || *z.fingerprint == print)
        zone = z.zone;
      else if (part == &text.lines)
        stray = true;
    }
  if (stray && zone.empty()) check.outOfStep.push_back(name);
  return zone;
}

int WriteZoneFile(pc::Disk& disk, const TownTable& table, const TownTable* before,
                  bool* keptBefore) {
  if (keptBefore != nullptr) *keptBefore = false;
  if (!table.ZoneFilePresent && !HasZone(table) && !(before != nullptr && HasZone(*before)))
    return pc::io::kOk;
  pc::TextFile file;
  const int rc = disk.RewriteText(file, kZoneFileName);
  if (rc != pc::io::kOk) return rc;
  file.Write(ZoneFileTextOf(table, before, keptBefore));
  return file.Close() ? pc::io::kOk : pc::io::kDiskWriteError;
}

}  // namespace vd
