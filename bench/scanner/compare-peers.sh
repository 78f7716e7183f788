#!/usr/bin/env bash
# Times sorvane-scanner against du, gdu and ncdu on the same reproducible tree, warm cache, and prints
# the median wall time, CPU time and peak memory of each, with our ratio to each peer.
# Usage: bench/scanner/compare-peers.sh [TREE_FOLDER] [RUNS] [ENTRIES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
tree="${1:-/tmp/sorvane-scanner-bench-tree}"
runs="${2:-7}"
entries="${3:-300000}"
helper="$repo/build/default/scanner/sorvane-scanner"

if [ ! -x "$helper" ]; then
    (cd "$repo" && cmake --preset default >/dev/null && cmake --build --preset default --target sorvane-scanner >/dev/null)
fi
# The peers are black boxes, installed from the distribution for timing only.
missing=()
for tool in gdu ncdu; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -x /usr/bin/time ] || missing+=(time)
if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "Missing ${missing[*]}; those peers are left out." >&2
    fi
fi

python3 "$here/make-tree.py" "$tree" "$entries"
counted="$(find "$tree" -xdev | wc -l)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Warm the caches once for everyone.
du -sx "$tree" >/dev/null
"$helper" --scan-id bench --target "$tree" --max-depth 9223372036854775807 >"$work/result.jsonl"

# measure NAME COMMAND...: one "wall cpu rss" line per run in $work/NAME.
measure() {
    local name="$1"
    shift
    command -v "$1" >/dev/null || return 0
    : >"$work/$name"
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 </dev/null || true
        awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$work/time" >>"$work/$name"
    done
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }

measure sorvane "$helper" --scan-id bench --target "$tree" --max-depth 9223372036854775807
measure du du -sx "$tree"
measure gdu gdu -n -p "$tree"
measure ncdu ncdu -0 -o /dev/null "$tree"

echo "Tree: $tree, $counted entries, $(nproc) processors, median of $runs warm runs"
printf "%-10s %10s %10s %12s %14s\n" tool "wall s" "cpu s" "peak RSS MB" "our wall ratio"
ours="$(column_median sorvane 1)"
for name in sorvane du gdu ncdu; do
    [ -s "$work/$name" ] || continue
    wall="$(column_median "$name" 1)"
    cpu="$(column_median "$name" 2)"
    rss="$(column_median "$name" 3)"
    ratio="$(awk -v a="$ours" -v b="$wall" 'BEGIN { printf (b > 0) ? "%.2f" : "-", a / b }')"
    printf "%-10s %10s %10s %12.1f %14s\n" "$name" "$wall" "$cpu" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$ratio"
done
result_bytes="$(tail -n 1 "$work/result.jsonl" | wc -c)"
echo "Result line: $result_bytes bytes ($(awk -v b="$result_bytes" 'BEGIN { printf "%.2f", b / 1e6 }') MB)"
# Memory per entry beyond what a scan of an empty folder takes (program, libraries, threads).
mkdir "$work/empty"
/usr/bin/time -f "%M" -o "$work/time" "$helper" --scan-id bench --target "$work/empty" --max-depth 1 >/dev/null
empty_kb="$(cat "$work/time")"
echo "Peak memory beyond an empty scan: $(awk -v r="$(column_median sorvane 3)" -v e="$empty_kb" -v n="$counted" \
    'BEGIN { printf "%.1f", (r - e) * 1024 / n }') bytes per entry (the listed tree and the result line included)"
