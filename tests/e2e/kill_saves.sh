#!/usr/bin/env bash
# The program itself, on a terminal, killed with SIGKILL at random moments of every kind of save:
# an atlas add, delete and change, the defaults, and a month's timetable saved to disk. After each
# kill the file is the old one or the new one, byte for byte: never a mixture, a short file or an
# empty one. The kill is timed from just before the key that saves, so it lands before, during or
# after the save.
#
# The moments come from a seed that is printed; VALDRUNE_SEED=N repeats them, KILL_ROUNDS=N sets the
# kills per kind (20 by default).
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"

seed=${VALDRUNE_SEED:-15}
rounds=${KILL_ROUNDS:-20}
RANDOM=$seed
echo "kill_saves: seed $seed, $rounds kills per kind (VALDRUNE_SEED=$seed KILL_ROUNDS=$rounds to repeat)"

# The files every round starts from, made once: the shipped atlas and map, the defaults of a
# first start, and an old table of the month the timetable save writes.
BASE=$(mktemp -d "${TMPDIR:-/tmp}/valdrune-kill-base.XXXXXX")
trap 'rm -rf "$BASE"; e2e_cleanup' EXIT
e2e_start --seed
e2e_keys -l "clear; '$E2E_BIN'"
e2e_keys Enter
e2e_wait_text "M A I N   M E N U" 20
cp "$E2E_DIR/DATA.VLD" "$E2E_DIR/worldmap.vld" "$E2E_DIR/DEFAULTS.VLD" "$BASE/"
(cd "$BASE" && "$E2E_BIN" month GREENWICH 2025-01 > GREENW.JAN) || e2e_fail "valdrune month failed"
[ -s "$BASE/GREENW.JAN" ] || e2e_fail "no old table"

pid=""
# A fresh terminal on a fresh copy of the files, with the program at its main menu. A killed
# program cannot give the terminal back, so each round has a terminal of its own.
fresh() {
  e2e_tmux kill-server >/dev/null 2>&1
  find "$E2E_DIR" -mindepth 1 -delete
  cp -p "$BASE"/* "$E2E_DIR/"
  e2e_start
  e2e_keys -l "clear; '$E2E_BIN'"
  e2e_keys Enter
  e2e_wait_text "M A I N   M E N U" 15
  pid=$(e2e_program_pid)
  [ -n "$pid" ] || e2e_fail "no program"
}

# Each kind: the keys up to the one that saves, the file it saves, that key, and what the screen
# shows once the save is done.
to_atlas_add() {
  e2e_keys 5
  e2e_wait_text "A T L A S   D A T A B A S E"
  e2e_keys 1
  e2e_wait_text "Name of town to be added:"
  e2e_keys -l "KILLTOWN"
  e2e_keys Enter
  e2e_wait_text "Which country is it in ?"
  e2e_keys -l "NOWHERE"
  e2e_keys Enter
  e2e_wait_text "LATITUDE OF TOWN ?"
  e2e_keys N 1 0 Enter 0 Enter E 5 Enter 0 Enter E 0 Enter 0 Enter 0 Enter N
  e2e_wait_text "Town will be added to database"
}
to_atlas_delete() {
  e2e_keys 5
  e2e_wait_text "A T L A S   D A T A B A S E"
  e2e_keys 2
  e2e_wait_text "Name of town you want to delete:"
  e2e_keys -l "ABIDJAN"
  e2e_keys Enter
  e2e_wait_text "Town will be deleted from database"
}
to_atlas_change() {
  e2e_keys 5
  e2e_wait_text "A T L A S   D A T A B A S E"
  e2e_keys 3
  e2e_wait_text "Name of town you want to alter:"
  e2e_keys -l "ABIDJAN"
  e2e_keys Enter
  e2e_wait_text "Enter new name of town ?"
  # Name and country kept, the coordinates as stored, a new height, the summer time as stored.
  e2e_keys Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter 7 7 Enter Enter
  e2e_wait_text "Press SPACE BAR to return to Atlas Menu..."
}
to_defaults() {
  e2e_keys 6
  e2e_wait_text "CURRENT DEFAULT SETTINGS"
  e2e_keys Space
  e2e_wait_text "Press ENTER to accept or type in new place:"
  e2e_keys Enter
  e2e_wait_text "The current default year is"
  e2e_keys 2 0 3 1 Enter
  e2e_wait_text "Which Asr time do you want displayed ?"
  e2e_keys Enter
  e2e_wait_text "Which Fajr & Isha times do you want displayed ?"
  # Fajr and Isha, the twilight angle, the start and the end of summer time.
  e2e_keys Enter Enter Enter Enter Enter Enter Enter Enter
  e2e_wait_text "Colour or Black & White Monitor"
  e2e_keys Enter
  e2e_wait_text "Current Custom Line which appears at top of tables"
  e2e_keys Enter
  e2e_wait_text "SAVE THESE DEFAULTS TO DISK (Y/N) ?"
}
to_timetable() {
  e2e_keys 2
  e2e_wait_text "Current Place = GREENWICH"
  e2e_keys Enter
  e2e_enter_date "" 1
  e2e_keys D
  e2e_wait_text "Do you want a custom line of text which will appear at top of table? (Y/N)"
}

kinds="atlas_add atlas_delete atlas_change defaults timetable"
declare -A file=([atlas_add]=DATA.VLD [atlas_delete]=DATA.VLD [atlas_change]=DATA.VLD
  [defaults]=DEFAULTS.VLD [timetable]=GREENW.JAN)
declare -A key=([atlas_add]=Space [atlas_delete]=Space [atlas_change]=Space [defaults]=Y
  [timetable]=N)
declare -A done_text=([atlas_add]="A T L A S   D A T A B A S E"
  [atlas_delete]="A T L A S   D A T A B A S E" [atlas_change]="A T L A S   D A T A B A S E"
  [defaults]="M A I N   M E N U" [timetable]="Press SPACE BAR to return to main menu...")

total_old=0
total_new=0
total_during=0
for kind in $kinds; do
  f=${file[$kind]}
  old=$(od -An -v -tx1 "$BASE/$f")
  # The new file, from a save nobody interrupts.
  fresh
  "to_$kind"
  e2e_keys "${key[$kind]}"
  e2e_wait_text "${done_text[$kind]}"
  new=$(od -An -v -tx1 "$E2E_DIR/$f")
  [ "$new" != "$old" ] || e2e_fail "$kind: the save did not change $f"

  n_old=0
  n_new=0
  n_during=0
  moments=""
  for ((r = 1; r <= rounds; r++)); do
    fresh
    "to_$kind"
    # In tenths of a millisecond: a save is done a few milliseconds after the key is sent.
    pause=$((RANDOM % 60))
    (sleep "$(printf '0.%04d' "$pause")"; kill -KILL "$pid") &
    e2e_keys "${key[$kind]}"
    wait
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && e2e_fail "$kind round $r: the program outlived SIGKILL"
    now=$(od -An -v -tx1 "$E2E_DIR/$f" 2>/dev/null)
    # A temporary file left beside it: the kill came in the middle of the save.
    if [ -n "$(cd "$E2E_DIR" && ls -A | grep '\.tmp$')" ]; then
      n_during=$((n_during + 1))
    fi
    if [ "$now" = "$old" ]; then
      n_old=$((n_old + 1))
      moments+=" $(printf '%d.%d' $((pause / 10)) $((pause % 10)))o"
    elif [ "$now" = "$new" ]; then
      n_new=$((n_new + 1))
      moments+=" $(printf '%d.%d' $((pause / 10)) $((pause % 10)))n"
    else
      e2e_fail "$kind round $r, killed $((pause / 10)).$((pause % 10)) ms after the key: $f is neither the old nor the new file ($(stat -c %s "$E2E_DIR/$f" 2>/dev/null || echo no) bytes)"
    fi
  done
  echo "kill_saves: $kind: $rounds kills, $n_old left the old $f, $n_new the new one," \
    "$n_during in the middle of the save (ms after the key:$moments)"
  total_old=$((total_old + n_old))
  total_new=$((total_new + n_new))
  total_during=$((total_during + n_during))
done
echo "kill_saves: $((total_old + total_new)) kills, every file old ($total_old) or new ($total_new);" \
  "$total_during came in the middle of a save"
