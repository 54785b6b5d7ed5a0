#pragma once
// ZONES.VLD, the time zones of the atlas's towns: a text file beside DATA.VLD, one town a line,
// its name, a tab, the zone's name in the time-zone database and, in the files the program and
// the atlas tool write, a tab and the fingerprint of the town's record ("SYDNEY\tAustralia/
// Sydney\t0123456789abcdef"). A zone belongs to the record it was written for: a line whose
// fingerprint is not that of the town's record in DATA.VLD gives it no zone (the atlas was
// changed without its zones: out of step), and the town keeps the clock of its record and the
// summer rule of the defaults, as every town without a line does. Lines without a fingerprint
// (files of earlier versions, lines written by hand) go by the name alone.
//
// Such a file begins with the line "#ZONES.VLD 2" and ends with "#end", so that a file cut short
// anywhere is known. While an atlas save is under way the file also holds, after a line
// "#before", the lines of the DATA.VLD the save replaces: whichever of the two DATA.VLD files a
// kill leaves, each of its towns finds its zone. Lines starting with '#' and blank lines are
// comments otherwise; a damaged line is left out and said, as is a file that is empty, cut
// short, larger than any sound one, or not readable at all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/disk.h"
#include "shell/town_table.h"

namespace vd {

inline constexpr std::string_view kZoneFileName = "ZONES.VLD";
inline constexpr std::string_view kZoneBackupName = "ZONES.BAK";
inline constexpr std::size_t kLongestZone = 64;
// A thousand towns take some 100 KB, twice that during a save; anything larger is damage, and no
// more than this is read of it.
inline constexpr std::int64_t kZoneFileMaxBytes = 1 << 20;
// The file is read in pieces of this size, never held whole; of a line longer than one piece,
// which no sound line comes near, only the start is kept.
inline constexpr std::size_t kZoneFilePiece = 16384;

// The fingerprint of a town's record: FNV-1a (64 bits) of its 56 bytes as DATA.VLD holds them.
std::uint64_t TownFingerprint(const TownRecord& town);

struct ZoneLine {
  std::string town;
  std::string zone;
  std::optional<std::uint64_t> fingerprint;  // none in a line of the older form
};
// The town, zone and fingerprint of one line, or nothing for a comment, a blank or a damaged line
// (no tab, a name longer than a town's, a zone with a blank or a control character or too long,
// a fingerprint that is not 16 hexadecimal digits).
std::optional<ZoneLine> ParseZoneLine(std::string_view line);

// What a ZONES.VLD's bytes hold, in the order of the file.
struct ZoneFileText {
  std::vector<ZoneLine> lines;   // the lines for the atlas as it is
  std::vector<ZoneLine> before;  // those for the atlas a save in progress replaces
  bool marked = false;           // the form with fingerprints, which must end with its end line
  bool empty = false;
  bool cutShort = false;  // its end line missing, or its last line without a line end (not used)
  int badLines = 0;
};
// `bytes` is the start of the file; `whole` false when the file is longer (its last, partial line
// is then left unread, not counted as damage).
ZoneFileText ParseZoneFile(std::string_view bytes, bool whole = true);

// What reading ZONES.VLD found, for the user.
struct ZoneFileCheck {
  int result = pc::io::kFileNotFound;  // of opening it; not found is no fault
  std::string refusal;                 // why it cannot be read (Disk::ReadRefusal), if it says
  bool empty = false, cutShort = false, tooLarge = false;
  int badLines = 0;
  std::vector<std::string> outOfStep;  // towns whose line was written for another record
  // Anything to say; a damaged or unreadable file is kept as ZONES.BAK before a save replaces it.
  bool Damaged() const;
  bool Present() const { return result == pc::io::kOk; }
};
// The lines that tell the user what was wrong (each fits the warning box), none for a sound file.
std::vector<std::string> ZoneFileMessages(const ZoneFileCheck& check);

// The file's text for the table: its first line, a comment, then every town of 1..TownCount that
// has a zone, then, when `before` is given, the lines of that table's towns that differ, and the
// end line. Lines end in CR LF. keptBefore, when given, tells whether any line of `before` was.
std::string ZoneFileTextOf(const TownTable& table, const TownTable* before = nullptr,
                           bool* keptBefore = nullptr);

// Gives the towns of the table their zones from the file's text, each line to the town of its
// name and record (a line without a fingerprint to the last town of its name), the last line for
// a town winning; notes in check the towns whose lines were all for other records.
void ApplyZoneFile(ZoneFileText text, TownTable& table, ZoneFileCheck& check);
// Gives the towns of the table their zones from ZONES.VLD (the last line of a name and record
// wins), or none when there is no such file; notes in the table whether the file was there.
ZoneFileCheck ReadZoneFile(pc::Disk& disk, TownTable& table);
// The zone of one town from the last of its lines for that record, empty when it has none or
// there is no file. Of a file of the marked form only the town's lines and the file's frame are
// checked (an empty, cut, oversized or unreadable file, a line after the end line, a bad line of
// the town, a line of another record of it); another town's bad line is the table's to say. A
// file of the older form is checked whole.
std::string ReadZoneOf(pc::Disk& disk, const TownRecord& town, ZoneFileCheck& check);
// Writes ZONES.VLD for the table (with the lines of `before` kept, when given) when it was there
// or a town has a zone; the DOS result code of the creation (0 also when nothing had to be
// written), or 101 when writing failed. keptBefore, when given, tells whether the file written
// holds lines of `before` (false when none was written).
int WriteZoneFile(pc::Disk& disk, const TownTable& table, const TownTable* before = nullptr,
                  bool* keptBefore = nullptr);

}  // namespace vd
