#!/usr/bin/env bash
# Calculation methods in a real terminal: a valdrune.conf with a bad line shows its fault at
# start-up and the rest applies; choice 6 names the method in force, M opens the table, ISNA is
# chosen with the cursor keys and saved (DEFAULTS.VLD untouched); the one-day report then names
# the method and shows the Hijri date, as  valdrune day  prints it; no file, no method.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
printf 'show_hijri = yes\nfajr_angle = 50\n' > "$E2E_DIR/valdrune.conf"

e2e_run
e2e_wait_text "is not present in the same directory..."
e2e_wait_text "Faults in valdrune.conf" 15
e2e_wait_text 'line 2: fajr_angle must be a number of degrees from 1 to 30, not "50"'
e2e_assert_row 6 1 "Some lines of valdrune.conf cannot be used; the other lines apply:"
e2e_wait_text "M A I N   M E N U" 15
defaults=$(od -An -tx1 "$E2E_DIR/DEFAULTS.VLD")

# The defaults screen: no method yet; M and the table.
e2e_keys 6
e2e_wait_text "CURRENT DEFAULT SETTINGS"
e2e_assert_row 21 4 " Calculation method: none (twilight angle)"
e2e_assert_row 22 4 "  Press SPACE BAR to make changes, M to choose a calculation method..."
e2e_keys m
e2e_wait_text "CHOOSE A CALCULATION METHOD"
e2e_assert_row 5 4 "  Key Method       Fajr  Isha                                 Maghrib"
e2e_assert_row 10 4 "  4   MAKKAH       18.5  90 min after Maghrib, 120 in Ramadan sunset"
e2e_assert_row 19 4 "  D   FRANCE       12    12                                   sunset   ↓"
e2e_assert_row 20 4 "  Fajr and Isha at the twilight angle of your defaults"
# The rows below scroll into view; under the table the method's own minutes.
e2e_keys End
e2e_wait_text "Ministry of Religious Affairs, Tunisia"
e2e_assert_row 6 4 "  8   GULF         19.5  90 min after Maghrib                 sunset   ↑"
e2e_assert_row 19 4 "  L   TUNISIA      18    18                                   sunset"
e2e_keys Up Up Up Up Up Up Up Up Up
e2e_wait_text "Diyanet Isleri Baskanligi, Turkey"
e2e_assert_row 21 4 "  Minutes: Sunrise -7, Zawal +5, Asr +4, Maghrib +7"
e2e_keys Home
e2e_wait_text "Fajr and Isha at the twilight angle of your defaults"
e2e_keys Down Down
e2e_wait_text "Islamic Society of North America"
e2e_keys Enter
e2e_wait_text "SAVE THIS METHOD TO DISK (Y/N) ?"
e2e_keys y
e2e_wait_text "M A I N   M E N U"
grep -qx "method = ISNA" "$E2E_DIR/valdrune.conf" || e2e_fail "valdrune.conf has no method line"
grep -qx "show_hijri = yes" "$E2E_DIR/valdrune.conf" || e2e_fail "the user's line was lost"
[ "$(od -An -tx1 "$E2E_DIR/DEFAULTS.VLD")" = "$defaults" ] || e2e_fail "DEFAULTS.VLD changed"
e2e_keys 6
e2e_wait_text "CURRENT DEFAULT SETTINGS"
e2e_assert_row 21 4 " Calculation method: ISNA   High latitudes: middle"
e2e_keys Escape
e2e_wait_text "M A I N   M E N U"

# One day with the method: the report says so, under the date its Hijri date.
e2e_keys 1
e2e_wait_text "Current Place = GREENWICH"
e2e_keys Enter
e2e_enter_date 2026 3 1
e2e_keys D
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_assert_row 3 1 "Start of prayer times at GREENWICH on Sun 1 March 2026 :-"
e2e_assert_row 4 1 "Hijri date: 12 Ramadan 1447 (Umm al-Qura)"
e2e_assert_row 16 1 "Reference longitude 0:00"
e2e_assert_row 17 1 "Method ISNA: Fajr 15, Isha 15 degrees"
e2e_assert_row 18 1 "High latitudes: middle of the night (the method's default)"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "the program ended with $code"

# The command line prints the same file, and its fault on stderr.
(cd "$E2E_DIR" && "$E2E_BIN" day GREENWICH 2026-03-01 > cli.out 2> cli.err) ||
  e2e_fail "valdrune day failed"
cmp -s "$E2E_DIR/cli.out" "$E2E_DIR/GREENW1.MAR" || e2e_fail "valdrune day differs from GREENW1.MAR"
grep -q 'valdrune: valdrune.conf: line 2: fajr_angle' "$E2E_DIR/cli.err" ||
  e2e_fail "the fault is not on stderr"
# Without the file the report is the one of the defaults again.
rm "$E2E_DIR/valdrune.conf"
(cd "$E2E_DIR" && "$E2E_BIN" day GREENWICH 2026-03-01 > plain.out) || e2e_fail "valdrune day failed"
grep -q "Twilight angle: 18 degrees" "$E2E_DIR/plain.out" || e2e_fail "no twilight line without a file"
! grep -q "Method\|Hijri" "$E2E_DIR/plain.out" || e2e_fail "a method without a file"
echo "e2e methods: ok"
