#include "astro/day_times.h"

#include <cmath>

#include "astro/solar_day.h"

namespace vd {

namespace {

constexpr long double kRadPerDeg = kPi / 180.0L;
constexpr long double kDegPerRad = 180.0L / kPi;

// The two products every hour angle needs, formed once for the day.
struct SunAndPlace {
  long double sinProduct, cosProduct;  // sin delta sin phi, cos delta cos phi
};

// Hour angle in hours from transit to the moment the sun's altitude has sine s; false when the
// sun never reaches that altitude on the day.
inline bool HourAngle_HOURS(long double s, const SunAndPlace& a, long double& hours) {
  const long double cosH = (s - a.sinProduct) / a.cosProduct;
  if (cosH > 1.0L || cosH < -1.0L) return false;
  hours = ArcCosine(cosH) * kDegPerRad / 15.0L;
  return true;
}

// sin(ArcTan(1 / w)) for a shadow of w object lengths, in closed form: the same value without
// two elementary functions. w = 0 is the sun in the zenith (ArcTan(1 / 0) = 90 degrees).
long double AsrAltitudeSine(long double w) {
  return SignOf(w) / std::sqrt(w * w + 1.0L);
}

}  // namespace

long double ClockAheadOfSun_HOURS(double referenceLongitude_DEG, double longitude_DEG) {
  long double ahead_DEG = static_cast<long double>(referenceLongitude_DEG) - longitude_DEG;
  // A zone on the far side of the date line is a day off, not 24 hours off: the date shift of
  // the solar day takes care of the day.
  if (ahead_DEG > 180) ahead_DEG -= 360;
  if (ahead_DEG < -180) ahead_DEG += 360;
  return ahead_DEG / 15.0L;
}

long double HorizonAltitude_DEG(std::int16_t height_M) {
  return -0.8333L - 0.0347L * std::sqrt(static_cast<long double>(height_M));
}

DayPlaceTerms PlaceTermsFor(const DayPlace& place) {
  DayPlaceTerms terms;
  const long double phi = std::fabs(static_cast<long double>(place.Latitude_RAD));
  ExtSinCos(phi, terms.SinLatitude, terms.CosLatitude);
  terms.SinHorizon = ExtSin(HorizonAltitude_DEG(place.Height_M) * kRadPerDeg);
  terms.SinTwilight = -ExtSin(place.TwilightAngle_DEG * kRadPerDeg);
  return terms;
}

DayTimes DayTimesFor(const SolarDay& sun, const DayPlace& place, const DayPlaceTerms& terms,
                     const DayTimes& previous) {
  DayTimes t = previous;
  t.SunUndefined = t.TwilightUndefined = t.Asr1Undefined = t.Asr2Undefined = 0;

  // Every time is an offset from the transit, so all of them carry the summer hour.
  t.Zawal = ClockAheadOfSun_HOURS(place.ReferenceLongitude_DEG, place.Longitude_DEG) + 12.0L -
            sun.EquationOfTime;
  if (place.SummerShift_HOURS != 0) {  // adding zero would store the same value again
    t.Zawal = t.Zawal + static_cast<long double>(place.SummerShift_HOURS);
  }

  // The declination is already turned toward the place's hemisphere: work as if north.
  const long double phi = std::fabs(static_cast<long double>(place.Latitude_RAD));
  const long double delta = sun.Declination;
  long double sinDelta = 0, cosDelta = 0;
  ExtSinCos(delta, sinDelta, cosDelta);
  const SunAndPlace a{sinDelta * terms.SinLatitude, cosDelta * terms.CosLatitude};

  long double h0 = 0, ht = 0, h1 = 0, h2 = 0;
  if (!HourAngle_HOURS(terms.SinHorizon, a, h0)) t.SunUndefined = 1;
  if (!HourAngle_HOURS(terms.SinTwilight, a, ht)) t.TwilightUndefined = 1;
  // Asr: the shadow equals the object (twice the object) plus the noon shadow, whose length is
  // tan |phi - delta| whichever side of the zenith the noon sun stands.
  const long double noonShadow = GuardedTangent(std::fabs(phi - delta));
  if (!HourAngle_HOURS(AsrAltitudeSine(noonShadow + 1.0L), a, h1)) t.Asr1Undefined = 1;
  if (!HourAngle_HOURS(AsrAltitudeSine(noonShadow + 2.0L), a, h2)) t.Asr2Undefined = 1;

  const long double zawal = t.Zawal;
  if (!t.TwilightUndefined) {
    t.Fajr = zawal - ht;
    t.Isha = zawal + ht;
  }
  if (!t.Asr1Undefined) t.Asr1 = zawal + h1;
  if (!t.Asr2Undefined) t.Asr2 = zawal + h2;
  if (!t.SunUndefined) {
    t.Sunrise = zawal - h0;
    t.Maghrib = zawal + h0;
    // The night from sunset to the next sunrise, taken from the stored times.
    const long double sunrise = t.Sunrise, maghrib = t.Maghrib;
    const long double night = (sunrise + 24.0L) - maghrib;
    t.Isha7 = maghrib + night / 7.0L;
    t.Fajr7 = sunrise - night / 7.0L;
  }
  return t;
}

void ComputeDayTimes(Program& p) {
  GlobalState& g = p.g;
  const double latitude_RAD = static_cast<double>(g.Latitude * kRadPerDeg);
  const DayPlace place{latitude_RAD,         g.Longitude,
                       g.ReferenceLongitude, g.Height,
                       g.TwilightAngle,      g.SummerTimeInForce == 1 ? g.SummerShift_HOURS : 0};
  DayPlaceTerms& terms = g.PlaceTerms;
  if (!terms.Valid || terms.Latitude_DEG != g.Latitude || terms.Height_M != g.Height ||
      terms.TwilightAngle_DEG != g.TwilightAngle) {
    terms = PlaceTermsFor(place);
    terms.Valid = true;
    terms.Latitude_DEG = g.Latitude;
    terms.Height_M = g.Height;
    terms.TwilightAngle_DEG = g.TwilightAngle;
  }
  g.Times = DayTimesFor(g.Sun, place, terms, g.Times);
  if (g.Times.TwilightUndefined) g.TwilightUndefinedSeen = 1;
}

std::vector<std::string_view> ExtremeLatitudeMessages(const DayTimes& times) {
  std::vector<std::string_view> messages;
  if (times.SunUndefined) messages.push_back(kSunUndefinedMessage);
  if (times.TwilightUndefined) messages.push_back(kTwilightUndefinedMessage);
  if (times.Asr1Undefined) messages.push_back(kAsr1UndefinedMessage);
  if (times.Asr2Undefined) messages.push_back(kAsr2UndefinedMessage);
  return messages;
}

}  // namespace vd
