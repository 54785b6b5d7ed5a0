#pragma once
// The one program-wide record of place, date, options, run control and results. It starts
// zero-filled; start-up and the defaults give it its values.

#include <array>
#include <cstdint>
#include <string>

#include "astro/calculation.h"
#include "astro/day_types.h"
#include "calendar/hijri_date.h"
#include "shell/defaults_image.h"
#include "shell/modes.h"
#include "shell/program_texts.h"
#include "shell/short_str.h"

namespace vd {

struct GlobalState {
  // Place of the current calculation.
  ShortStr<15> PlaceName;
  double Latitude_DEG = 0;            // north positive
  double Longitude_DEG = 0;           // east positive
  double ReferenceLongitude_DEG = 0;  // the clock's zone: its hours x 15
  std::int16_t Height_M = 0;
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
  // 1 when the display shows no colour (NO_COLOR on the terminal): the screens take the
  // black-and-white scheme whatever MonitorType says, and MonitorType is saved as it was.
  std::uint8_t MonochromeDisplay = 0;
  DefaultsImage DefaultsRecord{};

  // The calculation settings of valdrune.conf (none: everything as DEFAULTS.VLD says). Set only
  // through ApplyCalculationSettings, which also decides HijriWanted: 1 when the date step is to
  // find each day's Hijri date (shown, or a method whose Isha interval changes in Ramadan); an
  // output that prints the Hijri date of every day may set it to 1 after that.
  CalculationSettings Calculation;
  std::uint8_t HijriWanted = 0;

  // Run control.
  MainChoice MenuChoice{};  // none before the first menu
  std::int16_t EscapeFlag = 0;
  std::int16_t MainMenuPosition = 0;
  std::int16_t AtlasMenuPosition = 0;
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

  // Qibla.
  long double QiblaBearing_DEG = 0;  // clockwise from true north
  std::int32_t NauticalMiles = 0;
  std::int32_t StatuteMiles = 0;
  std::int32_t Kilometres = 0;
  std::uint8_t QiblaFailed = 0;

  // Graphics.
  long double AspectFactor = 0;
};

// Start-up: the program's own texts into the state.
inline void SetProgramTexts(GlobalState& g) {
  g.VersionText = kVersionText;
  g.MenuCreditLine = kMenuCreditLine;
  g.CreditLine = kCreditLine;
}

// The scheme every screen is drawn in: the colours of MonitorType 'C' on a display that shows
// colour, else black and white. The two forms keep the two readings of a MonitorType that is
// neither letter (before the defaults are loaded): ColourScheme takes it as black and white,
// !MonoScheme as colour.
inline bool ColourScheme(const GlobalState& g) {
  return g.MonitorType == kColourMonitor && g.MonochromeDisplay == 0;
}
inline bool MonoScheme(const GlobalState& g) {
  return g.MonitorType == kMonoMonitor || g.MonochromeDisplay != 0;
}

}  // namespace vd
