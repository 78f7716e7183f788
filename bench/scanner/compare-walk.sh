#!/usr/bin/env bash
# Sets sorvane-scanner against the bare parallel walk (walk_probe) and gdu on a tree shaped like
# source code, warm cache, runs interleaved (helper, probe, gdu, helper, ...) so drift hits all three
# alike. Prints the median wall time and peak memory of each, our ratios, and our memory per entry.
# Usage: bench/scanner/compare-walk.sh [TREE_FOLDER] [RUNS] [FILES]
#   smoke: bench/scanner/compare-walk.sh /tmp/sorvane-source-tree-smoke 1 2000
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
tree="${1:-/tmp/sorvane-source-tree}"
runs="${2:-9}"
files="${3:-300000}"
build="${SORVANE_BUILD:-$repo/build/default}"
helper="$build/scanner/sorvane-scanner"
probe="$build/bench/walk_probe"

if [ ! -x "$helper" ] || [ ! -x "$probe" ]; then
    preset="$(basename "$build")"
    (cd "$repo" && cmake --preset "$preset" >/dev/null &&
        cmake --build --preset "$preset" --target sorvane-scanner walk_probe >/dev/null)
fi
# gdu is a black box from the distribution, for timing only; it is not one of our dependencies.
if ! command -v gdu >/dev/null && [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq gdu >/dev/null || true
fi
command -v gdu >/dev/null || echo "gdu is missing: it is left out." >&2
[ -x /usr/bin/time ] || { [ "$(id -u)" -eq 0 ] && apt-get install -y -qq time >/dev/null; }

python3 "$here/make-source-tree.py" "$tree" "$files"
entries="$(find "$tree" -xdev | wc -l)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

command_of() {
    case "$1" in
    helper) command=("$helper" --scan-id bench --target "$tree" --max-depth 9223372036854775807) ;;
    probe) command=("$probe" "$tree") ;;
    gdu) command=(gdu -n -p "$tree") ;;
    esac
}
tools=(helper probe)
command -v gdu >/dev/null && tools+=(gdu)

for tool in "${tools[@]}"; do # warm the caches
    command_of "$tool"
    "${command[@]}" >/dev/null 2>&1 </dev/null || true
done
for _ in $(seq "$runs"); do
    for tool in "${tools[@]}"; do
        command_of "$tool"
        # Wall time to the microsecond from the shell (time's own %e has 10 ms steps, too coarse
        # for a 1.15 ratio on runs of 0.1 s); time adds the same small cost to every tool.
        start="$EPOCHREALTIME"
        /usr/bin/time -f "%M" -o "$work/time" "${command[@]}" >/dev/null 2>&1 </dev/null || true
        end="$EPOCHREALTIME"
        echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(cat "$work/time")" >>"$work/$tool"
    done
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }

echo "Tree: $tree, $entries entries, $(nproc) processors, median of $runs warm runs"
printf "%-8s %8s %12s %16s\n" tool "wall s" "peak RSS MB" "helper/this wall"
ours="$(column_median helper 1)"
for tool in "${tools[@]}"; do
    wall="$(column_median "$tool" 1)"
    rss="$(column_median "$tool" 2)"
    printf "%-8s %8.4f %12.1f %16s\n" "$tool" "$wall" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" \
        "$(awk -v a="$ours" -v b="$wall" 'BEGIN { printf (b > 0) ? "%.3f" : "-", a / b }')"
done
echo "Helper peak memory: $(awk -v k="$(column_median helper 2)" -v n="$entries" \
    'BEGIN { printf "%.0f", k * 1024 / n }') bytes per entry (program and libraries included)"
echo "Targets: helper/probe <= 1.15, helper/gdu <= 0.50, <= 100 bytes per entry"
