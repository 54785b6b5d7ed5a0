#!/usr/bin/env bash
# A save that runs out of room (here the shell's file-size limit, smaller than the atlas): the
# program shows "Runtime error 101: disk write error" on its screen, then stops with that exit
# code, the terminal is restored for the shell, and DATA.VLD is the old file, with no temporary
# file left beside it. Then a month's timetable saved under a limit of two blocks: the warning
# shows, the program goes on, and the old table of that name is kept byte for byte.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
(cd "$E2E_DIR" && "$E2E_BIN" month GREENWICH 2025-01 > GREENW.JAN) || e2e_fail "valdrune month failed"
old_table=$(od -An -v -tx1 "$E2E_DIR/GREENW.JAN")
[ "$(stat -c %s "$E2E_DIR/GREENW.JAN")" -gt 1024 ] || e2e_fail "the old table is smaller than the limit"
before=$(od -An -tx1 "$E2E_DIR/DATA.VLD")
[ "$(stat -c %s "$E2E_DIR/DATA.VLD")" -gt 8192 ] || e2e_fail "the shipped atlas is smaller than the limit"

e2e_keys -l "ulimit -f 8"
e2e_keys Enter
e2e_run
e2e_wait_text "M A I N   M E N U" 15
e2e_keys 5
e2e_wait_text "Add data"
e2e_keys 1
e2e_wait_text "Name of town to be added:"
e2e_keys -l "TESTTOWN"
e2e_keys Enter
e2e_wait_text "Which country is it in ?"
e2e_keys -l "NOWHERE"
e2e_keys Enter
for k in N 10 Enter 0 Enter E 5 Enter 0 Enter E 0 Enter 0 Enter 0 Enter N; do
  e2e_keys "$k"
  sleep 0.1
done
e2e_wait_text "Town will be added to database"
pid=$(e2e_program_pid)
e2e_keys Space
# On the program's own screen, in its warning box, while it still runs.
e2e_wait_text "Runtime error 101: disk write error" 10
e2e_screen | sed -n 2p | grep -qF "WARNING !" || e2e_fail "the halt is not in the warning box"
kill -0 "$pid" 2>/dev/null || e2e_fail "the message came only after the program had ended"
code=$(e2e_wait_exit 15)
[ "$code" = 101 ] || e2e_fail "the program ended with $code, not 101"
e2e_wait_text "Runtime error 101: disk write error"
[ "$(od -An -tx1 "$E2E_DIR/DATA.VLD")" = "$before" ] || e2e_fail "DATA.VLD changed"
leftover=$(find "$E2E_DIR" -name '.*.tmp')
[ -z "$leftover" ] || e2e_fail "temporary files left: $leftover"

# The shell takes a command and shows its output as usual.
e2e_keys -l 'echo "shell $((6 * 7))"'
e2e_keys Enter
e2e_wait_text "shell 42" 5

# A month saved to disk under a limit of two blocks (1 KB): the table cannot be written.
e2e_keys -l "ulimit -f 2"
e2e_keys Enter
e2e_run
e2e_wait_text "M A I N   M E N U" 15
e2e_keys 2
e2e_wait_text "Current Place = GREENWICH"
e2e_keys Enter
e2e_enter_date "" 1
e2e_keys D
e2e_wait_text "Do you want a custom line of text which will appear at top of table? (Y/N)"
e2e_keys N
e2e_wait_text "Unable to write to disk" 10
e2e_wait_text "Press SPACE BAR to return to main menu..." 10
[ "$(od -An -v -tx1 "$E2E_DIR/GREENW.JAN")" = "$old_table" ] || e2e_fail "GREENW.JAN changed"
leftover=$(find "$E2E_DIR" -name '.*.tmp')
[ -z "$leftover" ] || e2e_fail "temporary files left: $leftover"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "the program ended with $code after the table's warning"
echo "full_disk: ok"
