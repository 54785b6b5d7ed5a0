#!/usr/bin/env python3
"""Build data/DATA.VLD, the atlas that comes beside Valdrune, from the time-zone database.

Source: tzdata (public domain) as installed by Debian in /usr/share/zoneinfo: zone.tab gives one
principal town per time zone with its coordinates, iso3166.tab the country names, and the compiled
zones (read through Python's zoneinfo) the offsets from UT over the reference year.

Per town:
  name     the last part of the zone name, ASCII-folded to capitals, letters and single blanks
  country  iso3166.tab's name, folded the same way, shortened to 15 characters by SHORT_COUNTRY
  lat/lon  zone.tab's coordinates, to the nearest whole minute (the program enters whole minutes)
  ref      the zone's standard offset x 15 degrees (see zone_offsets), east positive; an offset
           beyond +12 hours is taken 24 hours earlier, which keeps the clock time and fits the
           program's 0..180 E/W range
  summer   1 when the zone moves its clocks forward for a season of the reference year
  height   0: no source of town heights with a fitting licence is packaged in Debian

Two towns are added by hand: GREENWICH (the program's built-in default town, with its built-in
values) and MAKKAH (the program's own Makkah coordinates, to the nearest minute).

The output is reproducible: the same tzdata release always gives the same bytes.
Exit codes: 0 written, 3 the installed tzdata is not the release this atlas was built from
(only with --check-release), 4 tzdata is missing.
"""

import argparse
import datetime
import fractions
import os
import re
import struct
import sys
import unicodedata
import zoneinfo

TZDATA_RELEASE = "2025b"
REFERENCE_YEAR = 2025
RECORD_SIZE = 56
CAPACITY = 1000

# Country names of iso3166.tab that do not fold to 15 characters or read badly once folded.
SHORT_COUNTRY = {
    "AE": "UAE",
    "AG": "ANTIGUA",
    "AS": "AMERICAN SAMOA",
    "BA": "BOSNIA",
    "CC": "COCOS ISLANDS",
    "CD": "DR CONGO",
    "CF": "CENTRAL AFR REP",
    "CG": "CONGO",
    "CX": "CHRISTMAS IS",
    "DO": "DOMINICAN REP",
    "FK": "FALKLAND IS",
    "GB": "BRITAIN",
    "GQ": "EQ GUINEA",
    "GS": "SOUTH GEORGIA",
    "IO": "BR INDIAN OCEAN",
    "KN": "ST KITTS NEVIS",
    "KP": "NORTH KOREA",
    "KR": "SOUTH KOREA",
    "MF": "ST MARTIN",
    "MH": "MARSHALL IS",
    "MM": "MYANMAR",
    "MP": "N MARIANA IS",
    "PF": "FR POLYNESIA",
    "PG": "PAPUA N GUINEA",
    "PM": "ST PIERRE",
    "SJ": "SVALBARD",
    "ST": "SAO TOME",
    "SX": "ST MAARTEN",
    "SZ": "ESWATINI",
    "TC": "TURKS CAICOS",
    "TT": "TRINIDAD TOBAGO",
    "UM": "US MINOR IS",
    "VG": "BR VIRGIN IS",
    "VI": "US VIRGIN IS",
    "WF": "WALLIS FUTUNA",
    "WS": "SAMOA",
}

# Zone names whose last part does not read as a town name once folded.
TOWN_NAME = {
    "Antarctica/DumontDUrville": "DUMONT DURVILLE",
}

# (name, country, latitude minutes, longitude minutes, reference degrees, height, summer)
EXTRA_TOWNS = [
    ("GREENWICH", "ENGLAND", 51 * 60 + 32, 0, 0, 110, 1),
    ("MAKKAH", "SAUDI ARABIA", 21 * 60 + 25, 39 * 60 + 49, 45, 0, 0),
]


def fold(text):
    """Capitals, letters and single blanks only: accents dropped, '&' and punctuation as blanks."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    text = re.sub(r"[^A-Za-z]+", " ", text).strip().upper()
    return text


def parse_coordinate(text, degree_digits):
    """zone.tab's +DDMM[SS] / +DDDMM[SS] form to whole minutes, signed, rounded half up."""
    sign = -1 if text[0] == "-" else 1
    digits = text[1:]
    degrees = int(digits[:degree_digits])
    minutes = int(digits[degree_digits:degree_digits + 2])
    seconds = int(digits[degree_digits + 2:] or "0")
    total = degrees * 60 + minutes + (1 if seconds >= 30 else 0)
    return sign * total


def split_coordinates(text):
    m = re.fullmatch(r"([+-]\d{4}(?:\d{2})?)([+-]\d{5}(?:\d{2})?)", text)
    if not m:
        raise ValueError("bad coordinates " + text)
    return parse_coordinate(m.group(1), 2), parse_coordinate(m.group(2), 3)


def zone_offsets(zone):
    """(standard offset in hours, observes summer time) over the reference year.

    The offset is sampled at noon UT every day. A zone with one offset has no summer time. A zone
    with two has summer time when it spends a season (60 days or more) on the lower one: the lower
    is then its standard time. A shorter spell on the lower offset is a pause of a zone that keeps
    the higher one all year (Morocco in Ramadan), which the program's summer-time rule cannot
    express: the higher offset is taken as standard, without summer time.
    """
    days = {}
    start = datetime.datetime(REFERENCE_YEAR, 1, 1, 12, tzinfo=datetime.timezone.utc)
    day = start
    while day.year == REFERENCE_YEAR:
        offset = fractions.Fraction(int(day.astimezone(zone).utcoffset().total_seconds()), 3600)
        days[offset] = days.get(offset, 0) + 1
        day += datetime.timedelta(days=1)
    if len(days) == 1:
        return next(iter(days)), 0
    low, high = min(days), max(days)
    if days[low] >= 60:
        return low, 1
    return high, 0


def encode_real6(value):
    """The six-byte real of the atlas file from an exact fraction: 39 fraction bits, bias 129,
    rounded half away from zero on the first dropped bit."""
    value = fractions.Fraction(value)
    if value == 0:
        return bytes(6)
    negative = value < 0
    magnitude = -value if negative else value
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while magnitude >= fractions.Fraction(2) ** exponent * 2:
        exponent += 1
    while magnitude < fractions.Fraction(2) ** exponent:
        exponent -= 1
    mantissa = magnitude / fractions.Fraction(2) ** exponent  # 1 <= mantissa < 2
    scaled = (mantissa - 1) * 2 ** 40  # 39 kept bits and the first dropped one
    bits = int(scaled)  # floor
    kept = bits >> 1
    if bits & 1:
        kept += 1
    e = exponent + 129
    if kept == 1 << 39:
        kept = 0
        e += 1
    if e <= 0:
        return bytes(6)
    if e > 255:
        raise ValueError("value out of range")
    out = bytearray(6)
    out[0] = e
    for i in range(5):
        out[1 + i] = (kept >> (8 * i)) & 0xFF
    if negative:
        out[5] |= 0x80
    return bytes(out)


def short_str(text, capacity):
    data = text.encode("ascii")
    if len(data) > capacity:
        raise ValueError(text + " is longer than " + str(capacity))
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def town_record(name, country, summer, lat_min, lon_min, ref_degrees, height):
    record = (struct.pack("<h", 0) + short_str(name, 15) + short_str(country, 15) +
              struct.pack("<h", summer) +
              encode_real6(fractions.Fraction(lat_min, 60)) +
              encode_real6(fractions.Fraction(lon_min, 60)) +
              encode_real6(fractions.Fraction(ref_degrees)) + struct.pack("<h", height))
    assert len(record) == RECORD_SIZE
    return record


def read_tab(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def installed_release(zoneinfo_dir):
    try:
        with open(os.path.join(zoneinfo_dir, "tzdata.zi"), encoding="utf-8") as f:
            first = f.readline()
    except OSError:
        return None
    m = re.match(r"# version (\S+)", first)
    return m.group(1) if m else None


def build(zoneinfo_dir):
    zoneinfo.reset_tzpath([zoneinfo_dir])
    countries = {row[0]: row[1] for row in read_tab(os.path.join(zoneinfo_dir, "iso3166.tab"))}
    towns = []
    for name, country, lat, lon, ref, height, summer in EXTRA_TOWNS:
        towns.append((name, country, summer, lat, lon, ref, height))
    for row in read_tab(os.path.join(zoneinfo_dir, "zone.tab")):
        code, coordinates, zone_name = row[0], row[1], row[2]
        name = TOWN_NAME.get(zone_name) or fold(zone_name.split("/")[-1].replace("_", " "))
        country = SHORT_COUNTRY.get(code) or fold(countries[code])
        lat, lon = split_coordinates(coordinates)
        offset, summer = zone_offsets(zoneinfo.ZoneInfo(zone_name))
        if offset > 12:
            offset -= 24
        towns.append((name, country, summer, lat, lon, offset * 15, 0))

    seen = set()
    records = []
    for name, country, summer, lat, lon, ref, height in towns:
        for text in (name, country):
            if not re.fullmatch(r"[A-Z]+( [A-Z]+)*", text) or len(text) > 15:
                raise ValueError("unfit name: " + repr(text))
        if name in seen:
            continue  # the first town of a name wins (GREENWICH's built-in values, for one)
        seen.add(name)
        if not (abs(lat) <= 90 * 60 and abs(lon) <= 180 * 60 and abs(ref) <= 180):
            raise ValueError("coordinates out of range for " + name)
        records.append(town_record(name, country, summer, lat, lon, ref, height))
    if len(records) > CAPACITY:
        raise ValueError("more towns than the atlas holds")
    header = struct.pack("<h", len(records)) + bytes(RECORD_SIZE - 2)
    return header + b"".join(records), len(records)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zoneinfo", default="/usr/share/zoneinfo")
    parser.add_argument("--output", default=os.path.join(here, "..", "data", "DATA.VLD"))
    parser.add_argument("--check-release", action="store_true",
                        help="stop with exit code 3 unless tzdata is release " + TZDATA_RELEASE)
    args = parser.parse_args()

    for needed in ("zone.tab", "iso3166.tab"):
        if not os.path.exists(os.path.join(args.zoneinfo, needed)):
            print("tzdata is missing: no " + needed + " in " + args.zoneinfo, file=sys.stderr)
            return 4
    release = installed_release(args.zoneinfo)
    if release != TZDATA_RELEASE:
        message = "tzdata release %s installed, the atlas is built from %s" % (release, TZDATA_RELEASE)
        if args.check_release:
            print(message, file=sys.stderr)
            return 3
        print("warning: " + message, file=sys.stderr)
    data, count = build(args.zoneinfo)
    with open(args.output, "wb") as f:
        f.write(data)
    print("%s: %d towns, %d bytes" % (args.output, count, len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
