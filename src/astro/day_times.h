#pragma once
// The nine times of a day from the day's SolarDay and the place, each found as an hour angle
// from the sun's transit, with flags for the times the sun never reaches.

#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/global_state.h"
#include "shell/program.h"

namespace vd {

inline constexpr std::string_view kSunUndefinedMessage =
    "Sorry, extreme latitude: unable to calculate sunrise and sunset/Maghrib!";
inline constexpr std::string_view kTwilightUndefinedMessage =
    "Sorry, extreme latitude: unable to calculate Fajr and Isha!";
inline constexpr std::string_view kAsr1UndefinedMessage =
    "Sorry, extreme latitude: unable to calculate Asr1 (Shafi)!";
inline constexpr std::string_view kAsr2UndefinedMessage =
    "Sorry, extreme latitude: unable to calculate Asr2 (Hanifi)!";

struct DayPlace {
  double Latitude_RAD = 0;            // north positive
  double Longitude_DEG = 0;           // east positive
  double ReferenceLongitude_DEG = 0;  // the time zone in hours x 15
  std::int16_t Height_M = 0;          // 0..9999
  std::int16_t TwilightAngle_DEG = 18;
  double SummerShift_HOURS = 0;  // what summer time adds to this day's clock, 0 when none
};

// How far the place's clock runs ahead of its mean solar time, in hours: the reference longitude
// less the longitude taken into -180..180 degrees, over 15.
long double ClockAheadOfSun_HOURS(double referenceLongitude_DEG, double longitude_DEG);

// Altitude of the sun's centre at sunrise and sunset: refraction, semidiameter and the dip of
// the horizon seen from height_M metres.
long double HorizonAltitude_DEG(std::int16_t height_M);

// The terms of the day that depend on the place only (the key members are left to the caller).
DayPlaceTerms PlaceTermsFor(const DayPlace& place);

// Times in decimal hours of the local clock, summer hour included, not wrapped into 0..24. A
// time whose flag comes out set keeps its value from previous. terms are PlaceTermsFor(place).
DayTimes DayTimesFor(const SolarDay& sun, const DayPlace& place, const DayPlaceTerms& terms,
                     const DayTimes& previous = {});
inline DayTimes DayTimesFor(const SolarDay& sun, const DayPlace& place,
                            const DayTimes& previous = {}) {
  return DayTimesFor(sun, place, PlaceTermsFor(place), previous);
}

// The day's times for the place and date in the state (Latitude in degrees, Sun already computed
// for the date) into Times; sets TwilightUndefinedSeen whenever the twilight is undefined.
void ComputeDayTimes(Program& p);

// What a one-day run tells the user about the times that cannot be computed, in this order.
std::vector<std::string_view> ExtremeLatitudeMessages(const DayTimes& times);

}  // namespace vd
