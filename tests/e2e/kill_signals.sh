#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT at a random moment of an atlas save and of the graph being plotted.
# Afterwards DATA.VLD is the old file or the new one, never a mixture, the program's exit status
# names the signal, and the terminal is back as it was: main screen, cursor shown, no keypad mode,
# and a shell command typed into the pane echoes and prints its output plainly.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"

# The moments come from a fixed seed, printed, so a failure can be replayed; VALDRUNE_SEED=N picks
# other moments.
seed=${VALDRUNE_SEED:-15}
RANDOM=$seed
echo "kill_signals: seed $seed (VALDRUNE_SEED=$seed replays the same moments)"

town=ABIDJAN
fmt() { e2e_tmux display -p -t "$E2E_SESSION" "$1"; }

# The program started from the pane's shell, which first notes the terminal's modes.
run_noting_modes() {
  rm -f "$E2E_DIR/.exit"
  # No command after it on the line: an interactive bash drops the rest of a line whose command
  # died of SIGINT. The status is asked for once the program is gone.
  e2e_keys -l "stty -g > .stty; clear; '$E2E_BIN'"
  e2e_keys Enter
}

# The atlas menu's delete of $town, up to the SPACE that saves.
to_delete_prompt() {
  run_noting_modes
  e2e_wait_text "M A I N   M E N U" 15
  e2e_keys 5
  e2e_wait_text "A T L A S   D A T A B A S E"
  e2e_keys 2
  e2e_wait_text "Name of town you want to delete:"
  e2e_keys -l "$town"
  e2e_keys Enter
  e2e_wait_text "Town will be deleted from database"
}

fresh_folder() {
  e2e_tmux kill-server >/dev/null 2>&1
  find "$E2E_DIR" -mindepth 1 -delete
  e2e_start --seed
}

# The pane after the program was killed: the terminal's modes are those from before the program,
# and the shell takes a command and shows its output.
check_restored() {
  local signum=$1 what=$2 code i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$i" -lt 100 ] || e2e_fail "$what: the program is still running"
  e2e_wait_text '$' 30
  e2e_keys -l 'echo EXIT=$? > .exit'
  e2e_keys Enter
  code=$(e2e_wait_exit 10)
  [ "$code" = $((128 + signum)) ] || e2e_fail "$what: exit status $code, expected $((128 + signum))"
  [ "$(fmt '#{alternate_on}')" = 0 ] || e2e_fail "$what: the pane is still on the alternate screen"
  [ "$(fmt '#{cursor_flag}')" = 1 ] || e2e_fail "$what: the cursor is still hidden"
  [ "$(fmt '#{keypad_cursor_flag}')" = 0 ] || e2e_fail "$what: the cursor keys are still in application mode"
  local marker="restored$RANDOM"
  e2e_keys -l "stty -g | cmp -s - .stty && echo $marker-\$((6*7))"
  e2e_keys Enter
  e2e_wait_text "$marker-42" 5
  e2e_screen | grep -qF "echo $marker-\$((6*7))" || e2e_fail "$what: the typed command was not echoed"
  # Plain text: no colour or attribute is left switched on for the shell's output.
  local line
  line=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -F "$marker-42" | grep -vF 'echo ')
  [ "$line" = "$marker-42" ] || e2e_fail "$what: the output line carries attributes: $(printf %q "$line")"
}

signal_number() { kill -l "$1"; }

# The atlas after the delete, from a save nobody interrupts.
fresh_folder
old=$(od -An -v -tx1 "$E2E_DIR/DATA.VLD")
to_delete_prompt
e2e_keys Space
e2e_wait_text "A T L A S   D A T A B A S E"
new=$(od -An -v -tx1 "$E2E_DIR/DATA.VLD")
[ "$new" != "$old" ] || e2e_fail "the delete did not change DATA.VLD"
e2e_keys x
e2e_wait_text "M A I N   M E N U"
e2e_keys x
pid=$(e2e_program_pid)
for ((i = 0; i < 150; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
e2e_keys -l 'echo EXIT=$? > .exit'
e2e_keys Enter
[ "$(e2e_wait_exit 15)" = 0 ] || e2e_fail "the reference run did not end normally"

for sig in TERM HUP INT; do
  num=$(signal_number $sig)

  # Around the save: SPACE starts it. The signal is timed from just before the key is sent,
  # since sending it takes about as long as the save: it lands before, during or after.
  fresh_folder
  to_delete_prompt
  pid=$(e2e_program_pid)
  [ -n "$pid" ] || e2e_fail "no program to signal"
  pause=$((RANDOM % 30))
  (sleep "$(printf '0.%03d' "$pause")"; kill -s $sig "$pid") &
  e2e_keys Space
  wait
  check_restored "$num" "SIG$sig ${pause} ms into the save"
  now=$(od -An -v -tx1 "$E2E_DIR/DATA.VLD")
  temps=$(cd "$E2E_DIR" && ls -A | grep '\.tmp$' || true)
  [ -z "$temps" ] || echo "SIG$sig ${pause} ms into the save: left a temporary file: $temps"
  if [ "$now" = "$old" ]; then
    echo "SIG$sig ${pause} ms into the save: the old DATA.VLD"
  elif [ "$now" = "$new" ]; then
    echo "SIG$sig ${pause} ms into the save: the new DATA.VLD"
  else
    e2e_fail "SIG$sig ${pause} ms into the save: DATA.VLD is neither the old nor the new file"
  fi

  # While the graph is plotted.
  fresh_folder
  run_noting_modes
  e2e_wait_text "M A I N   M E N U" 15
  defaults_before=$(od -An -v -tx1 "$E2E_DIR/DEFAULTS.VLD")
  pid=$(e2e_program_pid)
  e2e_keys 3
  e2e_wait_text "NAME OF PLACE ?"
  e2e_wait_text "Current Place = "
  pause=$((RANDOM % 1500))
  e2e_keys Enter
  sleep "$(printf '%d.%03d' $((pause / 1000)) $((pause % 1000)))"
  kill -s $sig "$pid"
  check_restored "$num" "SIG$sig ${pause} ms into the graph"
  [ "$(od -An -v -tx1 "$E2E_DIR/DATA.VLD")" = "$old" ] || e2e_fail "SIG$sig in the graph changed DATA.VLD"
  [ "$(od -An -v -tx1 "$E2E_DIR/DEFAULTS.VLD")" = "$defaults_before" ] ||
    e2e_fail "SIG$sig in the graph changed DEFAULTS.VLD"
done
echo "kill_signals: all signals left the files whole and the terminal restored"
