#!/usr/bin/env bash
# Runs every benchmark program of a build once in its smoke mode (one iteration, tiny inputs), so a
# benchmark that no longer builds, crashes or reports an error fails CI. Times nothing.
# Usage: scripts/bench-smoke.sh [PRESET]   (default: ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
build="build/$preset"
if [ ! -d "$build/bench" ]; then
    echo "bench-smoke: $build/bench does not exist; configure $preset with SORVANE_BENCH on" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SORVANE_BENCH_SMOKE=1
export DISK_SCANNER_RUST_BIN="$PWD/$build/scanner/sorvane-scanner"
export QT_QPA_PLATFORM=offscreen

failed=0
ran=0
for program in "$build"/bench/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    log="$scratch/$name.log"
    case "$name" in
    bench_*)
        status=0
        timeout 60 "$program" --benchmark_min_time=0 >"$log" 2>&1 || status=$?
        if [ "$status" -ne 0 ] || grep -q "ERROR OCCURRED" "$log"; then
            echo "bench-smoke: $name failed (status $status):" >&2
            cat "$log" >&2
            failed=1
        fi
        ;;
    sorvane_duplicates_bench)
        # Two copies and a loner: one set of two paths, then its blank line.
        mkdir -p "$scratch/duplicates/a" "$scratch/duplicates/b"
        printf 'same contents\n' >"$scratch/duplicates/a/one.txt"
        printf 'same contents\n' >"$scratch/duplicates/b/two.txt"
        printf 'other\n' >"$scratch/duplicates/b/three.txt"
        if ! timeout 60 "$program" "$scratch/duplicates" >"$log" 2>"$log.err" ||
            [ "$(grep -c . "$log")" -ne 2 ]; then
            echo "bench-smoke: $name failed:" >&2
            cat "$log" "$log.err" >&2
            failed=1
        fi
        ;;
    walk_probe)
        # The bare walk the helper is compared with: it must walk a small folder and exit 0.
        if ! timeout 60 "$program" "$PWD/bench" >"$log" 2>&1; then
            echo "bench-smoke: $name failed:" >&2
            cat "$log" >&2
            failed=1
        fi
        ;;
    make_saved_scans)
        # A fixture maker run by bench/app/first-frame.sh, which CI runs on its own.
        continue
        ;;
    *)
        echo "bench-smoke: $name is a benchmark program this script does not know how to run" >&2
        failed=1
        ;;
    esac
    ran=$((ran + 1))
done

# The benchmark scripts that drive the window, in their own smoke mode (SORVANE_BENCH_SMOKE is set).
if ! bench/app/home-scan.sh "$build" >"$scratch/home-scan.log" 2>&1; then
    echo "bench-smoke: bench/app/home-scan.sh failed:" >&2
    cat "$scratch/home-scan.log" >&2
    failed=1
fi
ran=$((ran + 1))

if [ "$ran" -eq 0 ]; then
    echo "bench-smoke: no benchmark programs in $build/bench" >&2
    exit 1
fi
[ "$failed" -eq 0 ] && echo "bench-smoke: $ran benchmark programs ran"
exit "$failed"
