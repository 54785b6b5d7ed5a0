#!/usr/bin/env bash
# A DATA.VLD of 3 GB (the shipped atlas followed by zeros, a sparse file) under a memory limit of
# 1 GB: a report on the command line reads no more of it than a full atlas holds, so it neither
# aborts nor takes long: done within 2 s, with GREENWICH found among the sound towns.
source "$(dirname "$0")/lib/walk.sh"
e2e_init "$1" "$2"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cp "$E2E_SRC/data/DATA.VLD" "$E2E_DIR/"
truncate -s 3G "$E2E_DIR/DATA.VLD"
limit_kb=$((1024 * 1024))
# A sanitizer build reserves more address space than any such limit: there the limit is left out.
if (ulimit -v "$limit_kb" && "$E2E_BIN" --version >/dev/null 2>&1) 2>/dev/null; then
  limit="ulimit -v $limit_kb"
else
  limit=":"
  echo "big_atlas: this build cannot run under a 1 GB address-space limit; run without it"
fi
start=$(date +%s%N)
out=$(cd "$E2E_DIR" && eval "$limit" && timeout 20 "$E2E_BIN" day GREENWICH 2026-01-01 2>"$E2E_DIR/err")
code=$?
ms=$((($(date +%s%N) - start) / 1000000))
echo "big_atlas: exit $code after $ms ms; stderr: $(head -c 300 "$E2E_DIR/err")"
[ "$code" = 0 ] || fail "valdrune day on a 3 GB DATA.VLD exited $code"
grep -qF "Start of prayer times at GREENWICH on Thu 1 January 2026 :-" <<<"$out" ||
  fail "no report: $out"
[ "$ms" -le 2000 ] || fail "it took $ms ms, more than 2 s"
echo "big_atlas: ok"
