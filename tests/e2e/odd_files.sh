#!/usr/bin/env bash
# Odd things under the program's names and an odd current folder, on the real program:
# - a named pipe called DEFAULTS.VLD: the program says so within 10 s and goes on to its menu with
#   the built-in defaults, and the pipe is left as it was;
# - a named pipe called DATA.VLD: the atlas says so, and the command line does not hang;
# - a current folder that was deleted: --help and --version work, a report and the program on the
#   terminal say why they cannot run and exit 1.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed

mkfifo "$E2E_DIR/DEFAULTS.VLD"
e2e_run
e2e_wait_text "DEFAULTS.VLD is a named pipe, not a file" 10
e2e_wait_text "the built-in defaults are used"
e2e_wait_text "M A I N   M E N U" 10
[ -p "$E2E_DIR/DEFAULTS.VLD" ] || e2e_fail "DEFAULTS.VLD is no longer the named pipe"
e2e_keys x
[ "$(e2e_wait_exit 15)" = 0 ] || e2e_fail "the program did not end normally"

rm "$E2E_DIR/DEFAULTS.VLD"
mv "$E2E_DIR/DATA.VLD" "$E2E_DIR/atlas.saved"
mkfifo "$E2E_DIR/DATA.VLD"
e2e_run
e2e_wait_text "M A I N   M E N U" 15
e2e_keys 5
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys 4
e2e_wait_text "DATA.VLD is a named pipe, not a file" 10
e2e_wait_text "PAGE UP/DOWN to browse" 10
e2e_keys Space
e2e_wait_text "A T L A S   D A T A B A S E"
e2e_keys x
e2e_wait_text "M A I N   M E N U"
e2e_keys x
[ "$(e2e_wait_exit 15)" = 0 ] || e2e_fail "the program did not end normally"
[ -p "$E2E_DIR/DATA.VLD" ] || e2e_fail "DATA.VLD is no longer the named pipe"
(cd "$E2E_DIR" && timeout 10 "$E2E_BIN" day GREENWICH 2026-01-01 >/dev/null 2>&1)
[ $? != 124 ] || e2e_fail "the command line hung on the named pipe"

# A folder deleted under the shell.
gone="$E2E_DIR/gone"
mkdir "$gone"
run_in_gone() { (cd "$gone" && rmdir "$gone" && "$E2E_BIN" "$@"); }
out=$(run_in_gone --help 2>&1) || e2e_fail "--help failed in a deleted folder: $out"
grep -qF "valdrune day PLACE [YYYY-MM-DD]" <<<"$out" || e2e_fail "--help printed: $out"
mkdir "$gone"
out=$(run_in_gone --version 2>&1) || e2e_fail "--version failed in a deleted folder: $out"
mkdir "$gone"
out=$(run_in_gone day GREENWICH 2026-01-01 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "the day report in a deleted folder exited $code: $out"
grep -qF "the current folder cannot be used" <<<"$out" || e2e_fail "no message: $out"
# The program on the terminal, in the pane's shell.
mkdir "$gone"
rm -f "$E2E_DIR/.exit"
e2e_keys -l "cd gone && rmdir ../gone && '$E2E_BIN'; echo EXIT=\$? > ../.exit; cd .."
e2e_keys Enter
e2e_wait_text "valdrune: the current folder cannot be used" 10
[ "$(e2e_wait_exit 10)" = 1 ] || e2e_fail "the program in a deleted folder did not exit 1"
echo "odd_files: ok"
