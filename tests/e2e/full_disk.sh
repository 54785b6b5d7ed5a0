#!/usr/bin/env bash
# A save that runs out of room (here the shell's file-size limit, smaller than the atlas): the
# program stops with "Runtime error 101: disk write error" and that exit code, the terminal is
# restored for the shell, and DATA.VLD is the old file, with no temporary file left beside it.
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
e2e_start --seed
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
e2e_keys Space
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
echo "full_disk: ok"
