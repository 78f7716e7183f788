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
    *)
        echo "bench-smoke: $name is a benchmark program this script does not know how to run" >&2
        failed=1
        ;;
    esac
    ran=$((ran + 1))
done

if [ "$ran" -eq 0 ]; then
    echo "bench-smoke: no benchmark programs in $build/bench" >&2
    exit 1
fi
[ "$failed" -eq 0 ] && echo "bench-smoke: $ran benchmark programs ran"
exit "$failed"
