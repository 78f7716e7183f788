#!/usr/bin/env bash
# A Home scan through the window against the helper alone, on a generated home folder: the time from
# launching sorvane to the finished scan drawn in the Analyzer against the helper's own run with the
# same arguments (target: within 15%), and the window's peak memory with the scan loaded against the
# helper's peak memory, which holds the tree (target: under 1.5 times). Runs alternate, warm cache.
# Usage: bench/app/home-scan.sh [BUILD_DIR] [RUNS] [FILES]   (default build/default, 5, 300000)
# With SORVANE_BENCH_SMOKE=1: one run of each on 2,000 files, nothing judged.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(realpath "${1:-build/default}")"
runs="${2:-5}"
files="${3:-300000}"
if [ "${SORVANE_BENCH_SMOKE:-}" = 1 ]; then
    runs=1
    files=2000
fi

if [ "${HOME_SCAN_INSIDE:-}" != 1 ]; then
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    HOME_SCAN_INSIDE=1 HOME_SCAN_SCRATCH="$scratch" scripts/with-fixture-home.sh "$scratch" \
        "$PWD/bench/app/home-scan.sh" "$build" "$runs" "$files"
    exit
fi

home="$HOME_SCAN_SCRATCH/home"
work="$home/.bench"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
python3 bench/scanner/make-source-tree.py "$home/tree" "$files" >/dev/null
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
# Onboarding done, so the launch goes straight to the Overview.
mkdir -p "$XDG_CONFIG_HOME/Sorvane"
printf '[General]\nhasCompletedOnboarding=true\n' >"$XDG_CONFIG_HOME/Sorvane/Sorvane.conf"

cat >"$work/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Inside one X server: the window's runs, each start stamped just before exec, with the helper's
# runs between them.
set -euo pipefail
build="$1" home="$2" runs="$3" work="$4"
for _ in $(seq "$runs"); do
    rm -rf "$XDG_DATA_HOME/Sorvane"
    start=$(date +%s%N)
    SORVANE_WALKTHROUGH=timeHomeScan,quit "$build/app/sorvane-roads" -platform xcb >"$work/window.out"
    clicked=$(awk '/home-scan-clicked-ns/ {print $3}' "$work/window.out")
    shown=$(awk '/home-scan-shown-ns/ {print $3}' "$work/window.out")
    rss=$(awk '/peak-rss-kib/ {print $3}' "$work/window.out")
    [ -n "$shown" ] || { cat "$work/window.out" >&2; exit 1; }
    echo "window $(( (shown - start) / 1000000 )) $rss $(( (clicked - start) / 1000000 ))"
    /usr/bin/time -f "helper %e %M" -o "$work/helper.time" "$build/scanner/sorvane-scanner" --scan-id bench \
        --target "$home" --max-depth 6 --continue-after-depth >/dev/null
    awk '{printf "helper %d %d\n", $2 * 1000, $3}' "$work/helper.time"
done
INNER
chmod +x "$work/measure.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$work/measure.sh" "$build" "$home" "$runs" "$work" >"$work/times"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
window_ms=$(awk '$1 == "window" {print $2}' "$work/times" | median)
window_kib=$(awk '$1 == "window" {print $3}' "$work/times" | median)
startup_ms=$(awk '$1 == "window" {print $4}' "$work/times" | median)
helper_ms=$(awk '$1 == "helper" {print $2}' "$work/times" | median)
helper_kib=$(awk '$1 == "helper" {print $3}' "$work/times" | median)
echo "home of $files files, $runs runs, medians:"
echo "  launch to scan shown in the Analyzer: $window_ms ms; helper alone: $helper_ms ms;" \
    "ratio $(awk -v a="$window_ms" -v b="$helper_ms" 'BEGIN {printf "%.2f", b ? a / b : 0}') (target 1.15);" \
    "of which start-up to the click on Scan Home: $startup_ms ms"
echo "  window peak memory: $((window_kib / 1024)) MiB; helper peak memory: $((helper_kib / 1024)) MiB;" \
    "ratio $(awk -v a="$window_kib" -v b="$helper_kib" 'BEGIN {printf "%.2f", b ? a / b : 0}') (target 1.5)"
