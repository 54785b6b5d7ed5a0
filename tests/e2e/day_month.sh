#!/usr/bin/env bash
# Menu choices 1 and 2 in a real terminal: the one-day report for GREENWICH on the screen and on
# the printer (a file named by VALDRUNE_PRINTER), then a month saved to disk, whose file holds
# exactly what  valdrune month GREENWICH 1995-03  prints.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
rm -f "$E2E_DIR/.exit"
e2e_keys -l "clear; VALDRUNE_PRINTER=printer.out '$E2E_BIN'; echo EXIT=\$? > .exit"
e2e_keys Enter
e2e_wait_text "M A I N   M E N U"

# One day: the current place, 15 December 1995, printed.
e2e_keys 1
e2e_wait_text "Current Place = GREENWICH"
e2e_keys Enter
e2e_enter_date 1995 12 15
e2e_keys P
e2e_wait_text "Start of prayer times at GREENWICH on Fri 15 December 1995 :-"
e2e_assert_row 3 1 "Start of prayer times at GREENWICH on Fri 15 December 1995 :-"
e2e_assert_row 5 1 "   Fajr................... 5:55"
e2e_assert_row 6 1 "   Sunrise................ 7:56"
e2e_assert_row 14 1 "Latitude 51:32N     Longitude 0:00     Height ASL: 110m"
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_keys Space
e2e_wait_text "M A I N   M E N U"

# One month, March 1995 (it has summer time), saved to disk without a custom line.
e2e_keys 2
e2e_wait_text "Current Place = GREENWICH"
e2e_keys Enter
e2e_enter_date "" 3
e2e_keys D
e2e_wait_text "Data will be saved as a file called GREENW.MAR"
e2e_wait_text "Do you want a custom line of text which will appear at top of table? (Y/N)"
e2e_keys N
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_assert_row 2 1 "GREENWICH  51:32N  0:00"
e2e_assert_row 2 34 "  MARCH 1995"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "the program ended with $code"

[ -s "$E2E_DIR/GREENW.MAR" ] || e2e_fail "GREENW.MAR was not saved"
(cd "$E2E_DIR" && "$E2E_BIN" month GREENWICH 1995-03 > month.out) || e2e_fail "valdrune month failed"
cmp "$E2E_DIR/month.out" "$E2E_DIR/GREENW.MAR" || {
  diff "$E2E_DIR/month.out" "$E2E_DIR/GREENW.MAR" >&2
  e2e_fail "GREENW.MAR differs from valdrune month GREENWICH 1995-03"
}
got=$(tr -d '\r' < "$E2E_DIR/GREENW.MAR")
grep -q '^     26\*   Sun' <<<"$got" || e2e_fail "the summer-time days are not marked"

(cd "$E2E_DIR" && "$E2E_BIN" day GREENWICH 1995-12-15 > day.out) || e2e_fail "valdrune day failed"
cmp "$E2E_DIR/day.out" "$E2E_DIR/printer.out" || {
  diff "$E2E_DIR/day.out" "$E2E_DIR/printer.out" >&2
  e2e_fail "the printed report differs from valdrune day GREENWICH 1995-12-15"
}
echo "day_month: ok"
