#!/usr/bin/env bash
# NO_COLOR in a real terminal: with it set to anything but the empty string, every screen the walk
# visits (the main menu, the twilight page, a day's report, the year graph and the Qibla globe as
# pictures, the defaults) carries no colour but black, white and grey, and DEFAULTS.VLD still
# says colour; without it, or set empty, the same menu is in colour.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
e2e_start --seed

# The colour codes on the screen that are not black, white or grey, one per line (none: nothing).
coloured() {
  e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | python3 -c '
import re, sys
bad = set()
for m in re.finditer(r"\x1b\[([0-9;:]*)m", sys.stdin.read()):
    p = [int(x) if x else 0 for x in re.split("[;:]", m.group(1))]
    i = 0
    while i < len(p):
        n = p[i]
        if n in (38, 48) and i + 2 < len(p) and p[i + 1] == 5:
            c = p[i + 2]
            cube = c - 16
            ok = c in (0, 7, 8, 15) or c >= 232 or (
                0 <= cube < 216 and cube // 36 == cube // 6 % 6 == cube % 6)
            i += 3
        elif n in (38, 48) and i + 4 < len(p) and p[i + 1] == 2:
            ok = p[i + 2] == p[i + 3] == p[i + 4]
            i += 5
        else:
            # 30-37 and 40-47, 90-97 and 100-107: only black (0) and white (7) of each
            ok = not (30 <= n <= 37 or 40 <= n <= 47 or 90 <= n <= 97 or 100 <= n <= 107) or n % 10 in (0, 7)
            i += 1
        if not ok:
            bad.add(m.group(1))
print("\n".join(sorted(bad)))'
}
greys_only() {
  local where=$1 found
  found=$(coloured)
  [ -z "$found" ] || e2e_fail "$where with NO_COLOR shows colours: $(tr '\n' ' ' <<<"$found")"
}

DEFAULTS_BEFORE=""
e2e_run NO_COLOR=1
e2e_wait_text "M A I N   M E N U"
greys_only "the main menu"
[ -s "$E2E_DIR/DEFAULTS.VLD" ] || e2e_fail "no DEFAULTS.VLD was created"
DEFAULTS_BEFORE=$(od -An -tx1 "$E2E_DIR/DEFAULTS.VLD")

e2e_keys 7
e2e_wait_text "INFORMATION ON TWILIGHT"
greys_only "the twilight page"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"

e2e_keys 1
e2e_wait_text "Current Place = GREENWICH"
greys_only "the place dialog"
e2e_keys Enter
e2e_enter_date 1995 12 15
e2e_keys Enter
e2e_wait_text "Press SPACE BAR to return to main menu..."
greys_only "the day's report"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"

e2e_keys 3
e2e_wait_text "Current Place = "
e2e_keys Enter
e2e_wait_picture graph
greys_only "the year graph"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"

e2e_keys 4
e2e_wait_text "Current Place = "
e2e_keys Enter
e2e_wait_text "Do you want output in TEXT or GRAPHICS (map) mode   T/G ?"
e2e_keys g
e2e_wait_picture map
greys_only "the Qibla globe"
e2e_keys Space
e2e_wait_text "M A I N   M E N U"

e2e_keys 6
e2e_wait_text "CURRENT DEFAULT SETTINGS"
greys_only "the defaults"
e2e_assert_row 19 4 " Monitor Type: Colour"
e2e_keys Escape
e2e_wait_text "M A I N   M E N U"
e2e_keys x
code=$(e2e_wait_exit 15)
[ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"
[ "$(od -An -tx1 "$E2E_DIR/DEFAULTS.VLD")" = "$DEFAULTS_BEFORE" ] || e2e_fail "DEFAULTS.VLD was changed"

# Without NO_COLOR, and with it empty (the convention: set and not empty), the menu is in colour:
# the check above can tell.
for vars in "" "NO_COLOR="; do
  # shellcheck disable=SC2086
  e2e_run $vars
  e2e_wait_text "M A I N   M E N U"
  sleep 0.3
  [ -n "$(coloured)" ] || e2e_fail "the main menu ${vars:+with $vars }shows no colour"
  e2e_keys x
  code=$(e2e_wait_exit 15)
  [ "$code" = 0 ] || e2e_fail "exit code $code, expected 0"
done
echo "no_color: ok"
