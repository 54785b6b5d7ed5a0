#include "atlas/atlas_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "atlas/atlas_merge.h"
#include "atlas/atlas_state.h"
#include "atlas/zone_file.h"
#include "pc/clock.h"
#include "pc/crt.h"
#include "pc/disk.h"
#include "pc/exit.h"
#include "shell/colours.h"
#include "shell/input_fields.h"
#include "shell/toolkit.h"

namespace vd {

namespace {

constexpr char kAtlasFileName[] = "DATA.VLD";
constexpr char kAtlasBackupName[] = "DATA.BAK";
constexpr int kNameOffset = 2, kCountryOffset = 18, kSummerOffset = 34, kLatOffset = 36,
              kLonOffset = 42, kRefOffset = 48, kHeightOffset = 54;

std::int16_t GetInt16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

void PutInt16(std::uint8_t* at, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(u & 0xFF);
  at[1] = static_cast<std::uint8_t>(u >> 8);
}

Real6 GetReal6(const std::uint8_t* at) {
  Real6Bytes b;
  std::memcpy(b.data(), at, b.size());
  return Real6::FromBytes(b);
}

void PutReal6(std::uint8_t* at, const Real6& value) {
  std::memcpy(at, value.Bytes().data(), value.Bytes().size());
}

TownRecordBytes Slice(std::span<const std::uint8_t> file, std::size_t record) {
  TownRecordBytes b;
  std::memcpy(b.data(), file.data() + record * kTownRecordSize, kTownRecordSize);
  return b;
}

}  // namespace

TownRecordBytes EncodeTownRecord(const TownRecord& town) {
  TownRecordBytes b{};
  PutInt16(&b[0], town.Reserved);
  town.Name.Store(&b[kNameOffset]);
  town.Country.Store(&b[kCountryOffset]);
  PutInt16(&b[kSummerOffset], town.SummerTime);
  PutReal6(&b[kLatOffset], town.Latitude);
  PutReal6(&b[kLonOffset], town.Longitude);
  PutReal6(&b[kRefOffset], town.ReferenceLongitude);
  PutInt16(&b[kHeightOffset], town.Height);
  return b;
}

TownRecord DecodeTownRecord(const TownRecordBytes& bytes) {
  TownRecord t;
  t.Reserved = GetInt16(&bytes[0]);
  t.Name = ShortStr<15>::Load(&bytes[kNameOffset]);
  t.Country = ShortStr<15>::Load(&bytes[kCountryOffset]);
  t.SummerTime = GetInt16(&bytes[kSummerOffset]);
  t.Latitude = GetReal6(&bytes[kLatOffset]);
  t.Longitude = GetReal6(&bytes[kLonOffset]);
  t.ReferenceLongitude = GetReal6(&bytes[kRefOffset]);
  t.Height = GetInt16(&bytes[kHeightOffset]);
  std::copy(bytes.begin() + 2, bytes.end(), t.HeaderRest.begin());
  return t;
}

TownRecordBytes EncodeHeaderRecord(const TownRecord& header, int count) {
  TownRecordBytes b{};
  PutInt16(&b[0], static_cast<std::int16_t>(count));
  std::copy(header.HeaderRest.begin(), header.HeaderRest.end(), b.begin() + 2);
  return b;
}

TownRecord GreenwichTown() {
  TownRecord t;
  t.Name = "GREENWICH";
  t.Country = "ENGLAND";
  t.SummerTime = 1;
  t.Latitude = 51.0L + 32.0L / 60.0L;
  t.Longitude = 0.0L;
  t.ReferenceLongitude = 0.0L;
  t.Height = 110;
  return t;
}

namespace {

// A six-byte real's magnitude orders as its exponent byte, then its fraction: the range checks
// that run on every record of the atlas compare those bits and decode nothing.
std::uint64_t MagnitudeKey(const std::uint8_t* at) {
  std::uint64_t word = 0;
  for (int i = 5; i >= 0; --i) word = word << 8 | at[i];
  const std::uint64_t exponent = word & 0xFF;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 39) - 1;
  return exponent << 39 | (word >> 8 & kFraction);
}

std::uint64_t MagnitudeKey(long double degrees) {
  return MagnitudeKey(Real6(degrees).Bytes().data());
}

}  // namespace

std::string TownRecordFault(const TownRecordBytes& bytes) {
  if (bytes[kNameOffset] > 15) return "name longer than 15";
  if (bytes[kCountryOffset] > 15) return "country longer than 15";
  const std::int16_t summer = GetInt16(&bytes[kSummerOffset]);
  if (summer != 0 && summer != 1) return "summer time not 0 or 1";
  const std::int16_t height = GetInt16(&bytes[kHeightOffset]);
  if (height < 0 || height > 9999) return "height outside 0..9999";
  static const std::uint64_t k90 = MagnitudeKey(90.0L), k180 = MagnitudeKey(180.0L);
  if (MagnitudeKey(&bytes[kLatOffset]) > k90) return "latitude outside 90 S..90 N";
  if (MagnitudeKey(&bytes[kLonOffset]) > k180) return "longitude outside 180 W..180 E";
  if (MagnitudeKey(&bytes[kRefOffset]) > k180) return "reference longitude outside 180 W..180 E";
  return {};
}

namespace {

// The image of a file, each sound town's record handed to take.
template <typename Take>
AtlasImage ParseRecords(std::span<const std::uint8_t> file, std::int64_t fileBytes, Take take) {
  AtlasImage image;
  if (fileBytes < 0) fileBytes = static_cast<std::int64_t>(file.size());
  const std::size_t records = file.size() / kTownRecordSize;
  if (records == 0) {
    image.damaged = true;
    image.headerMissing = true;
    return image;
  }
  image.header = DecodeTownRecord(Slice(file, 0));
  image.declaredCount = GetInt16(file.data());
  image.recordsPresent = fileBytes / kTownRecordSize - 1;
  image.strayBytes = static_cast<int>(fileBytes % kTownRecordSize);
  const int readable = static_cast<int>(
      std::min<std::int64_t>(static_cast<std::int64_t>(records) - 1, TownTable::kCapacity));
  const bool countInRange = image.declaredCount >= 0 && image.declaredCount <= TownTable::kCapacity;
  int toRead = image.declaredCount;
  if (!countInRange || image.recordsPresent != image.declaredCount) {
    image.damaged = true;
    toRead = readable;
  }
  if (image.strayBytes != 0) image.damaged = true;
  for (int i = 1; i <= toRead; ++i) {
    const TownRecordBytes b = Slice(file, static_cast<std::size_t>(i));
    // Past the count, a record without a name is no town: padding, left out without a word.
    if (countInRange && i > image.declaredCount && b[kNameOffset] == 0) continue;
    if (!TownRecordFault(b).empty()) {
      ++image.townsLeftOut;
      image.damaged = true;
      continue;
    }
    take(b);
    ++image.townsTaken;
  }
  return image;
}

}  // namespace

AtlasImage ParseAtlasImage(std::span<const std::uint8_t> file, std::int64_t fileBytes) {
  std::vector<TownRecord> towns;
  AtlasImage image = ParseRecords(
      file, fileBytes, [&](const TownRecordBytes& b) { towns.push_back(DecodeTownRecord(b)); });
  image.towns = std::move(towns);
  return image;
}

std::vector<std::uint8_t> SerializeAtlas(const TownTable& table) {
  const int count = std::clamp<int>(table.TownCount, 0, TownTable::kCapacity);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(count + 1) * kTownRecordSize);
  const TownRecordBytes header = EncodeHeaderRecord(table.Towns[0], count);
  out.insert(out.end(), header.begin(), header.end());
  for (int i = 1; i <= count; ++i) {
    const TownRecordBytes b = EncodeTownRecord(table.Towns[static_cast<std::size_t>(i)]);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

int CompareNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca < cb) return 1;
    if (ca > cb) return 2;
  }
  return 1;
}

void SortTowns(TownTable& table) {
  auto& index = table.SortIndex;
  for (int i = 1; i <= TownTable::kCapacity; ++i)
    index[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  const int count = std::clamp<int>(table.TownCount, 0, TownTable::kCapacity);
  if (count < 2) return;
  for (int i = 2; i <= count; ++i) {
    int lo = 1;
    int hi = i - 1;
    const std::string_view name = table.Towns[static_cast<std::size_t>(i)].Name;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const auto& probe =
          table.Towns[static_cast<std::size_t>(index[static_cast<std::size_t>(mid)])].Name;
      if (CompareNames(name, probe) == 1)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    for (int k = i - 1; k >= lo; --k)
      index[static_cast<std::size_t>(k + 1)] = index[static_cast<std::size_t>(k)];
    index[static_cast<std::size_t>(lo)] = static_cast<std::int16_t>(i);
  }
}

namespace {

// Writes the table into a file created by Rewrite; it replaces the old file on Close.
void WriteTable(pc::RecordFile& f, const TownTable& table) {
  const std::vector<std::uint8_t> bytes = SerializeAtlas(table);
  for (std::size_t at = 0; at < bytes.size(); at += kTownRecordSize)
    f.Write(std::span<const std::uint8_t>(bytes.data() + at, kTownRecordSize));
  f.Close();
}

}  // namespace

namespace {

std::vector<std::string> DataFileMessages(const AtlasImage& image) {
  std::vector<std::string> messages;
  if (!image.damaged) return messages;
  if (image.headerMissing) {
    messages.push_back("DATA.VLD damaged: no header, no towns read");
    return messages;
  }
  const int read = image.townsTaken;
  const std::int64_t present = image.recordsPresent;
  if (image.declaredCount < 0 || image.declaredCount > TownTable::kCapacity) {
    messages.push_back("DATA.VLD damaged: bad town count, " + std::to_string(read) + " read");
  } else if (present < image.declaredCount) {
    messages.push_back("DATA.VLD damaged: " + std::to_string(image.declaredCount - present) +
                       " of " + std::to_string(image.declaredCount) + " towns missing");
  } else if (present > image.declaredCount) {
    // A file of millions of records still fits the box.
    constexpr std::int64_t kShown = 99999;
    const std::string there =
        present > kShown ? std::to_string(kShown) + "+" : std::to_string(present);
    messages.push_back("DATA.VLD damaged: count " + std::to_string(image.declaredCount) + " of " +
                       there + " towns");
  } else if (image.strayBytes > 0) {
    messages.push_back("DATA.VLD damaged: " + std::to_string(image.strayBytes) +
                       " stray bytes at the end");
  }
  if (image.townsLeftOut > 0)
    messages.push_back("DATA.VLD damaged: " + std::to_string(image.townsLeftOut) +
                       (image.townsLeftOut == 1 ? " bad town" : " bad towns") + " left out");
  return messages;
}

}  // namespace

std::vector<std::string> AtlasDamageMessages(const AtlasImage& image) {
  std::vector<std::string> messages = DataFileMessages(image);
  for (std::string& m : ZoneFileMessages(image.zones)) messages.push_back(std::move(m));
  return messages;
}

namespace {

// The start of DATA.VLD (a table holds at most its capacity: records past that are never read,
// however big the file) and the whole file's size, so that a count that disagrees with it is
// found.
int ReadAtlasBytes(pc::Disk& disk, std::vector<std::uint8_t>& bytes, std::int64_t& fileBytes) {
  pc::RecordFile f;
  const int rc = disk.Reset(f, kAtlasFileName, kTownRecordSize);
  if (rc != pc::io::kOk) return rc;
  const std::int64_t records = std::min<std::int64_t>(f.FileSize(), TownTable::kCapacity + 1);
  bytes.assign(static_cast<std::size_t>(records) * kTownRecordSize, 0);
  f.ReadRecords(bytes);
  fileBytes = f.ByteSize();
  f.Close();
  return rc;
}

}  // namespace

int ReadAtlasFile(pc::Disk& disk, AtlasImage& image) {
  std::vector<std::uint8_t> bytes;
  std::int64_t fileBytes = 0;
  const int rc = ReadAtlasBytes(disk, bytes, fileBytes);
  if (rc == pc::io::kOk) image = ParseAtlasImage(bytes, fileBytes);
  return rc;
}

bool AtlasFileMissing(int resultCode) {
  return resultCode == pc::io::kFileNotFound || resultCode == pc::io::kPathNotFound;
}

void TableFromImage(TownTable& table, const AtlasImage& image) {
  table.Towns[0] = image.header;
  table.TownCount = static_cast<std::int16_t>(image.towns.size());
  for (std::size_t i = 0; i < image.towns.size(); ++i) table.Towns[i + 1] = image.towns[i];
}

int ReadAtlasTable(pc::Disk& disk, TownTable& table, AtlasImage& image) {
  std::vector<std::uint8_t> bytes;
  std::int64_t fileBytes = 0;
  const int rc = ReadAtlasBytes(disk, bytes, fileBytes);
  table.ZoneFilePresent = false;
  if (rc != pc::io::kOk) {
    TableFromImage(table, AtlasImage{});
    return rc;
  }
  // The towns go straight into the table's slots, with no copy of the atlas in between.
  int slot = 0;
  image = ParseRecords(bytes, fileBytes, [&](const TownRecordBytes& b) {
    table.Towns[static_cast<std::size_t>(++slot)] = DecodeTownRecord(b);
  });
  table.Towns[0] = image.header;
  table.TownCount = static_cast<std::int16_t>(slot);
  image.zones = ReadZoneFile(disk, table);
  return rc;
}

namespace {

// The record at bytes is the town called name: its name's length byte and its letters.
bool RecordNamed(const std::uint8_t* bytes, std::string_view name) {
  return bytes[kNameOffset] == name.size() &&
         std::memcmp(bytes + kNameOffset + 1, name.data(), name.size()) == 0;
}

// The records of a file whose count agrees with its size, a chunk at a time into a buffer of a
// few pages: one town is found by the name bytes at their place in each record, and only the
// records of that name are checked and decoded.
void FindInSoundFile(pc::RecordFile& f, std::string_view name, AtlasImage& image,
                     std::optional<TownRecord>& town) {
  constexpr int kChunkRecords = 292;  // 16 KB
  std::array<std::uint8_t, kChunkRecords * kTownRecordSize> chunk;
  f.Seek(1);
  for (int first = 1; first <= image.declaredCount; first += kChunkRecords) {
    const int count = std::min(kChunkRecords, image.declaredCount - first + 1);
    f.ReadRecords(std::span(chunk.data(), static_cast<std::size_t>(count) * kTownRecordSize));
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* b = chunk.data() + static_cast<std::size_t>(i) * kTownRecordSize;
      if (!RecordNamed(b, name)) continue;
      TownRecordBytes record;
      std::memcpy(record.data(), b, kTownRecordSize);
      if (!TownRecordFault(record).empty()) {
        ++image.townsLeftOut;
        image.damaged = true;
        continue;
      }
      ++image.townsTaken;
      town = DecodeTownRecord(record);
    }
  }
}

}  // namespace

int FindAtlasTown(pc::Disk& disk, std::string_view name, AtlasImage& image,
                  std::optional<TownRecord>& town) {
  town.reset();
  image = AtlasImage{};
  pc::RecordFile f;
  const int rc = disk.Reset(f, kAtlasFileName, kTownRecordSize);
  if (rc != pc::io::kOk) return rc;
  const std::int64_t fileBytes = f.ByteSize();
  const std::int64_t records = f.FileSize();
  bool sound = records > 0 && fileBytes % kTownRecordSize == 0;
  TownRecordBytes header{};
  if (sound) {
    f.Read(header);
    const int count = GetInt16(header.data());
    sound = count >= 0 && count <= TownTable::kCapacity && count == records - 1;
  }
  if (sound) {
    image.header = DecodeTownRecord(header);
    image.declaredCount = GetInt16(header.data());
    image.recordsPresent = records - 1;
    FindInSoundFile(f, name, image, town);
    f.Close();
  } else {
    // A file whose count or size is wrong is read whole, as the table reads it, so that what is
    // said of it is what the program says.
    f.Close();
    std::vector<std::uint8_t> bytes;
    std::int64_t wholeBytes = 0;
    const int again = ReadAtlasBytes(disk, bytes, wholeBytes);
    if (again != pc::io::kOk) return again;
    image = ParseRecords(bytes, wholeBytes, [&](const TownRecordBytes& b) {
      if (RecordNamed(b.data(), name)) town = DecodeTownRecord(b);
    });
  }
  if (town) town->Zone = ReadZoneOf(disk, *town, image.zones);
  return rc;
}

void LoadAtlas(Program& p) {
  TownTable& t = p.atlas;
  AtlasImage image;
  p.g.LastIoResult = static_cast<std::int16_t>(ReadAtlasTable(p.disk, t, image));
  if (p.g.LastIoResult == 0) {
    for (const std::string& m : AtlasDamageMessages(image)) ShowPassingWarning(p, m, 3000);
    return;
  }
  if (!AtlasFileMissing(p.g.LastIoResult)) {
    // The file is there but cannot be read: work on an empty table and leave the file alone.
    const std::string why = p.disk.ReadRefusal(kAtlasFileName);
    ShowPassingWarning(p, why.empty() ? std::string(kAtlasUnreadableMessage) : why.substr(0, 45),
                       3000);
    return;
  }
  pc::Crt& crt = p.crt;
  crt.WriteLn(std::string("File called ") + kAtlasFileName + " not present in same directory...");
  crt.Write("Creating a new file....");
  p.clock.Delay(2000);
  pc::RecordFile f;
  p.g.LastIoResult = static_cast<std::int16_t>(p.disk.Rewrite(f, kAtlasFileName, kTownRecordSize));
  if (p.g.LastIoResult != pc::io::kOk) {
    crt.ClrScr();
    DrawFramedBox(p, 1, 1, 46, 3, BoxColour::kRed);
    crt.GotoXY(20, 2);
    crt.WriteLn("WARNING !");
    crt.GotoXY(6, 3);
    crt.Write("Unable to write data to disk, HALTING");
    p.clock.Delay(4000);
    crt.ClrScr();
    // A program that could not start its work has failed: the caller (a script, a menu) is told.
    throw pc::ProgramExit{1};
  }
  t.Towns[0] = TownRecord{};
  t.TownCount = 1;
  t.Towns[1] = GreenwichTown();
  WriteTable(f, t);
  crt.WriteLn(std::string("New ") + kAtlasFileName + " has been created");
  p.clock.Delay(2000);
  crt.ClrScr();
}

namespace {

// What a save found and did, for the screen once the folder's lock is given back.
struct SaveOutcome {
  int created = pc::io::kOk;  // result of creating the new files (or of keeping the copy)
  std::string backupFailed;   // the copy that could not be made, when one could not
  bool keptBackup = false;
  std::string keptZones;           // what was said of the ZONES.VLD kept as ZONES.BAK
  std::string zoneRefusal;         // why ZONES.VLD cannot be replaced (no file)
  std::vector<std::string> notes;  // towns another program's save stood in the way of
};

SaveOutcome WriteEdit(Program& p, const TownTable& loaded) {
  TownTable& t = p.atlas;
  SaveOutcome out;
  const pc::FolderLock lock = p.disk.LockFolder();
  const auto now = std::make_unique<TownTable>();
  AtlasImage image;
  const bool read = ReadAtlasTable(p.disk, *now, image) == pc::io::kOk;
  if (read) {
    if (!SameTable(*now, loaded)) {
      const std::vector<TownEdit> edits = EditsBetween(loaded, t);
      t = *now;
      out.notes = ApplyEdits(edits, t);
    }
    if (image.damaged) {
      // The damaged file is the user's only copy of what could not be read: it is kept whole.
      out.created = p.disk.KeepCopy(kAtlasFileName, kAtlasBackupName);
      if (out.created != pc::io::kOk) {
        out.backupFailed = kAtlasBackupName;
        return out;
      }
      out.keptBackup = true;
    }
  }
  const ZoneFileCheck& zones = image.zones;
  if (!zones.refusal.empty()) {
    out.zoneRefusal = zones.refusal;
    out.created = pc::io::kAccessDenied;
    return out;
  }
  if (zones.Damaged() || !zones.outOfStep.empty()) {
    out.created = p.disk.KeepCopy(kZoneFileName, kZoneBackupName);
    if (out.created != pc::io::kOk) {
      out.backupFailed = kZoneBackupName;
      return out;
    }
    out.keptZones = std::string(zones.Damaged() ? "Damaged " : "Out-of-step ") +
                    std::string(kZoneFileName) + " kept as " + std::string(kZoneBackupName);
  }
  t.Towns[0].Reserved = t.TownCount;
  t.ZoneFilePresent = t.ZoneFilePresent || now->ZoneFilePresent;
  // The zones of the atlas on the disk stay in ZONES.VLD beside this one's until DATA.VLD has been
  // replaced, so that each town of either DATA.VLD finds its zone by its record.
  const TownTable* before = read ? now.get() : nullptr;
  bool keptBefore = false;
  out.created = WriteZoneFile(p.disk, t, before, &keptBefore);
  pc::RecordFile f;
  if (out.created == pc::io::kOk) out.created = p.disk.Rewrite(f, kAtlasFileName, kTownRecordSize);
  if (out.created != pc::io::kOk) return out;
  WriteTable(f, t);
  if (keptBefore) out.created = WriteZoneFile(p.disk, t);
  return out;
}

}  // namespace

void SaveAtlas(Program& p, const TownTable& loaded) {
  const SaveOutcome out = WriteEdit(p, loaded);
  p.g.LastIoResult = static_cast<std::int16_t>(out.created);
  if (!out.backupFailed.empty()) {
    ShowPassingWarning(p, "Unable to write " + out.backupFailed + ", nothing saved", 3000);
    return;
  }
  if (!out.zoneRefusal.empty()) ShowPassingWarning(p, out.zoneRefusal.substr(0, 45), 3000);
  if (out.created != pc::io::kOk) {
    DrawFramedBox(p, 1, 1, 46, 3, BoxColour::kRed);
    p.crt.GotoXY(20, 2);
    p.crt.WriteLn("WARNING !");
    p.crt.GotoXY(12, 3);
    p.crt.Write("Unable to write data to disk");
    p.clock.Delay(3000);
    p.crt.TextBackground(colour::kBlue);
    return;
  }
  if (out.keptBackup)
    ShowPassingWarning(p, std::string("Damaged ") + kAtlasFileName + " kept as " + kAtlasBackupName,
                       2000);
  if (!out.keptZones.empty()) ShowPassingWarning(p, out.keptZones, 2000);
  for (const std::string& note : out.notes) ShowPassingWarning(p, note, 3000);
}

void SortAtlas(Program& p) {
  SortTowns(p.atlas);
}

int TownExists(Program& p, std::string_view name) {
  const TownTable& t = p.atlas;
  for (int i = 1; i <= t.TownCount; ++i)
    if (t.Towns[static_cast<std::size_t>(i)].Name.str() == name) return 1;
  return 0;
}

void TownToState(const TownRecord& town, GlobalState& g) {
  g.Longitude_DEG = static_cast<double>(town.Longitude.Value());
  g.Latitude_DEG = static_cast<double>(town.Latitude.Value());
  g.ReferenceLongitude_DEG = static_cast<double>(town.ReferenceLongitude.Value());
  g.TownUsesSummerTime = town.SummerTime;
  g.Height_M = town.Height;
  g.PlaceZone = town.Zone;
}

void CopyTownToState(Program& p, std::string_view name) {
  const std::string key = UpperCaseCopy(name);
  const TownTable& t = p.atlas;
  p.g.PlaceZone.clear();
  for (int i = t.TownCount; i >= 1; --i) {
    const TownRecord& town = t.Towns[static_cast<std::size_t>(i)];
    if (town.Name.str() != key) continue;
    TownToState(town, p.g);
    return;
  }
}

}  // namespace vd
