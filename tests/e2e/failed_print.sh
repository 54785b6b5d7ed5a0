#!/usr/bin/env bash
# A print job the printer does not take is said on the screen: with VALDRUNE_PRINTER=/dev/full the
# printer opens (so it is ready) and then takes nothing. Printing a day shows the warning, and the
# report still comes on the screen.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
[ -w /dev/full ] || { echo "failed_print: no /dev/full here, nothing to show"; exit 0; }
e2e_start --seed
rm -f "$E2E_DIR/.exit"
e2e_keys -l "clear; VALDRUNE_PRINTER=/dev/full '$E2E_BIN'; echo EXIT=\$? > .exit"
e2e_keys Enter
e2e_wait_text "M A I N   M E N U" 15
e2e_keys 1
e2e_wait_text "Current Place = GREENWICH"
e2e_keys Enter
e2e_enter_date 1995 12 15
e2e_keys P
e2e_wait_text "The printout failed" 10
e2e_assert_row 2 20 "WARNING !"
e2e_assert_row 3 12 "The printout failed"
e2e_wait_text "Start of prayer times at GREENWICH on Fri 15 December 1995 :-" 10
e2e_wait_text "Press SPACE BAR to return to main menu..."
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
[ "$(e2e_wait_exit 15)" = 0 ] || e2e_fail "the program did not end normally"
echo "failed_print: ok"
