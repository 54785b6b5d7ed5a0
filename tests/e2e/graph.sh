#!/usr/bin/env bash
# The year graph in a real terminal: choice 3, Enter for the current place, the graph shows (as
# blocks in tmux), the print dialog sends a PCL stream to the printer file, SPACE goes back to the
# main menu; Esc while the graph is up also goes back.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed

# The printer is a file in the scratch folder.
rm -f "$E2E_DIR/.exit"
e2e_keys -l "clear; VALDRUNE_PRINTER=printer.out '$E2E_BIN'; echo EXIT=\$? > .exit"
e2e_keys Enter
e2e_wait_text "M A I N   M E N U"

# A picture shows as block characters: count the cells that hold one.
blocks() { e2e_screen | LC_ALL=C.UTF-8 grep -o '[▀▄█▌▐▖▗▘▝▙▚▛▜▞▟]' | wc -l; }

# Keys typed while the points are plotted are read and dropped, so wait until the picture has
# stopped changing: then the key line waits for its key.
wait_graph() {
  local i last="" now
  for ((i = 0; i < 100; i++)); do
    [ "$(blocks)" -gt 100 ] && break
    sleep 0.1
  done
  [ "$i" -lt 100 ] || e2e_fail "the graph did not appear"
  for ((i = 0; i < 50; i++)); do
    now=$(e2e_screen)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
  e2e_fail "the graph kept changing"
}

e2e_keys 3
e2e_wait_text "NAME OF PLACE ?"
e2e_wait_text "Current Place = "
e2e_keys Enter
wait_graph
e2e_screen | grep -qF "M A I N" && e2e_fail "the menu is still on the screen under the graph"

# Print on the HP printer in portrait: the file receives one PCL raster job of 480 rows.
e2e_keys p h p
for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_DIR/printer.out" ] && grep -qa $'\x1b&l1H$' <(tail -c 8 "$E2E_DIR/printer.out") && break
  sleep 0.1
done
[ -s "$E2E_DIR/printer.out" ] || e2e_fail "nothing reached the printer file"
head -c 2 "$E2E_DIR/printer.out" | cmp -s - <(printf '\033E') || e2e_fail "the stream does not start with ESC E"
rows=$(grep -ao $'\x1b\*b80W' "$E2E_DIR/printer.out" | wc -l)
[ "$rows" = 480 ] || e2e_fail "the PCL stream has $rows raster rows, expected 480"

e2e_keys Space
e2e_wait_text "M A I N   M E N U"
[ "$(blocks)" -lt 10 ] || e2e_fail "the graph was left on the screen"

# Esc at the key line also returns to the menu; the highlight stays on item 3.
e2e_keys Enter
e2e_wait_text "Current Place = "
e2e_keys Enter
wait_graph
e2e_keys Escape
e2e_wait_text "M A I N   M E N U"

e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"
echo "graph: ok"
