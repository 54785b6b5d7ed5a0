# Helpers for walk-throughs of the real program in tmux. Source this file, then call e2e_init with
# the script's two arguments (the program and the source folder). Helpers live in this folder;
# every tests/e2e/*.sh is a walk-through that ctest runs.
#
#   e2e_init BIN SRC        private tmux server and scratch folder, removed on exit
#   e2e_start [--seed] [--size COLSxROWS]
#                           a shell in a pane (80x25 unless told); --seed copies SRC/data into
#                           the folder
#   e2e_run [VAR=VALUE...]  types the program's command line into that shell, with these
#                           variables in its environment
#   e2e_keys KEY...         tmux send-keys (Down, Enter, Escape, Space, or literal text)
#   e2e_wait_text TEXT [S]  waits up to S seconds (10) until TEXT is on the screen
#   e2e_wait_gone TEXT [S]  waits until TEXT has left the screen
#   e2e_row N               row N (1-based) of the screen
#   e2e_assert_row N COL TEXT   row N shows TEXT from column COL (1-based)
#   e2e_blocks              how many cells of the screen hold a block character (a picture)
#   e2e_wait_picture [WHAT] waits until a picture (WHAT, "picture" unless told) is up and has
#                           stopped changing
#   e2e_enter_date YEAR MONTH [DAY]
#                           answers the date questions of a day's or a month's report (an empty
#                           YEAR keeps the one offered), then waits for the question of where
#                           the report goes
#   e2e_wait_exit [S]       waits until the program ended and prints its exit code
#   e2e_fail MESSAGE        shows the screen and fails
#
# A program built with the sanitizers writes its reports to a folder of their own; any report
# fails the walk-through when it ends, whatever the script checked.

set -u
# The screens hold box-drawing and block characters: match and count them as characters whatever
# locale the caller runs in (CI may have none).
export LC_ALL=C.UTF-8

E2E_BIN=""
E2E_SRC=""
E2E_DIR=""
E2E_SOCK=""
E2E_SESSION=""
E2E_LOGS=""

e2e_tmux() { tmux -L "$E2E_SOCK" -f /dev/null "$@"; }

e2e_cleanup() {
  local status=$?
  [ -n "$E2E_SOCK" ] && tmux -L "$E2E_SOCK" kill-server >/dev/null 2>&1
  local log
  for log in ${E2E_LOGS:+"$E2E_LOGS"/*}; do
    [ -s "$log" ] || continue
    echo "FAIL: sanitizer report $(basename "$log"):" >&2
    cat "$log" >&2
    status=1
  done
  [ -z "$E2E_LOGS" ] || rm -rf "$E2E_LOGS"
  # The pane's shell may still be writing as the server goes; try again briefly.
  local i
  for ((i = 0; i < 20; i++)); do
    [ -z "$E2E_DIR" ] || [ ! -e "$E2E_DIR" ] && break
    rm -rf "$E2E_DIR" 2>/dev/null || sleep 0.1
  done
  exit "$status"
}

e2e_init() {
  E2E_BIN=$(realpath "$1")
  E2E_SRC=$(realpath "$2")
  command -v tmux >/dev/null || { echo "e2e: tmux is missing (apt-get install -y tmux)" >&2; exit 1; }
  [ -x "$E2E_BIN" ] || { echo "e2e: $E2E_BIN is not a program" >&2; exit 1; }
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/valdrune-e2e.XXXXXX")
  E2E_LOGS=$(mktemp -d "${TMPDIR:-/tmp}/valdrune-e2e-logs.XXXXXX")
  E2E_SOCK="vd-e2e-$$-$RANDOM"
  E2E_SESSION="walk"
  trap e2e_cleanup EXIT
}

e2e_start() {
  local size=80x25
  while [ $# -gt 0 ]; do
    case $1 in
      --seed)
        for f in DATA.VLD worldmap.vld; do
          [ -e "$E2E_SRC/data/$f" ] && cp "$E2E_SRC/data/$f" "$E2E_DIR/"
        done
        shift ;;
      --size) size=$2; shift 2 ;;
      *) echo "e2e_start: unknown option $1" >&2; exit 2 ;;
    esac
  done
  # A plain shell with a known prompt; the program runs inside it, as a person would start it. It
  # keeps TMUX, which tmux sets for the pane, as a shell in tmux would, and the sanitizers' options
  # that send their reports to E2E_LOGS.
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "${size%x*}" -y "${size#*x}" -c "$E2E_DIR" \
    sh -c 'exec env -i HOME="$1" PATH="$2" TMUX="$TMUX" TERM=xterm-256color LANG=C.UTF-8 \
      PS1="\$ " HISTFILE=/dev/null ASAN_OPTIONS="$3" UBSAN_OPTIONS="$4" bash --norc --noprofile' \
    sh "$E2E_DIR" "$PATH" "${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$E2E_LOGS/asan" \
    "${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:log_path=$E2E_LOGS/ubsan"
  e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
  e2e_wait_text '$' 30
}

e2e_run() {
  local vars="" v
  for v in "$@"; do vars+="'$v' "; done
  rm -f "$E2E_DIR/.exit"
  e2e_tmux send-keys -t "$E2E_SESSION" -l "clear; ${vars:+env $vars}'$E2E_BIN'; echo EXIT=\$? > .exit"
  e2e_tmux send-keys -t "$E2E_SESSION" Enter
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "----- screen -----" >&2
  e2e_screen | cat -n >&2
  exit 1
}

e2e_wait_text() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  e2e_fail "\"$text\" did not appear within $limit s"
}

e2e_wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  e2e_fail "\"$text\" did not go away within $limit s"
}

e2e_row() { e2e_screen | sed -n "${1}p"; }

e2e_assert_row() {
  local row=$1 col=$2 text=$3 line
  line=$(e2e_row "$row")
  # Columns count characters, not bytes: the screen holds box-drawing characters.
  local LC_ALL=C.UTF-8
  local got=${line:col-1}
  case $got in
    "$text"*) return 0 ;;
  esac
  e2e_fail "row $row from column $col is \"$got\", expected \"$text\""
}

# A picture shows as block characters in tmux.
e2e_blocks() { e2e_screen | LC_ALL=C.UTF-8 grep -o '[▀▄█▌▐▖▗▘▝▙▚▛▜▞▟]' | wc -l; }

# Keys typed while a picture is drawn (the graph plots for a while) are read and dropped, so this
# waits until the picture is up and then until it has stopped changing, in its colours too: then
# its key line waits for a key.
e2e_wait_picture() {
  local what=${1:-picture} i last="" now
  for ((i = 0; i < 100; i++)); do
    [ "$(e2e_blocks)" -gt 100 ] && break
    sleep 0.1
  done
  [ "$i" -lt 100 ] || e2e_fail "the $what did not appear"
  for ((i = 0; i < 50; i++)); do
    now=$(e2e_tmux capture-pane -e -p -t "$E2E_SESSION")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
  e2e_fail "the $what kept changing"
}

e2e_enter_date() {
  local year=$1 month=$2
  e2e_wait_text "ENTER THE YEAR IN FULL (1900-2300):"
  [ -z "$year" ] || e2e_keys -l "$year"
  e2e_keys Enter
  e2e_wait_text "ENTER THE MONTH (1-12):"
  e2e_keys -l "$month"
  e2e_keys Enter
  if [ $# -gt 2 ]; then
    e2e_wait_text "ENTER THE DATE (1-31):"
    e2e_keys -l "$3"
    e2e_keys Enter
  fi
  e2e_wait_text "Printout (P),   Save to Disc (D)   or   Screen Only (ENTER) ?"
}

e2e_wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    if [ -s "$E2E_DIR/.exit" ]; then
      sed -n 's/^EXIT=//p' "$E2E_DIR/.exit"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the program did not end within $limit s"
}

# The process id of the program running in the pane.
e2e_program_pid() {
  pgrep -n -P "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')" -x "$(basename "$E2E_BIN")"
}
