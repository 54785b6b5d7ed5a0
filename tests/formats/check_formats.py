#!/usr/bin/env python3
"""valdrune's output for other programs, read by standard parsers.

  check_formats.py VALDRUNE SOURCE_DIR same-times
      For random town-days (VALDRUNE_SEED sets them; the seed is printed) the text report, the
      CSV (csv module) and the JSON (json module) give the same times, and the JSON's utc_offset
      is the zone's offset at local noon by Python's zoneinfo. The JSON of month, year and qibla
      parses and holds every day.
  check_formats.py VALDRUNE SOURCE_DIR moon
      For random towns and dates the new-crescent report: the JSON and the CSV hold the same
      values; every instant parses as ISO 8601, on the zone's offset at noon of its evening by
      zoneinfo (the conjunction in UT, on the first evening's date); the crescent's values are
      there exactly when the best time is, between sunset and moonset.
  check_formats.py VALDRUNE SOURCE_DIR ics
      The iCalendar of a month parses with the icalendar library and holds one event for each
      time of each day, at the instant of the local clock time less the zone's offset at noon of
      that date (zoneinfo, not our code). Exits 77 (skipped) without the library.
"""

import calendar
import csv
import datetime
import io
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from zoneinfo import ZoneInfo

SKIP = 77
KEYS = ["fajr", "sunrise", "zawal", "asr1", "asr2", "maghrib", "isha"]
LABELS = {"Fajr": "fajr", "Sunrise": "sunrise", "Zawal": "zawal", "Asr [1]": "asr1",
          "Asr [2]": "asr2", "Maghrib/Sunset": "maghrib", "Isha": "isha"}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


class Valdrune:
    """The binary in a scratch folder holding the shipped atlas and zones."""

    def __init__(self, binary, source):
        self.binary = binary
        self.folder = tempfile.mkdtemp(prefix="valdrune-formats-")
        for name in ("DATA.VLD", "ZONES.VLD"):
            shutil.copy(os.path.join(source, "data", name), self.folder)
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.folder,
                    "TZ": "UTC"}

    def __call__(self, *args):
        done = subprocess.run([self.binary, *args], cwd=self.folder, env=self.env,
                              capture_output=True, check=False)
        if done.returncode != 0:
            raise SystemExit(f"valdrune {' '.join(args)}: exit {done.returncode}: "
                             f"{done.stderr.decode(errors='replace')}")
        return done.stdout

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def towns(run):
    rows = [line.split("\t") for line in run("towns").decode().splitlines()]
    return [{"name": r[0], "zone": None if r[5] == "-" else r[5]} for r in rows]


def report_times(text):
    times = {}
    for line in text.decode("latin-1").split("\r\n"):
        m = re.fullmatch(r"   (.+?)\.+([ 0-9]\d:\d\d|\?\?:\?\?)", line)
        if m and m.group(1) in LABELS:
            t = m.group(2)
            times[LABELS[m.group(1)]] = None if t == "??:??" else t.replace(" ", "0")
    return times


def noon_offset_minutes(zone, date):
    noon = datetime.datetime(date.year, date.month, date.day, 12, tzinfo=ZoneInfo(zone))
    return round(noon.utcoffset().total_seconds() / 60)


def offset_text(minutes):
    sign = "-" if minutes < 0 else "+"
    return f"{sign}{abs(minutes) // 60:02d}:{abs(minutes) % 60:02d}"


def random_date(rng):
    first = datetime.date(1900, 1, 1).toordinal()
    last = datetime.date(2300, 12, 31).toordinal()
    return datetime.date.fromordinal(rng.randint(first, last))


def same_times(run, rng):
    atlas = towns(run)
    check(len(atlas) >= 800, f"the atlas lists {len(atlas)} towns")
    for _ in range(50):
        town = rng.choice(atlas)
        date = random_date(rng).isoformat()
        case = f"{town['name']} {date}"
        text = report_times(run("day", town["name"], date))
        rows = list(csv.DictReader(io.StringIO(run("day", town["name"], date, "--format",
                                                   "csv").decode())))
        doc = json.loads(run("day", town["name"], date, "--format", "json"))
        check(len(rows) == 1 and list(rows[0]) == ["date"] + KEYS + ["hijri", "utc_offset"],
              f"{case}: CSV {rows}")
        check(len(doc["days"]) == 1, f"{case}: JSON days")
        day = doc["days"][0]
        check(rows[0]["date"] == date and day["date"] == date, f"{case}: dates")
        check(rows[0]["hijri"] == day["hijri"] and len(day["hijri"] or "") == 10,
              f"{case}: Hijri {rows[0]['hijri']} / {day['hijri']}")
        check(set(text) == set(KEYS) and set(day["times"]) == set(KEYS), f"{case}: names")
        for key in KEYS:
            want = text.get(key)
            check((rows[0][key] or None) == want, f"{case}: CSV {key} {rows[0][key]} != {want}")
            check(day["times"][key] == want, f"{case}: JSON {key} {day['times'][key]} != {want}")
        check(doc["place"]["name"] == town["name"] and doc["place"]["zone"] == town["zone"],
              f"{case}: place {doc['place']}")
        check(rows[0]["utc_offset"] == day["utc_offset"],
              f"{case}: CSV utc_offset {rows[0]['utc_offset']} != {day['utc_offset']}")
        check(set(day["datetimes"]) == set(day["times"]), f"{case}: datetimes' names")
        for key, clock in day["times"].items():
            stamp = day["datetimes"][key]
            check((stamp is None) == (clock is None), f"{case}: datetime {key} {stamp}")
            if stamp is not None:
                check(stamp[11:16] == clock and stamp[19:] == day["utc_offset"],
                      f"{case}: datetime {key} {stamp} for {clock} {day['utc_offset']}")
        if town["zone"]:
            want = offset_text(noon_offset_minutes(town["zone"], datetime.date.fromisoformat(date)))
            check(day["utc_offset"] == want, f"{case}: utc_offset {day['utc_offset']} != {want}")

    for _ in range(3):
        town = rng.choice(atlas)["name"]
        year, month = rng.randint(1900, 2300), rng.randint(1, 12)
        doc = json.loads(run("month", town, f"{year:04d}-{month:02d}", "--format", "json"))
        days = calendar.monthrange(year, month)[1]
        check([d["date"] for d in doc["days"]] ==
              [f"{year:04d}-{month:02d}-{d:02d}" for d in range(1, days + 1)],
              f"{town} {year}-{month}: the month's days")
    year = rng.randint(1900, 2300)
    doc = json.loads(run("year", "MAKKAH", str(year), "--format", "json"))
    check(len(doc["days"]) == (366 if calendar.isleap(year) else 365), f"MAKKAH {year}: days")
    for town in rng.sample(atlas, 5):
        q = json.loads(run("qibla", town["name"], "--format", "json"))
        check(set(q) == {"place", "bearing_deg", "distance_km", "distance_nmi"}, f"qibla {q}")
        if q["bearing_deg"] is not None:
            check(0 <= q["bearing_deg"] < 360 and 0 <= q["distance_km"] <= 20038,
                  f"qibla {town['name']}: {q}")


def ics(run, rng):
    try:
        import icalendar
    except ImportError:
        print("skipped: the icalendar library is missing (Debian: apt-get install "
              "python3-icalendar)")
        return SKIP
    atlas = {t["name"]: t for t in towns(run)}
    # Clocks that change within the month, Isha after midnight, the midnight sun, a half-hour
    # zone and one a day ahead of its longitude; then a few chosen at random.
    months = [("LONDON", 2026, 3), ("SYDNEY", 2026, 4), ("STOCKHOLM", 2026, 4),
              ("TROMSO", 2026, 6), ("DELHI", 2026, 1), ("NUKUALOFA", 2026, 7)]
    months = [m for m in months if m[0] in atlas]
    # Only towns with a zone: zoneinfo gives their clock, not the program.
    zoned = sorted(name for name, t in atlas.items() if t["zone"])
    for _ in range(4):
        months.append((rng.choice(zoned), rng.randint(1970, 2100), rng.randint(1, 12)))
    for name, year, month in months:
        zone = atlas[name]["zone"]
        case = f"{name} {year}-{month:02d}"
        raw = run("month", name, f"{year:04d}-{month:02d}", "--format", "ics")
        check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""),
              f"{case}: every line ends with CR LF")
        check(all(len(line) <= 75 for line in raw.split(b"\r\n")), f"{case}: lines over 75")
        cal = icalendar.Calendar.from_ical(raw)
        check(str(cal.get("VERSION")) == "2.0" and cal.get("PRODID"), f"{case}: calendar")
        rows = csv.DictReader(io.StringIO(run("month", name, f"{year:04d}-{month:02d}",
                                              "--format", "csv").decode()))
        doc = json.loads(run("month", name, f"{year:04d}-{month:02d}", "--format", "json"))
        stamps = {d["date"]: d["datetimes"] for d in doc["days"]}
        expected = {}
        for row in rows:
            date = datetime.date.fromisoformat(row["date"])
            offset = datetime.timedelta(minutes=noon_offset_minutes(zone, date))
            # The day's times come in their order about noon: Fajr and sunrise before Zawal, the
            # rest after it. One that reads earlier on the clock than an earlier prayer of the row
            # (later, before Zawal) is on the clock of the morning after (the evening before).
            zawal = datetime.time(*map(int, row["zawal"].split(":")))
            for key in KEYS:
                if not row[key]:
                    continue
                hh, mm = map(int, row[key].split(":"))
                local = datetime.datetime.combine(date, datetime.time(hh, mm))
                after_noon = KEYS.index(key) > KEYS.index("zawal")
                if not after_noon and key != "zawal" and datetime.time(hh, mm) > zawal:
                    local -= datetime.timedelta(days=1)
                if after_noon and datetime.time(hh, mm) < zawal:
                    local += datetime.timedelta(days=1)
                expected[(row["date"], key)] = (local - offset).replace(
                    tzinfo=datetime.timezone.utc)
                # The JSON's date-time of the time is the same instant.
                stamp = datetime.datetime.fromisoformat(stamps[row["date"]][key])
                check(stamp == expected[(row["date"], key)],
                      f"{case}: JSON {row['date']} {key} {stamp} != {expected[(row['date'], key)]}")
        events = {}
        for event in cal.walk("VEVENT"):
            uid = str(event["UID"])
            m = re.fullmatch(r"(\d{4}-\d\d-\d\d)-([a-z0-9]+)-[A-Z0-9-]+@valdrune", uid)
            check(m is not None, f"{case}: UID {uid}")
            check(uid not in [e[0] for e in events.values()], f"{case}: UID {uid} twice")
            check(event.get("DTSTAMP") is not None and event.get("SUMMARY"), f"{case}: {uid}")
            if m:
                events[(m.group(1), m.group(2))] = (uid, event.decoded("DTSTART"))
                length = event.decoded("DTEND") - event.decoded("DTSTART")
                check(length == datetime.timedelta(minutes=10), f"{case}: {uid} lasts {length}")
        check(set(events) == set(expected),
              f"{case}: events {sorted(set(events) ^ set(expected))[:6]} differ from the CSV")
        for k, (uid, start) in events.items():
            check(start.utcoffset() == datetime.timedelta(0), f"{case}: {uid} not in UTC")
            if k in expected:
                check(start == expected[k], f"{case}: {uid} at {start}, not {expected[k]}")
    return 0


MOON_NUMBERS = ["lag_minutes", "age_hours", "moon_altitude_deg", "moon_azimuth_deg", "arcl_deg",
                "arcv_deg", "daz_deg", "width_arcmin", "illumination", "yallop_q", "odeh_v"]
MOON_CRESCENT = ["moon_altitude_deg", "moon_azimuth_deg", "arcl_deg", "arcv_deg", "daz_deg",
                 "width_arcmin", "illumination", "yallop_q", "yallop_zone", "odeh_v", "odeh_zone"]


def moon(run, rng):
    atlas = [t for t in towns(run) if t["zone"]]
    for _ in range(20):
        town = rng.choice(atlas)
        first = datetime.date(1990, 1, 1).toordinal()
        date = datetime.date.fromordinal(rng.randint(first, first + 50 * 365)).isoformat()
        case = f"moon {town['name']} {date}"
        doc = json.loads(run("moon", town["name"], date, "--format", "json"))
        rows = list(csv.DictReader(io.StringIO(run("moon", town["name"], date, "--format",
                                                   "csv").decode())))
        text = run("moon", town["name"], date).decode()
        check(doc["place"]["name"] == town["name"] and doc["place"]["zone"] == town["zone"],
              f"{case}: place {doc['place']}")
        evenings = doc["evenings"]
        check(len(evenings) == 3 and len(rows) == 3, f"{case}: {len(evenings)} evenings")
        conjunction = datetime.datetime.fromisoformat(doc["conjunction"])
        check(conjunction.utcoffset() == datetime.timedelta(0), f"{case}: conjunction not in UT")
        check(conjunction.date() >= datetime.date.fromisoformat(date) - datetime.timedelta(days=1),
              f"{case}: conjunction {conjunction} before the date")
        for k, (e, row) in enumerate(zip(evenings, rows)):
            at = f"{case} evening {e['date']}"
            check(row["conjunction"] == doc["conjunction"] and row["date"] == e["date"], at)
            check(e["date"] in text, f"{at}: not in the text report")
            day = datetime.date.fromisoformat(e["date"])
            offset = datetime.timedelta(minutes=noon_offset_minutes(town["zone"], day))
            if k == 0:
                check(conjunction.astimezone(datetime.timezone(offset)).date() == day,
                      f"{at}: the conjunction {conjunction} is not on it")
            instants = {}
            for key in ("sunset", "moonset", "best_time"):
                check((row[key] or None) == e[key], f"{at}: CSV {key} {row[key]} != {e[key]}")
                if e[key] is not None:
                    instants[key] = datetime.datetime.fromisoformat(e[key])
                    check(instants[key].utcoffset() == offset, f"{at}: {key} {e[key]} off {offset}")
            if "sunset" in instants:
                check(instants["sunset"].date() == day, f"{at}: sunset {e['sunset']}")
            for key in MOON_NUMBERS:
                value = e[key]
                same = row[key] == "" if value is None else abs(float(row[key]) - value) < 1e-9
                check(same, f"{at}: CSV {key} {row[key]} != {value}")
            has_best = e["best_time"] is not None
            for key in MOON_CRESCENT:
                check((e[key] is not None) == has_best, f"{at}: {key} {e[key]} with best time "
                      f"{e['best_time']}")
            if has_best:
                check(instants["sunset"] < instants["best_time"] < instants["moonset"],
                      f"{at}: best time outside sunset..moonset")
                check(e["yallop_zone"] in "ABCDEF" and e["odeh_zone"] in "ABCD", f"{at}: zones")
            check(bool(e["words"]) and row["words"] == e["words"], f"{at}: words")
    return 0


def main():
    binary, source, mode = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    seed = int(os.environ.get("VALDRUNE_SEED", random.SystemRandom().randrange(1 << 31)))
    print(f"seed {seed} (VALDRUNE_SEED={seed} repeats this run)")
    rng = random.Random(seed)
    run = Valdrune(binary, source)
    try:
        code = {"same-times": same_times, "moon": moon, "ics": ics}[mode](run, rng)
    finally:
        run.close()
    if code == SKIP:
        return SKIP
    print(f"{mode}: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
