#!/usr/bin/python3
"""How far Valdrune's prayer times are from the sun's true position: a grid of places, every day
of a year, each time of the month tables against a high-precision solar ephemeris.

Usage:
  apt-get install python3-erfa              # ERFA, the IAU's SOFA routines, for Debian's python3
  make                                      # builds build/valdrune
  /usr/bin/python3 tools/measure_accuracy.py [--year 2026] [--program build/valdrune]
      [--lat-from -60 --lat-to 66 --lat-step 6] [--lons -150,-75,0,75,150]
      [--worst N] [--csv FILE]

For each place it runs `valdrune month LAT,LON,REFLON,0,0 YYYY-MM` for the twelve months in an
empty folder (so the built-in defaults apply: twilight angle 18 degrees, both Asr times) and
reads the month table. REFLON is the place's own zone, its longitude's nearest multiple of 15, as
a user there would have it (the figures come out the same on the UT clock, REFLON 0: the program
computes the same day either way). Heights are 0. A run of the default grid takes about 15 s.

The reference, per place and date, is the apparent geocentric sun of ERFA corrected to the place:
Earth's position and velocity from epv00, the light time to the sun, annual aberration (ab), the
bias, precession and nutation of IAU 2006/2000A (pnm06a), apparent sidereal time (gst06a), and the
sun's diurnal parallax. UT1 is taken as UTC (DUT1 stays under 0.9 s). Each time is the instant the
sun's geometric altitude crosses the altitude the program's own convention gives it:
  Zawal               the sun's transit (hour angle 0)
  sunrise, Maghrib    -0.8333 degrees (refraction and the semidiameter; no dip at height 0)
  Fajr, Isha          -18 degrees
  Asr[1], Asr[2]      atan(1 / (k + tan z)), k = 1 or 2, z the sun's zenith distance at transit
Refraction is thus taken as the program takes it, a fixed part of the -0.8333 degrees; the
figures measure the program's arithmetic (a short almanac series, the declination of 0 h of the
date used all day), not the weather.

It prints, per time: the cases where both give a time, the median and the worst absolute error in
minutes (the program prints whole minutes, so errors up to 0.5 min are its rounding), the 99th
percentile, the days one gives a time and the other does not; then the median and worst error by
latitude band; then Fajr and Isha by how far the sun goes below -18 degrees that night (the error
grows toward the twilight limit, where the sun barely passes 18 degrees below the horizon).
"""

import argparse
import math
import os
import re
import subprocess
import sys
import tempfile
import warnings

import erfa
import numpy as np

PRAYERS = ["Fajr", "Sunrise", "Zawal", "Asr[1]", "Asr[2]", "Maghrib", "Isha"]
SUNRISE_ALT_DEG = -0.8333
TWILIGHT_DEG = 18.0
C_AU_PER_DAY = erfa.CMPS * erfa.DAYSEC / erfa.DAU
SUN_PARALLAX_RAD = math.radians(8.794143 / 3600)  # at 1 au

# ERFA calls a year past its own release "dubious" for UTC: no leap second has been announced
# since 2017, so its table still holds.
warnings.filterwarnings("ignore", category=erfa.ErfaWarning)


def apparent_sun(mjd_utc):
    """Greenwich apparent hour angle (radians, unwrapped), declination (radians) and distance (au)
    of the sun for UTC instants given as modified Julian dates (an array)."""
    tai1, tai2 = erfa.utctai(2400000.5, mjd_utc)
    tt1, tt2 = erfa.taitt(tai1, tai2)
    pvh, pvb = erfa.epv00(tt1, tt2)
    earth_b = pvb["p"]
    # The sun as seen now left it one light time ago.
    sun = -pvh["p"]
    for _ in range(2):
        tau = np.linalg.norm(sun, axis=-1) / C_AU_PER_DAY
        pvh_then, pvb_then = erfa.epv00(tt1, tt2 - tau)
        sun = (pvb_then["p"] - pvh_then["p"]) - earth_b
    distance = np.linalg.norm(sun, axis=-1)
    v = pvb["v"] / C_AU_PER_DAY
    bm1 = np.sqrt(1 - np.sum(v * v, axis=-1))
    apparent = erfa.ab(sun / distance[..., None], v, np.linalg.norm(pvh["p"], axis=-1), bm1)
    of_date = np.einsum("...ij,...j->...i", erfa.pnm06a(tt1, tt2), apparent)
    ra = np.arctan2(of_date[..., 1], of_date[..., 0])
    dec = np.arcsin(np.clip(of_date[..., 2], -1, 1))
    gast = erfa.gst06a(2400000.5, mjd_utc, tt1, tt2)
    return np.unwrap(gast - ra), dec, distance


class Ephemeris:
    """The apparent sun sampled every hour over the year and read by linear interpolation: the
    curvature of the declination and of the hour angle within an hour is worth under a
    millisecond of time (the same run with 10-minute samples gives the same figures)."""

    def __init__(self, year):
        first = erfa.cal2jd(year, 1, 1)[1] - 3
        last = erfa.cal2jd(year + 1, 1, 1)[1] + 3
        self.t = np.arange(first, last, 1 / 24)
        self.gha, self.dec, self.distance = apparent_sun(self.t)

    def hour_angle(self, t, lon_rad):
        return np.angle(np.exp(1j * (np.interp(t, self.t, self.gha) + lon_rad)))

    def declination(self, t):
        return np.interp(t, self.t, self.dec)

    def altitude(self, t, lat_rad, lon_rad):
        h = self.hour_angle(t, lon_rad)
        dec = self.declination(t)
        geocentric = np.arcsin(np.clip(np.sin(lat_rad) * np.sin(dec) +
                                       np.cos(lat_rad) * np.cos(dec) * np.cos(h), -1, 1))
        distance = np.interp(t, self.t, self.distance)
        return geocentric - SUN_PARALLAX_RAD / distance * np.cos(geocentric)


def bisect(f, lo, hi, iterations=34):
    """Roots of the increasing-through-zero function f on [lo, hi] (arrays), where f(lo) < 0."""
    for _ in range(iterations):
        mid = (lo + hi) / 2
        below = f(mid) < 0
        lo = np.where(below, mid, lo)
        hi = np.where(below, hi, mid)
    return (lo + hi) / 2


def reference_times(sun, mjd_day, lat_deg, lon_deg, clock_hours):
    """{prayer: clock hours or nan} for arrays of dates (MJD of 0 h on the clock, as UT)."""
    lat = np.radians(lat_deg)
    lon = np.radians(lon_deg)
    # The transit of the clock's date D comes near 12 h local mean time: D + 12 h - lon / 15 in UT.
    guess = mjd_day + (12 - lon_deg / 15) / 24

    def hour_angle(t):
        return sun.hour_angle(t, lon)

    transit = bisect(hour_angle, guess - 2 / 24, guess + 2 / 24)

    # The lower transits either side, where the hour angle shifted by pi passes zero: the sun's
    # lowest points bound the morning and the evening times.
    def shifted(t):
        return np.angle(np.exp(1j * (hour_angle(t) + math.pi)))

    before = bisect(shifted, transit - 12.5 / 24, transit - 11.5 / 24)
    after = bisect(shifted, transit + 11.5 / 24, transit + 12.5 / 24)
    dec_noon = sun.declination(transit)
    zenith_noon = np.abs(lat - dec_noon)

    out = {"Zawal": transit}
    noon_alt = sun.altitude(transit, lat, lon)
    targets = {
        "Sunrise": ("rise", np.full_like(lat, math.radians(SUNRISE_ALT_DEG))),
        "Maghrib": ("set", np.full_like(lat, math.radians(SUNRISE_ALT_DEG))),
        "Fajr": ("rise", np.full_like(lat, -math.radians(TWILIGHT_DEG))),
        "Isha": ("set", np.full_like(lat, -math.radians(TWILIGHT_DEG))),
        "Asr[1]": ("set", np.arctan(1 / (1 + np.tan(zenith_noon)))),
        "Asr[2]": ("set", np.arctan(1 / (2 + np.tan(zenith_noon)))),
    }
    low_before = sun.altitude(before, lat, lon)
    low_after = sun.altitude(after, lat, lon)
    for prayer, (way, target) in targets.items():
        if way == "rise":
            exists = (low_before < target) & (noon_alt > target)
            t = bisect(lambda x: sun.altitude(x, lat, lon) - target, before, transit)
        else:
            exists = (low_after < target) & (noon_alt > target)
            t = bisect(lambda x: target - sun.altitude(x, lat, lon), transit, after)
        out[prayer] = np.where(exists, t, np.nan)
    clock = {p: (v - mjd_day) * 24 + clock_hours for p, v in out.items()}
    # How far below -18 degrees the sun goes in the night after (Isha) and before (Fajr) the day.
    clock["_depth_isha"] = -np.degrees(low_after) - TWILIGHT_DEG
    clock["_depth_fajr"] = -np.degrees(low_before) - TWILIGHT_DEG
    clock["_sun_beyond_zenith"] = np.where(lat >= 0, dec_noon > lat, dec_noon < lat)
    return clock


TIME = re.compile(r"^(\d+):(\d\d)$")


def run_month(program, folder, lat, lon, ref, year, month):
    place = "%.4f,%.4f,%g,0,0" % (lat, lon, ref)
    text = subprocess.run([program, "month", place, "%04d-%02d" % (year, month)], cwd=folder,
                          check=True, capture_output=True, text=True).stdout
    rows, header = {}, None
    for line in text.splitlines():
        words = line.split()
        if words[:2] == ["Date", "Day"]:
            header = words[2:]
        elif header and len(words) == len(header) + 2 and words[0].isdigit():
            values = {}
            for name, word in zip(header, words[2:]):
                m = TIME.match(word)
                values[name] = int(m.group(1)) + int(m.group(2)) / 60 if m else None
            rows[int(words[0])] = values
    if header is None:
        raise RuntimeError("no month table from " + " ".join([program, place]))
    return rows


def wrapped_minutes(program_hours, reference_hours):
    return ((program_hours - reference_hours + 12) % 24 - 12) * 60


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "valdrune"))
    parser.add_argument("--year", type=int, default=2026)
    parser.add_argument("--lat-from", type=float, default=-60)
    parser.add_argument("--lat-to", type=float, default=66)
    parser.add_argument("--lat-step", type=float, default=6)
    parser.add_argument("--lons", default="-150,-75,0,75,150")
    parser.add_argument("--worst", type=int, default=3, help="list the N worst cases per time")
    parser.add_argument("--csv", help="write every case to this file")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    lats = np.arange(args.lat_from, args.lat_to + 1e-9, args.lat_step)
    lons = [float(x) for x in args.lons.split(",")]
    places = [(la, lo) for la in lats for lo in lons]
    cases = {p: [] for p in PRAYERS}  # (lat, lon, date, error minutes, depth, beyond zenith)
    one_sided = {p: [0, 0] for p in PRAYERS}  # [program only, reference only]
    both_none = {p: 0 for p in PRAYERS}
    sun = Ephemeris(args.year)
    with tempfile.TemporaryDirectory() as folder:
        for lat, lon in places:
            ref = 15.0 * round(lon / 15)
            dates, values = [], []
            for month in range(1, 13):
                for day, row in sorted(run_month(program, folder, lat, lon, ref, args.year, month).items()):
                    dates.append((month, day))
                    values.append(row)
            mjd = np.array([erfa.cal2jd(args.year, m, d)[1] for m, d in dates], dtype=float)
            lat_a = np.full(len(dates), lat)
            refs = reference_times(sun, mjd, lat_a, np.full(len(dates), lon), np.full(len(dates), ref / 15))
            for i, (month, day) in enumerate(dates):
                for p in PRAYERS:
                    if p not in values[i]:
                        continue
                    got, want = values[i][p], refs[p][i]
                    if got is None and np.isnan(want):
                        both_none[p] += 1
                    elif got is None:
                        one_sided[p][1] += 1
                    elif np.isnan(want):
                        one_sided[p][0] += 1
                    else:
                        depth = refs["_depth_fajr" if p == "Fajr" else "_depth_isha"][i]
                        cases[p].append((lat, lon, "%04d-%02d-%02d" % (args.year, month, day),
                                         wrapped_minutes(got, want), depth, bool(refs["_sun_beyond_zenith"][i])))

    print("Valdrune against ERFA's apparent sun, %d, %d places (latitudes %g..%g step %g, "
          "longitudes %s), height 0" % (args.year, len(places), args.lat_from, args.lat_to,
                                        args.lat_step, args.lons))
    print("Errors are program minus reference, absolute, in minutes; the program prints whole "
          "minutes (0.5 min of any error is its rounding).")
    print()
    print("%-8s %7s %7s %7s %7s %8s  %s" % ("time", "cases", "median", "p99", "worst", "bias",
                                          "program only / reference only / neither"))
    for p in PRAYERS:
        e = np.array([c[3] for c in cases[p]])
        if not len(e):
            continue
        a = np.abs(e)
        print("%-8s %7d %7.2f %7.2f %7.2f %+8.2f  %d / %d / %d" % (
            p, len(a), np.median(a), np.percentile(a, 99), a.max(), e.mean(), one_sided[p][0],
            one_sided[p][1], both_none[p]))

    print()
    print("By latitude band: median / worst absolute error, minutes")
    bands = [(-61, -45), (-45, -30), (-30, -15), (-15, 0), (0, 15), (15, 30), (30, 45), (45, 55), (55, 67)]
    print("%-12s" % "band" + "".join("%15s" % p for p in PRAYERS))
    for lo, hi in bands:
        line = "%-12s" % ("%+d..%+d" % (max(lo, args.lat_from), min(hi - 1, args.lat_to)))
        for p in PRAYERS:
            a = np.array([abs(c[3]) for c in cases[p] if lo <= c[0] < hi])
            line += "%15s" % ("%.2f / %.2f" % (np.median(a), a.max()) if len(a) else "-")
        print(line)

    print()
    print("Fajr and Isha by how far the sun goes below -18 degrees that night (degrees)")
    depths = [(0, 1), (1, 2), (2, 4), (4, 8), (8, 90)]
    print("%-12s" % "depth" + "".join("%24s" % p for p in ("Fajr", "Isha")))
    for lo, hi in depths:
        line = "%-12s" % ("%g..%g" % (lo, hi))
        for p in ("Fajr", "Isha"):
            a = np.array([abs(c[3]) for c in cases[p] if lo <= c[4] < hi])
            line += "%24s" % ("%d: %.2f / %.2f" % (len(a), np.median(a), a.max()) if len(a) else "-")
        print(line)

    print()
    print("Asr where the sun passes the zenith's far side at noon (declination beyond the latitude)")
    for p in ("Asr[1]", "Asr[2]"):
        for beyond in (False, True):
            a = np.array([abs(c[3]) for c in cases[p] if c[5] == beyond])
            if len(a):
                print("  %-7s %-24s %6d cases, median %.2f, worst %.2f" % (
                    p, "sun beyond the zenith" if beyond else "sun on the equator side", len(a),
                    np.median(a), a.max()))

    if args.worst:
        print()
        print("Worst cases")
        for p in PRAYERS:
            for c in sorted(cases[p], key=lambda c: -abs(c[3]))[:args.worst]:
                print("  %-8s %+7.2f min  lat %+5.1f lon %+7.1f %s" % (p, c[3], c[0], c[1], c[2]))
    if args.csv:
        with open(args.csv, "w") as f:
            f.write("time,lat,lon,date,error_min,night_depth_below_18_deg,sun_beyond_zenith\n")
            for p in PRAYERS:
                for c in cases[p]:
                    f.write("%s,%g,%g,%s,%.4f,%.3f,%d\n" % (p, c[0], c[1], c[2], c[3], c[4], c[5]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
