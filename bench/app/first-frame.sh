#!/usr/bin/env bash
# Time from process start to the main window's first painted frame, with a settings folder that has
# seen a hundred saved scans. Usage: bench/app/first-frame.sh [BUILD_DIR] [RUNS]   (default build/default, 15)
# Prints each run and the median in milliseconds (target: under 300 ms). Runs under Xvfb, xcb platform.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
runs="${2:-15}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
"$build/bench/make_saved_scans" "$scratch/data/Sorvane/ScanHistory" 100 2000

cat >"$scratch/measure.sh" <<'INNER'
#!/usr/bin/env bash
# Inside one X server: start sorvane RUNS times, each start stamped just before exec.
set -euo pipefail
for _ in $(seq "$2"); do
    start=$(date +%s%N)
    frame=$(SORVANE_REPORT_FIRST_FRAME=1 "$1" -platform xcb | awk '/^first-frame-ns/ {print $2}')
    echo $(( (frame - start) / 1000000 ))
done
INNER
chmod +x "$scratch/measure.sh"
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" \
XDG_RUNTIME_DIR="$scratch/runtime" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$scratch/measure.sh" "$build/app/sorvane-roads" "$runs" >"$scratch/times"
echo "first frame (ms): $(tr '\n' ' ' <"$scratch/times")"
echo "median: $(sort -n "$scratch/times" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}') ms"
