#!/usr/bin/env bash
# Symbol pictures in tmux laid out on the character grid: at 80x24, 80x25, 120x40 and 200x60
# every hour number of the year graph stands on the row of its grid line; at 80x25 the globe's
# compass shows its needle; with TERM=screen (8 colours) no block of the globe shows a colour
# bright over the same colour dim. Below 80x24 the picture gives way to the note of the size needed, and comes
# back when the terminal is enlarged. An unset or unknown TERM is named, with the command line
# offered.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
check() { python3 "$E2E_SRC/tests/e2e/lib/picture_check.py" "$@"; }
command -v python3 >/dev/null || { echo "symbol_pictures: python3 is missing" >&2; exit 1; }

show_graph() {
  e2e_wait_text "M A I N   M E N U"
  e2e_keys 3
  e2e_wait_text "Current Place = GREENWICH"
  e2e_keys Enter
  e2e_wait_picture
}

show_globe() {
  e2e_wait_text "M A I N   M E N U"
  e2e_keys 4
  e2e_wait_text "Current Place = GREENWICH"
  e2e_keys Enter
  e2e_wait_text "T/G ?"
  e2e_keys g
  e2e_wait_picture
}

quit() {
  e2e_keys Space
  e2e_wait_text "M A I N   M E N U"
  e2e_keys x
  local code
  code=$(e2e_wait_exit 15)
  [ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"
}

for size in 80x24 80x25 120x40 200x60; do
  e2e_start --seed --size "$size"
  e2e_run
  show_graph
  e2e_screen | check rows || e2e_fail "hour numbers off their lines at $size"
  if [ "$size" = 80x25 ]; then
    e2e_keys Space
    show_globe
    e2e_screen | check needle || e2e_fail "no needle on the compass at $size"
  fi
  quit
  e2e_tmux kill-session -t "$E2E_SESSION"
done

# Eight colours: bright areas in one tone. The globe has no two colours that differ only in
# brightness, so any such cell is one colour in two tones (the graph's are checked headless,
# against its screen).
e2e_start --seed --size 80x25
e2e_run TERM=screen
show_globe
e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | check twotone || e2e_fail "two tones on the globe"

# Too small for the picture's words: the note, the same size as the text screen's; then back.
e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_text "at least 80 x 24"
e2e_wait_text "this one is 60 x 20"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_gone "at least 80 x 24"
e2e_wait_picture
e2e_screen | grep -qF "SPACE:Menu" || e2e_fail "the globe did not come back whole"
quit

# No terminal type, or one terminfo does not know: said so, and the command line offered.
rm -f "$E2E_DIR/.exit"
e2e_keys -l "clear; env -u TERM '$E2E_BIN'; echo EXIT=\$? > .exit"
e2e_keys Enter
e2e_wait_text "the terminal type is not set (TERM is empty)"
e2e_wait_text "valdrune --help"
[ "$(e2e_wait_exit 10)" = 1 ] || e2e_fail "exit code with TERM unset, expected 1"
e2e_run TERM=nosuchterminal
e2e_wait_text "the terminal type nosuchterminal (TERM) is not known"
[ "$(e2e_wait_exit 10)" = 1 ] || e2e_fail "exit code with an unknown TERM, expected 1"
echo "symbol_pictures: ok"
