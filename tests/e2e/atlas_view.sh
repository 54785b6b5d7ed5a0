#!/usr/bin/env bash
# The shipped atlas in a real terminal: the view pages through it in name order; a town added in
# the editor shows in the view at once and is still there after a restart.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
[ -e "$E2E_DIR/DATA.VLD" ] || e2e_fail "no data/DATA.VLD to seed the folder with"
size_before=$(stat -c %s "$E2E_DIR/DATA.VLD")

open_view() {
  e2e_wait_text "M A I N   M E N U"
  e2e_keys 5
  e2e_wait_text "A T L A S   D A T A B A S E"
  e2e_keys 4
  e2e_wait_text "PAGE UP/DOWN to browse"
}

e2e_run
open_view
e2e_assert_row 2 7 "TOWN            COUNTRY          LAT      LONG     REF     HASL   SUMMER?"
e2e_assert_row 5 1 "1:   AARHUS           DENMARK         56:09N   10:13E   15:00E    10       1"
e2e_assert_row 7 1 "2:   ABA              NIGERIA"
e2e_assert_row 23 1 "10:  ADANA            TURKEY          36:59N   35:20E   45:00E    30       0"

e2e_keys NPage
e2e_wait_text "11:  ADDIS ABABA"
e2e_assert_row 5 1 "11:  ADDIS ABABA"
e2e_assert_row 23 1 "20:  AKUREYRI"
e2e_keys PPage
e2e_wait_text "1:   AARHUS"

# Add a town that sorts first, then look for it in the view.
e2e_keys Space
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys 1
e2e_wait_text "Name of town to be added:"
e2e_keys -l "Aachen"
e2e_keys Enter
e2e_wait_text "Which country is it in ?"
e2e_keys -l "Germany"
e2e_keys Enter
e2e_wait_text "[N]orth or [S]outh"
e2e_keys n
e2e_wait_text "Degrees (0-90):"
e2e_keys -l "50"
e2e_keys Enter
e2e_wait_text "Minutes (0-59):"
e2e_keys -l "47"
e2e_keys Enter
e2e_wait_text "[E]ast or [W]est"
e2e_keys e
e2e_wait_text "Degrees (0-180):"
e2e_keys -l "6"
e2e_keys Enter
e2e_wait_text "Minutes (0-59):"
e2e_keys -l "5"
e2e_keys Enter
e2e_wait_text "SUGGEST:  0 E"
e2e_keys e
e2e_wait_text "Degrees (0-180):"
e2e_keys -l "15"
e2e_keys Enter
e2e_wait_text "Minutes (0-59):"
e2e_keys Enter
e2e_wait_text "HEIGHT ABOVE SEA LEVEL"
e2e_keys -l "175"
e2e_keys Enter
e2e_wait_text "INFLUENCED BY SUMMER TIME"
e2e_keys y
e2e_wait_text "Town will be added to database"
e2e_keys Space
e2e_wait_text "A T L A S   D A T A B A S E"
[ "$(stat -c %s "$E2E_DIR/DATA.VLD")" = $((size_before + 56)) ] ||
  e2e_fail "DATA.VLD did not grow by one record"

e2e_keys 4
e2e_wait_text "PAGE UP/DOWN to browse"
e2e_assert_row 5 1 "1:   AACHEN           GERMANY         50:47N   6:05E    15:00E    175      1"
e2e_assert_row 7 1 "2:   AARHUS"
e2e_keys Space
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys x
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"

# A new run reads the atlas from the file again.
e2e_run
open_view
e2e_assert_row 5 1 "1:   AACHEN           GERMANY         50:47N   6:05E    15:00E    175      1"
e2e_keys Escape
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys Escape
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"
echo "atlas view walk-through passed"
