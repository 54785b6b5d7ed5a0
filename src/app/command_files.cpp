#include "app/command_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "atlas/atlas_file.h"
#include "atlas/town_names.h"
#include "calendar/time_zone.h"
#include "numeric/text_forms.h"
#include "settings/calculation_file.h"
#include "settings/calculation_settings.h"
#include "shell/program_texts.h"

namespace vd {

namespace {

// A decimal number: optional sign, digits, optional point and digits; nothing else.
bool ParseDecimal(std::string_view s, double& out) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t digits = 0, points = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (s[j] >= '0' && s[j] <= '9')
      ++digits;
    else if (s[j] == '.')
      ++points;
    else
      return false;
  }
  if (digits == 0 || points > 1 || s.size() - i > 32) return false;
  const std::string_view body = s.substr(s[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out);
  return ec == std::errc() && end == body.data() + body.size() && std::isfinite(out);
}

bool ParseWhole(std::string_view s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 4) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

CommandFiles::CommandFiles(const std::filesystem::path& folder, pc::TextOut& err)
    : disk_(folder), err_(err), defaults_(BuiltInDefaults()) {
  DefaultsImage image{};
  std::size_t got = 0;
  std::int64_t size = 0;
  const int defaultsResult = ReadDefaultsFile(disk_, image, got, &size);
  if (defaultsResult == pc::io::kOk) {
    const DefaultsCheck check =
        CheckDefaults(std::span<const std::uint8_t>(image.data(), got), size);
    for (const std::string& fault : check.faults)
      err << "valdrune: DEFAULTS.VLD: " << fault << "\n";
    defaults_ = check.record;
  } else if (defaultsResult != pc::io::kFileNotFound && defaultsResult != pc::io::kPathNotFound) {
    const std::string why = disk_.ReadRefusal(kDefaultsFileName);
    err << "valdrune: " << (why.empty() ? "DEFAULTS.VLD cannot be read" : why)
        << "; the built-in defaults are used\n";
  }
  const CalculationFileRead read = ReadCalculationSettings(disk_);
  for (const std::string& m : read.messages)
    err << "valdrune: " << kSettingsFileName << ": " << m << "\n";
  if (read.parsed) settings_ = read.settings;
}

ReportOptions CommandFiles::Options(const CalculationSettings& settings) const {
  ReportOptions o;
  o.FajrOption = defaults_.FajrOption;
  o.AsrOption = defaults_.AsrOption;
  o.IshaOption = defaults_.IshaOption;
  o.TwilightAngle_DEG = defaults_.TwilightAngle;
  o.Calculation = settings;
  o.CustomLine = defaults_.CustomLine.str();
  o.VersionText = std::string(kVersionText);
  o.CreditLine = std::string(kCreditLine);
  return o;
}

SummerRule CommandFiles::Rule() const {
  const DefaultsRecord& d = defaults_;
  return {d.SummerStartMonth, d.SummerStartRule, d.SummerStartWeekday.str(),
          d.SummerEndMonth,   d.SummerEndRule,   d.SummerEndWeekday.str()};
}

bool CommandFiles::ReportAtlas(int result, const AtlasImage& image) {
  if (atlasReported_) return atlasFound_;
  atlasReported_ = true;
  if (result == pc::io::kOk) {
    for (const std::string& m : AtlasDamageMessages(image)) err_ << "valdrune: " << m << "\n";
  } else if (AtlasFileMissing(result)) {
    atlasFound_ = false;
  } else {
    const std::string why = disk_.ReadRefusal("DATA.VLD");
    err_ << "valdrune: " << (why.empty() ? std::string(kAtlasUnreadableMessage) : why)
         << "; no towns loaded\n";
  }
  return atlasFound_;
}

bool CommandFiles::LoadAtlas(TownTable& table) {
  AtlasImage image;
  const int result = ReadAtlasTable(disk_, table, image);
  if (AtlasFileMissing(result)) {
    table.TownCount = 1;
    table.Towns[1] = GreenwichTown();
  }
  return ReportAtlas(result, image);
}

Place PlaceOfTown(const TownRecord& town) {
  Place p;
  p.Name = town.Name.str();
  p.Latitude_DEG = static_cast<double>(town.Latitude.Value());
  p.Longitude_DEG = static_cast<double>(town.Longitude.Value());
  p.ReferenceLongitude_DEG = static_cast<double>(town.ReferenceLongitude.Value());
  p.Height_M = town.Height;
  p.KeepsSummerTime = town.SummerTime == 1;
  p.Zone = town.Zone;
  return p;
}

std::string Quoted(std::string_view text, std::size_t maxLength) {
  std::string s = "\"";
  for (char c : text.substr(0, maxLength))
    s.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
  return s + (text.size() > maxLength ? "...\"" : "\"");
}

std::string ParseCoordinates(std::string_view text, PlaceCoordinates& out) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  constexpr std::string_view kForms =
      "coordinates are LAT,LON[,REFLON[,HEIGHT[,SUMMER]]] or LAT,LON,ZONE[,HEIGHT]";
  if (parts.size() < 2 || parts.size() > 5) return std::string(kForms);
  PlaceCoordinates c;
  if (!ParseDecimal(parts[0], c.Latitude) || std::fabs(c.Latitude) > 90)
    return "latitude must be a decimal number from -90 to 90";
  if (!ParseDecimal(parts[1], c.Longitude) || std::fabs(c.Longitude) > 180)
    return "longitude must be a decimal number from -180 to 180";
  // The zone the coordinate entry suggests: the longitude's whole multiple of 15 toward zero.
  c.ReferenceLongitude = std::trunc(c.Longitude / 15.0) * 15.0 + 0.0;
  const auto isZone = [](std::string_view s) {
    return !s.empty() && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
  };
  if (parts.size() > 2 && isZone(parts[2])) {
    if (parts.size() > 4) return std::string(kForms);
    if (!IsZoneName(parts[2]) || !ZoneExists(parts[2]))
      return "unknown time zone " + Quoted(parts[2]) + " (not in the system's time-zone database)";
    c.Zone = std::string(parts[2]);
    if (parts.size() > 3 && !ParseWhole(parts[3], 0, 9999, c.Height))
      return "height must be a whole number of metres from 0 to 9999";
    out = c;
    return {};
  }
  if (parts.size() > 2 &&
      (!ParseDecimal(parts[2], c.ReferenceLongitude) || std::fabs(c.ReferenceLongitude) > 180))
    return "reference longitude must be a decimal number from -180 to 180";
  if (parts.size() > 3 && !ParseWhole(parts[3], 0, 9999, c.Height))
    return "height must be a whole number of metres from 0 to 9999";
  if (parts.size() > 4 && !ParseWhole(parts[4], 0, 1, c.SummerTime))
    return "summer time must be 0 or 1";
  out = c;
  return {};
}

bool IsCoordinates(std::string_view place) {
  const char first = place.empty() ? ' ' : place[0];
  return (first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.';
}

std::string CommandFiles::FindPlace(std::string_view place, Place& found) {
  if (place.empty()) return "the place is empty";
  for (char c : place)
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      return "the place holds a control character";
  if (IsCoordinates(place)) {
    PlaceCoordinates c;
    if (std::string fault = ParseCoordinates(place, c); !fault.empty()) return fault;
    // Named by its position, which always fits the 15 characters of a place name.
    found.Name = HourMinuteText(c.Latitude, 'N', 'S') + " " + HourMinuteText(c.Longitude, 'E', 'W');
    found.Latitude_DEG = c.Latitude;
    found.Longitude_DEG = c.Longitude;
    found.ReferenceLongitude_DEG = c.ReferenceLongitude;
    found.Height_M = static_cast<std::int16_t>(c.Height);
    found.KeepsSummerTime = c.SummerTime == 1;
    found.Zone = c.Zone;
    return {};
  }
  // The name as stored, in any letter case, first: it reads one record. A name longer than the
  // atlas holds can never match so; it is not cut to fit one.
  std::optional<TownRecord> town;
  if (place.size() <= 15) {
    const std::string name = UpperCaseCopy(place);
    AtlasImage image;
    const int result = FindAtlasTown(disk_, name, image, town);
    if (AtlasFileMissing(result) && GreenwichTown().Name == name) town = GreenwichTown();
    // What was read for a town found is said; without one the whole atlas is read below, and
    // says what is wrong anywhere in it.
    if (town || result != pc::io::kOk) ReportAtlas(result, image);
  }
  if (town) {
    found = PlaceOfTown(*town);
    found.Name = std::string(place);
    return {};
  }
  // Then as a person types it: accents aside (Zürich, ZURICH), or another name of a shipped town
  // (MECCA, MAKKAH); the report names the town as the atlas does.
  const auto table = std::make_unique<TownTable>();  // about 150 KB: kept off the stack
  LoadAtlas(*table);
  const std::string folded = FoldedName(place);
  if (const TownRecord* t = MatchTown(*table, folded)) {
    found = PlaceOfTown(*t);
    return {};
  }
  const std::string nearest = NearestTownText(*table, folded);
  const std::string message = "unknown town " + Quoted(place) + " (not in DATA.VLD";
  if (nearest.empty()) return message + "; valdrune towns lists every town)";
  return message + "); nearest: " + nearest + " (valdrune towns lists every town)";
}

std::string NearestTownText(const TownTable& table, std::string_view folded) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.TownCount; ++i)
    names.push_back(table.Towns[static_cast<std::size_t>(i)].Name.str());
  std::string text;
  for (const std::string& name : NearestNames(folded, names))
    text += (text.empty() ? "" : ", ") + Printable(name);
  return text;
}

const TownRecord* MatchTown(const TownTable& table, std::string_view folded) {
  if (folded.empty()) return nullptr;
  const auto find = [&](std::string_view name) -> const TownRecord* {
    for (int i = 1; i <= table.TownCount; ++i) {
      const TownRecord& t = table.Towns[static_cast<std::size_t>(i)];
      if (FoldedAtlasName(t.Name.str()) == name) return &t;
    }
    return nullptr;
  };
  if (const TownRecord* t = find(folded)) return t;
  if (const std::optional<std::string_view> target = AliasTarget(folded)) return find(*target);
  return nullptr;
}

std::string Printable(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

}  // namespace vd
