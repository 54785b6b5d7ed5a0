#!/usr/bin/env bash
# A town with a time zone in a real terminal: SYDNEY on 1 July 2026 (menu choice 1) is on
# standard time, as the command line says too; without the time-zone database the program says
# so once and the clock falls back to the atlas record and the defaults.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
cp "$E2E_SRC/data/ZONES.VLD" "$E2E_DIR/"

one_day_sydney() {
  e2e_keys 1
  e2e_wait_text "NAME OF PLACE ?"
  e2e_keys -l SYDNEY
  e2e_keys Enter
  e2e_wait_text "ENTER THE YEAR IN FULL (1900-2300):"
}

answer_year_and_month() {
  e2e_keys -l 2026
  e2e_keys Enter
  e2e_wait_text "ENTER THE MONTH (1-12):"
  e2e_keys -l 7
  e2e_keys Enter
}

answer_date() {
  e2e_wait_text "ENTER THE DATE (1-31):"
  e2e_keys -l 1
  e2e_keys Enter
  e2e_wait_text "Printout (P),   Save to Disc (D)   or   Screen Only (ENTER) ?"
  e2e_keys Enter
  e2e_wait_text "Start of prayer times at SYDNEY on Wed 1 July 2026 :-"
}

e2e_run
e2e_wait_text "M A I N   M E N U"
one_day_sydney
answer_year_and_month
answer_date
screen=$(e2e_screen)
(cd "$E2E_DIR" && "$E2E_BIN" day SYDNEY 2026-07-01 > day.out) || e2e_fail "valdrune day failed"
expected=$(tr -d '\r' < "$E2E_DIR/day.out" | sed -n '2,14p')
[ "$(sed -n '3,15p' <<<"$screen" | sed 's/ *$//')" = "$(sed 's/ *$//' <<<"$expected")" ] ||
  e2e_fail "the screen differs from valdrune day SYDNEY 2026-07-01: $expected"
e2e_assert_row 15 1 "Reference longitude 150:00E"
grep -q "Summer Time" <<<"$screen" && e2e_fail "July in Sydney is not summer time"
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "the program ended with $code"

# No time-zone database: said once, on the screen and by the command line.
rm -f "$E2E_DIR/.exit"
e2e_keys -l "clear; TZDIR=/nonexistent '$E2E_BIN'; echo EXIT=\$? > .exit"
e2e_keys Enter
e2e_wait_text "M A I N   M E N U"
one_day_sydney
answer_year_and_month
e2e_wait_text "Time zone not found: summer time by defaults" 3
answer_date
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "the program ended with $code"
err=$(cd "$E2E_DIR" && TZDIR=/nonexistent "$E2E_BIN" day SYDNEY 2026-07-01 2>&1 >/dev/null)
grep -q 'the time zone "Australia/Sydney" is not in the system.s time-zone database' <<<"$err" ||
  e2e_fail "valdrune day without tzdata said: $err"
echo "zones: ok"
