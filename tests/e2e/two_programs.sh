#!/usr/bin/env bash
# Two programs on one folder, each adding a town: both have read the atlas and typed their town
# when the SPACE that saves goes to both at once. Afterwards DATA.VLD holds both towns and every
# town it had; neither program shows a warning. Then one program changes a town the other has
# just deleted: it says so, and the town stays deleted.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed
second="second"
e2e_tmux new-session -d -s "$second" -x 80 -y 25 -c "$E2E_DIR" \
  env -i HOME="$E2E_DIR" PATH="$PATH" TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' HISTFILE=/dev/null \
  bash --norc --noprofile
e2e_tmux set-option -t "$second" status off >/dev/null

# The same helpers for either session.
keys() {
  local s=$1
  shift
  e2e_tmux send-keys -t "$s" "$@"
}
wait_text() {
  local s=$1 text=$2 i
  for ((i = 0; i < 150; i++)); do
    e2e_tmux capture-pane -p -t "$s" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "----- $s -----" >&2
  e2e_tmux capture-pane -p -t "$s" | cat -n >&2
  e2e_fail "$s: \"$text\" did not appear"
}
start() {
  keys "$1" -l "clear; '$E2E_BIN'; echo EXIT=\$? > .exit-$1"
  keys "$1" Enter
  wait_text "$1" "M A I N   M E N U"
}
add_up_to_space() {
  local s=$1 town=$2
  keys "$s" 5
  wait_text "$s" "A T L A S   D A T A B A S E"
  keys "$s" 1
  wait_text "$s" "Name of town to be added:"
  keys "$s" -l "$town"
  keys "$s" Enter
  wait_text "$s" "Which country is it in ?"
  keys "$s" -l "NOWHERE"
  keys "$s" Enter
  wait_text "$s" "LATITUDE OF TOWN ?"
  keys "$s" N 1 0 Enter 0 Enter E 5 Enter 0 Enter E 0 Enter 0 Enter 0 Enter N
  wait_text "$s" "Town will be added to database"
}
towns() { (cd "$E2E_DIR" && "$E2E_BIN" qibla "$1" >/dev/null 2>&1); }

# The first program's DEFAULTS.VLD is made before the second one starts.
start "$E2E_SESSION"
start "$second"
shipped_count=$(od -An -tu2 -N2 "$E2E_DIR/DATA.VLD" | tr -d ' ')
add_up_to_space "$E2E_SESSION" FIRSTTOWN
add_up_to_space "$second" SECONDTOWN
keys "$E2E_SESSION" Space &
keys "$second" Space &
wait
wait_text "$E2E_SESSION" "A T L A S   D A T A B A S E"
wait_text "$second" "A T L A S   D A T A B A S E"
for s in "$E2E_SESSION" "$second"; do
  e2e_tmux capture-pane -p -t "$s" | grep -qF "WARNING" && e2e_fail "$s shows a warning"
done
towns FIRSTTOWN || e2e_fail "FIRSTTOWN is not in DATA.VLD"
towns SECONDTOWN || e2e_fail "SECONDTOWN is not in DATA.VLD"
count=$(od -An -tu2 -N2 "$E2E_DIR/DATA.VLD" | tr -d ' ')
[ "$count" = $((shipped_count + 2)) ] || e2e_fail "DATA.VLD holds $count towns, not $((shipped_count + 2))"
[ "$(stat -c %s "$E2E_DIR/DATA.VLD")" = $(((count + 1) * 56)) ] || e2e_fail "DATA.VLD is not sound"
echo "two_programs: both towns saved ($count towns)"

# The second program opens FIRSTTOWN for a change; the first one deletes it meanwhile.
keys "$second" 3
wait_text "$second" "Name of town you want to alter:"
keys "$second" -l FIRSTTOWN
keys "$second" Enter
wait_text "$second" "Enter new name of town ?"
keys "$second" Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 7 7 Enter Enter
wait_text "$second" "Press SPACE BAR to return to Atlas Menu..."
keys "$E2E_SESSION" 2
wait_text "$E2E_SESSION" "Name of town you want to delete:"
keys "$E2E_SESSION" -l FIRSTTOWN
keys "$E2E_SESSION" Enter
wait_text "$E2E_SESSION" "Town will be deleted from database"
keys "$E2E_SESSION" Space
wait_text "$E2E_SESSION" "A T L A S   D A T A B A S E"
keys "$second" Space
wait_text "$second" "FIRSTTOWN deleted elsewhere, not saved"
wait_text "$second" "A T L A S   D A T A B A S E"
towns FIRSTTOWN && e2e_fail "FIRSTTOWN came back"
towns SECONDTOWN || e2e_fail "SECONDTOWN was lost"
echo "two_programs: ok"
