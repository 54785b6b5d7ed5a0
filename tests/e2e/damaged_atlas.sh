#!/usr/bin/env bash
# A DATA.VLD whose count says 164 of its 420 towns (the first 420 of the shipped atlas): the
# program warns that it is damaged, takes every town, and the first save keeps the damaged file
# byte for byte as DATA.BAK (and says so) before it writes the sound atlas, which then holds all
# 420 towns and the one added.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
present=$(( $(stat -c %s "$E2E_DIR/DATA.VLD") / 56 - 1 ))
[ "$present" -ge 420 ] || e2e_fail "the shipped atlas has $present towns, fewer than 420"
truncate -s $((421 * 56)) "$E2E_DIR/DATA.VLD"
printf '\xa4\x00' | dd of="$E2E_DIR/DATA.VLD" bs=1 count=2 conv=notrunc status=none
damaged=$(od -An -v -tx1 "$E2E_DIR/DATA.VLD")

e2e_run
e2e_wait_text "M A I N   M E N U" 15
e2e_keys 5
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys 1
e2e_wait_text "DATA.VLD damaged: count 164 of 420 towns" 10
e2e_wait_text "Name of town to be added:" 10
e2e_keys -l "KEPTTOWN"
e2e_keys Enter
e2e_wait_text "Which country is it in ?"
e2e_keys -l "NOWHERE"
e2e_keys Enter
e2e_wait_text "LATITUDE OF TOWN ?"
e2e_keys N 1 0 Enter 0 Enter E 5 Enter 0 Enter E 0 Enter 0 Enter 0 Enter N
e2e_wait_text "Town will be added to database"
e2e_keys Space
e2e_wait_text "Damaged DATA.VLD kept as DATA.BAK" 10
e2e_wait_text "A T L A S   D A T A B A S E" 10
[ "$(od -An -v -tx1 "$E2E_DIR/DATA.BAK")" = "$damaged" ] || e2e_fail "DATA.BAK is not the damaged file"
count=$(od -An -tu2 -N2 "$E2E_DIR/DATA.VLD" | tr -d ' ')
[ "$count" = 421 ] || e2e_fail "the saved atlas counts $count towns, not 421"
[ "$(stat -c %s "$E2E_DIR/DATA.VLD")" = $((422 * 56)) ] || e2e_fail "the saved atlas is not sound"
e2e_keys x
e2e_wait_text "M A I N   M E N U"
e2e_keys x
[ "$(e2e_wait_exit 15)" = 0 ] || e2e_fail "the program did not end normally"
(cd "$E2E_DIR" && "$E2E_BIN" qibla KEPTTOWN >/dev/null 2>&1) || e2e_fail "KEPTTOWN is not in DATA.VLD"
echo "damaged_atlas: ok"
