#!/usr/bin/env bash
# Whole processes, pair by pair: `valdrune day` and `valdrune month` against Debian's ipraytime
# (package itools) for the same work, in turn, N runs each (25), on one core when taskset is
# there; prints the median wall time of each and the ratio. The machine may be shared: the pairs
# run interleaved, so a busy moment hits both alike.
#   bench/cli_vs_ipraytime.sh [build/valdrune] [N]
set -euo pipefail
bin=$(realpath "${1:-build/valdrune}")
runs=${2:-25}
src=$(cd "$(dirname "$0")/.." && pwd)
command -v ipraytime >/dev/null || { echo "needs ipraytime: apt-get install -y itools" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$src/data/DATA.VLD" "$src/data/ZONES.VLD" "$folder/"
cd "$folder"
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

# Nanoseconds of one run of the command, output thrown away.
once() {
  local t0 t1
  t0=$(date +%s%N)
  "${pin[@]}" "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $((t1 - t0))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

pair() {
  local label=$1 ours=$2 theirs=$3 a=() b=() i
  for ((i = 0; i < runs; i++)); do
    a+=("$(once $ours)")
    b+=("$(once $theirs)")
  done
  local ma mb
  ma=$(printf '%s\n' "${a[@]}" | median)
  mb=$(printf '%s\n' "${b[@]}" | median)
  awk -v l="$label" -v a="$ma" -v b="$mb" \
    'BEGIN {printf "%-34s valdrune %6.2f ms   ipraytime %6.2f ms   ratio %.2f\n", l, a / 1e6, b / 1e6, a / b}'
}

# GREENWICH 51:32 N 0:00, UT; CAIRO 30:03 N 31:15 E, UT+2 in December.
pair "day GREENWICH 2026-12-22" "$bin day GREENWICH 2026-12-22" \
  "ipraytime --date 20261222 --latitude 51.5333 --longitude 0 --utcdiff 0"
pair "month GREENWICH 2026-12" "$bin month GREENWICH 2026-12" \
  "ipraytime --date 20261201 --month 12 --latitude 51.5333 --longitude 0 --utcdiff 0"
pair "day CAIRO 2026-12-22" "$bin day CAIRO 2026-12-22" \
  "ipraytime --date 20261222 --latitude 30.05 --longitude 31.25 --utcdiff 2"
pair "month CAIRO 2026-12" "$bin month CAIRO 2026-12" \
  "ipraytime --date 20261201 --month 12 --latitude 30.05 --longitude 31.25 --utcdiff 2"
