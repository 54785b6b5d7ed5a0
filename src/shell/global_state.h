#pragma once
// The one program-wide record of place, date, options, run control and results. It starts
// zero-filled; start-up and the defaults give it its values.

#include <array>
#include <cstdint>
#include <string>

#include "pc/text_file.h"
#include "shell/calculation.h"
#include "shell/real6.h"
#include "shell/short_str.h"

namespace vd {

struct SolarDay {
  double Declination = 0;     // radians, turned toward the place's hemisphere
  double EquationOfTime = 0;  // hours
  // The almanac's day number of the date (the sun of the place's date line included): where a
  // method takes the sun at the moment of each time, the series runs from here.
  std::int32_t DayCount = 0;
};

struct DayTimes {
  Real6 Fajr, Sunrise, Zawal, Asr1, Asr2, Maghrib, Isha, Fajr7, Isha7;
  std::int16_t SunUndefined = 0;
  std::int16_t TwilightUndefined = 0;
  std::int16_t Asr1Undefined = 0;
  std::int16_t Asr2Undefined = 0;
  // Each of Fajr, Isha and Maghrib on its own: 1 when its time is not valid (a Maghrib with the
  // sun undefined, or a Maghrib angle the sun never reaches). TwilightUndefined is Fajr's or
  // Isha's. With one twilight angle for both, Fajr's and Isha's are TwilightUndefined.
  std::int16_t FajrUndefined = 0;
  std::int16_t IshaUndefined = 0;
  std::int16_t MaghribUndefined = 0;
  // 1 when the rule for high latitudes gave the time (its angle was never reached, or later).
  std::int16_t FajrByRule = 0;
  std::int16_t IshaByRule = 0;
  std::int16_t MaghribByRule = 0;
};

// The terms of a day's times that depend only on the place and the angles, formed once for as
// long as these stay the same (a month, a graph, a command): the key, then the values.
struct DayPlaceTerms {
  bool Valid = false;
  double Latitude_DEG = 0;
  std::int16_t Height_M = 0;
  double FajrAngle_DEG = 0, IshaAngle_DEG = 0, MaghribAngle_DEG = 0;
  long double SinLatitude = 0, CosLatitude = 0;  // of |latitude|
  long double SinHorizon = 0;                    // sine of the sunrise and sunset altitude
  long double SinTwilight = 0;                   // sine of the Fajr altitude (and Isha's, alike)
  long double SinIsha = 0;                       // sine of the Isha altitude
  long double SinMaghrib = 0;                    // sine of a Maghrib altitude below the horizon
};

// The image of DEFAULTS.VLD used for reading and writing the file.
using DefaultsImage = std::array<std::uint8_t, 108>;

struct GlobalState {
  // Place of the current calculation.
  ShortStr<15> PlaceName;
  double Latitude = 0;  // degrees, north positive
  double Longitude = 0;
  double ReferenceLongitude = 0;
  std::int16_t Height = 0;
  std::int16_t TownUsesSummerTime = 0;
  // The place's time zone (an IANA name, from ZONES.VLD or the command line); empty when the
  // place keeps the clock of its record and the summer rule of the defaults.
  std::string PlaceZone;

  // Date of the current calculation.
  std::int16_t Day = 0;
  std::int16_t Month = 0;
  std::int16_t Year = 0;
  std::int16_t LeapYear = 0;
  std::int16_t SummerTimeInForce = 0;
  std::int16_t SummerStartDay = 0;
  std::int16_t SummerEndDay = 0;
  // Hours that summer time adds to the clock: 1 by the rule of the defaults, the zone's own
  // amount (half an hour at Lord Howe) when the days follow the zone.
  double SummerShift_HOURS = 1;
  // 1 when this run's days follow PlaceZone: then ReferenceLongitude and SummerTimeInForce are
  // the zone's for each date, and summer time runs between the Zone* days of the year.
  std::int16_t ZoneClockInUse = 0;
  std::int16_t ZoneSummerStartDay = 0, ZoneSummerStartMonth = 0;
  std::int16_t ZoneSummerEndDay = 0, ZoneSummerEndMonth = 0;
  // Set once the user has been told that a zone was not found in the time-zone database.
  std::uint8_t ZoneNoticeShown = 0;

  // Options from the defaults file.
  ShortStr<15> DefaultTown;
  std::int16_t FajrOption = 0;
  std::int16_t AsrOption = 0;
  std::int16_t IshaOption = 0;
  std::int16_t TwilightAngle = 0;
  std::int16_t SummerStartMonth = 0;
  std::int16_t SummerEndMonth = 0;
  std::int16_t SummerStartRule = 0;
  std::int16_t SummerEndRule = 0;
  ShortStr<9> SummerStartWeekday;
  ShortStr<9> SummerEndWeekday;
  char MonitorType = 0;
  ShortStr<60> CustomLine;
  DefaultsImage DefaultsRecord{};

  // The calculation settings of valdrune.conf (none: everything as DEFAULTS.VLD says). Set only
  // through ApplyCalculationSettings, which also decides HijriWanted: 1 when the date step is to
  // find each day's Hijri date (shown, or a method whose Isha interval changes in Ramadan); an
  // output that prints the Hijri date of every day may set it to 1 after that.
  CalculationSettings Calculation;
  std::uint8_t HijriWanted = 0;

  // Run control.
  std::int16_t MenuChoice = 0;
  std::int16_t EscapeFlag = 0;
  std::int16_t MainMenuPosition = 0;
  std::int16_t AtlasMenuPosition = 0;
  std::int16_t MenuCursor = 0;
  std::int16_t LastIoResult = 0;
  ShortStr<255> VersionText;
  ShortStr<255> MenuCreditLine;
  ShortStr<255> CreditLine;

  // Results of the day's calculation.
  HijriOfDay Hijri;  // set by the date step when HijriWanted
  SolarDay Sun;
  DayTimes Times;
  DayPlaceTerms PlaceTerms;
  std::uint8_t SummerHourSeen = 0;
  std::uint8_t TwilightUndefinedSeen = 0;

  // Timetable output.
  ShortStr<12> OutputTarget;
  pc::TextFile ReportFile;
  ShortStr<10> FileMargin;

  // Qibla.
  long double QiblaBearing = 0;
  std::int32_t NauticalMiles = 0;
  std::int32_t StatuteMiles = 0;
  std::int32_t Kilometres = 0;
  std::uint8_t QiblaFailed = 0;

  // World map and viewer.
  std::int16_t MapMode = 0;
  std::int16_t Glass = 0;
  Real6 Tilt;
  std::int32_t LonShift = 0;
  std::int16_t LabelsShown = 0;
  std::int16_t MakkahMarkX = 0, MakkahMarkY = 0, PlaceMarkX = 0, PlaceMarkY = 0;
  std::int16_t ScreenMaxX = 0, MapMaxY = 0, MapCentreX = 0, MapCentreY = 0;
  Real6 GlobeRadius;

  // Graphics.
  long double AspectFactor = 0;
};

}  // namespace vd
